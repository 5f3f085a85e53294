# The fixed lines the interpreter writes around a program's own output. Sourced by the scripts that
# compare whole runs.

frame_authors='Autori: dezvoltatorii proiectului quilo'

# frame_opening: the five opening lines.
frame_opening() {
  printf '%s\n' "$frame_authors" \
    '21/aug/2009  -       Quilo        - Codename:MoonlitHarbor42' \
    'Noutate:Operatorii logici SI &&, SAU || sunt implementati.' \
    ' Limitare: nu scrieti serii lungi de SAU si nici de SI cum ' \
    'scrieti la adunare serii lungi de plus: 1+1+1+1+1 ori 1+2+7.'
}

# frame_head FILE [SHOWN]: the opening lines, the program's name as the command line gave it (SHOWN,
# "program" when absent) and the echo of FILE's text, which the interpreter ends with a line feed of
# its own.
frame_head() {
  frame_opening
  printf 'Programul:%s\n' "${2:-program}"
  cat "$1"
  printf '\n'
}

# frame_tail: what follows the line in the result's place when the run ends with status 0.
frame_tail() {
  printf '%s\n' '' 'Programul a rulat ! ' "$frame_authors" \
    'Pagina proiectului: vezi README.md din sursele quilo' \
    '21/aug/2009  -             - Codename:MoonlitHarbor42'
}

# frame_run PROGRAM OUTPUT RESULT STATUS: the whole standard output of a run. OUTPUT and RESULT are
# files, or empty words when absent; without RESULT a run with status 0 writes an empty line in its
# place. A run with status 1 stops after its output.
frame_run() {
  frame_head "$1"
  if [ -n "$2" ]; then cat "$2"; fi
  if [ -n "$3" ]; then cat "$3"; elif [ "$4" = 0 ]; then printf '\n'; fi
  if [ "$4" = 0 ]; then frame_tail; fi
}
