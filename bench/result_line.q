{
  citeste k;
  citeste n;
  fie x = 7;
  pentru (fie i = 0; i < k; fie i = i + 1) fie x = x * x;
  pentru (fie i = 0; i < n; fie i = i + 1) fie y = (x * x + i) % 10;
  scrie y
}
