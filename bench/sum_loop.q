{
  citeste n;
  fie s = 0;
  pentru (fie i = 0; i < n; fie i = i + 1) fie s = s + i;
  scrie s
}
