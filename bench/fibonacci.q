{
  citeste n;
  fie a = 0;
  fie b = 1;
  pentru (fie i = 0; i < n; fie i = i + 1) {
    fie t = a + b;
    fie a = b;
    fie b = t
  };
  scrie a % 1000000007
}
