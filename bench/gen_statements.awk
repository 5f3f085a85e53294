# Writes a program of n simple statements (three of them set up the variables) in one of three
# languages: awk -v n=100000 -v lang=q|py|bc -f gen_statements.awk
# Statement i cycles through four assignments; every thousandth one prints a + b + c instead.
BEGIN {
    if (lang == "q") { printf "{\nfie a = 0;\nfie b = 0;\nfie c = 0" }
    else { printf "a = 0\nb = 0\nc = 0" }
    for (i = 3; i < n; i++) {
        if (i % 1000 == 999) s = (lang == "q" ? "scrie " : lang == "py" ? "print(" : "") "a + b + c" (lang == "py" ? ")" : "")
        else if (i % 4 == 0) s = "a = a + 7"
        else if (i % 4 == 1) s = "b = (a * 3 + b) % 1000003"
        else if (i % 4 == 2) s = "c = c + b " (lang == "py" ? "//" : "/") " 7"
        else s = "a = a % 100000 + c % 13"
        if (lang == "q") printf ";\n%s%s", (s ~ /^scrie/ ? "" : "fie "), s
        else printf "\n%s", s
    }
    if (lang == "q") print "\n}"
    else if (lang == "bc") print "\nquit"
    else print ""
}
