{
  citeste n;
  pentru (fie i = 2; i <= n; fie i = i + 1) fie p[i] = 1;
  fie c = 0;
  pentru (fie i = 2; i <= n; fie i = i + 1)
    daca (p[i] == 1) atunci {
      fie c = c + 1;
      pentru (fie j = i * i; j <= n; fie j = j + i) fie p[j] = 0
    };
  scrie c
}
