{
  fie f = 1;
  pentru (fie i = 2; i <= 1000; fie i = i + 1) fie f = f * i;
  text "1000! =";
  scrie f
}
