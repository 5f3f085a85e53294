#!/usr/bin/env bash
# Nesting 10,000 deep of every construct that nests.
. "$(dirname "$0")/lib.sh"

timed=1
status=0 message=
#      name            output  program pieces
nested deep-blocks      '1\n'  '{*10000' 'scrie 1' '}*10000'
nested deep-parens      '1\n'  'scrie ' '(*10000' 1 ')*10000'
nested deep-not-even    '1\n'  'scrie ' '!(*10000' 1 ')*10000'
nested deep-not-odd     '0\n'  'scrie ' '!(*9999' 1 ')*9999'
nested deep-indices     '0\n'  '{fie a[0] = 1; fie a[1] = 0; scrie ' 'a[*10000' 0 ']*10000' '}'
nested deep-then        '7\n'  'daca (1) atunci *10000' 'scrie 7'
nested deep-else        '7\n'  'daca (0) atunci scrie 0 altfel *10000' 'scrie 7'
nested deep-while       '1\n'  '{fie n = 1; ' 'cat timp (n) *10000' '{scrie 1; fie n = 0}}'
nested deep-for         '1\n'  'pentru (fie i = 0; i < 1; fie i = i + 1) *10000' 'scrie 1'
nested deep-executa     '1\n'  '{fie n = 1; ' 'executa *10000' '{scrie 1; fie n = 0}' ' atat cat (n)*10000' '}'
nested deep-repeta      '1\n'  '{fie n = 0; ' 'repeta *10000' '{scrie 1; fie n = 1}' ' pina cand (n)*10000' '}'
timed=

finish
