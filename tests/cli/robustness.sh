#!/usr/bin/env bash
# Bytes a program or its input may hold: NUL, bytes from 128 up, no-break
# spaces, CR LF line ends; numbers too large to read.
. "$(dirname "$0")/lib.sh"

text_items='letter or digit, "(", ")", "-", "+", "[", "]", "_", "|", "\\n", ":", "=", " ", "%%", ",", "!", "?", "$", ".", "@", ";", "/", "*", "<", ">", "`" or "\\""'

#         name                program                       input          status output        message
prog_case nul-in-text         'text "a\000b"'               -              1      ''            "(line 1, column 8):\nunexpected \"\\\\NUL\"\nexpecting $text_items"
prog_case nul-after-separator '{scrie 1;\000}'              -              1      ''            '(line 1, column 10):\nunexpected "\\NUL"\nexpecting space or Comanda corecta.'
prog_case byte-128-in-text    'text "\200"'                 -              1      ''            "(line 1, column 7):\nunexpected \"\\\\128\"\nexpecting $text_items"
prog_case latin1-text         'text "\3517\351x"'           -              0      '"\\233\\&7\\233x"\n' ''
prog_case latin1-name         '{fie \351 = 5; scrie \351}'  -              0      '5\n'         ''
prog_case no-break-space      'scrie\2401\240'              -              0      '1\n'         ''
prog_case crlf-program        '{scrie 1;\r\nscrie 2}\r\n'   -              0      '1\n2\n'      ''
prog_case crlf-input          '{citeste x; scrie x}'        '5\r\n'        0      '5\n'         ''
prog_case nbsp-input          '{citeste x; scrie x}'        '\2405\240\n'  0      '5\n'         ''
prog_case nul-in-input        '{citeste x; citeste y; scrie x; scrie y}' '7\n1\0002\n' 1 '7\n' 'standard input line 2 is not an integer: "1\\NUL2"'
prog_case latin1-input        '{citeste x; scrie x}'        '\3517\n'      1      ''            'standard input line 1 is not an integer: "\\233\\&7"'
prog_case huge-exponent       '{citeste x; scrie x}'        '1e99999999999\n' 1   ''            'standard input line 1 is too large a number: "1e99999999999"'
prog_case huge-exponent-unused '{citeste x; scrie 1}'       '1e99999999999\n' 0   '1\n'         ''
prog_case empty-input         'citeste x'                   -              1      ''            'standard input: end of file while reading a line'

finish
