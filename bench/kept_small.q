{
  citeste k;
  citeste n;
  citeste m;
  fie x = 7;
  pentru (fie i = 0; i < k; fie i = i + 1) fie x = x * x;
  fie c = 0;
  daca (m == 1) atunci {
    pentru (fie i = 0; i < n; fie i = i + 1) fie a[i] = (x * x + i) % 10
  };
  daca (m == 2) atunci {
    pentru (fie i = 0; i < n; fie i = i + 1) {
      fie y = x * x + i;
      daca (y % 10 == 3) atunci fie c = c + 1;
      fie a[i] = 10000000000000000000 + i
    }
  };
  fie s = 0;
  pentru (fie i = 0; i < n; fie i = i + 1) fie s = s + a[i];
  scrie c;
  scrie s
}
