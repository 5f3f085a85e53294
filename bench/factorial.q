{
  citeste n;
  fie f = 1;
  pentru (fie i = 1; i <= n; fie i = i + 1) fie f = f * i;
  scrie f
}
