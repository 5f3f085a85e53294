{
  citeste n;
  citeste m;
  fie s = 0;
  daca (m == 1) atunci {
    fie o = 1000000000000000000000000000000;
    pentru (fie i = 0; i < n; fie i = i + 1) fie a[o + i] = i;
    pentru (fie i = 0; i < n; fie i = i + 1) fie s = s + a[o + i * 7919 % n]
  };
  daca (m == 2) atunci {
    pentru (fie i = 0; i < n; fie i = i + 1) fie a[0 - i] = i;
    pentru (fie i = 0; i < n; fie i = i + 1) fie s = s + a[0 - i * 7919 % n]
  };
  daca (m == 3) atunci {
    pentru (fie i = 0; i < n; fie i = i + 1) fie a[i * 7919 % n] = i;
    pentru (fie i = 0; i < n; fie i = i + 1) fie s = s + a[i]
  };
  scrie s
}
