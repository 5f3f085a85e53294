{
  text "Salut! Un bloc de instructiuni:";
  scrie 6 * 7;
  {
    scrie (2 + 3) * 4,
    text "gata"
  };
  scrie 100 / 7 SAU 0
}
