{
  text "Cate numere?";
  citeste n;
  pentru (fie i = 1; i <= n; fie i = i + 1) {
    fie a[i] = 0;
    citeste a[i]
  };
  fie suma = 0;
  fie maxim = a[1];
  pentru (fie i = 1; i <= n; fie i = i + 1) {
    fie suma = suma + a[i];
    daca (a[i] > maxim) atunci fie maxim = a[i]
  };
  text "suma si maximul:";
  scrie suma;
  scrie maxim
}
