{
  fie k = 3;
  cat timp (k > 0) { scrie k; fie k = k - 1 };
  executa { fie k = k + 1 } atat cat (k < 3);
  repeta { scrie k; fie k = k - 1 } pina cand (k == 0);
  daca (k == 0 SI 1 < 2) atunci text "gata" altfel text "altceva"
}
