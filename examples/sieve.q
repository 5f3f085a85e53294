{
  fie n = 100;
  pentru (fie i = 2; i <= n; fie i = i + 1) fie p[i] = 1;
  pentru (fie i = 2; i * i <= n; fie i = i + 1)
    daca (p[i] == 1) atunci
      pentru (fie j = i * i; j <= n; fie j = j + i) fie p[j] = 0;
  text "numerele prime pana la 100:";
  pentru (fie i = 2; i <= n; fie i = i + 1)
    daca (p[i] == 1) atunci scrie i
}
