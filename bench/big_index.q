{
  citeste n;
  fie x = 3;
  pentru (fie i = 0; i < 18; fie i = i + 1) fie x = x * x;
  fie a[x] = 1;
  fie s = 0;
  pentru (fie i = 0; i < n; fie i = i + 1) fie s = s + a[x];
  scrie s
}
