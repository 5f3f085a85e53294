# Writes a program that gives each of n names n0 .. one element, at the index at, then prints n7's:
#   awk -v n=20000 -v at=4000 -v lang=q|py -f gen_names.awk
# python3 keeps the elements in one dict keyed by (name, index).
BEGIN {
    index_text = at < 0 ? "0 - " (-at) : at
    if (lang == "q") {
        print "{"
        for (i = 0; i < n; i++) printf "  fie n%d[%s] = %d;\n", i, index_text, i
        printf "  scrie n7[%s]\n}\n", index_text
    } else {
        print "d = {}"
        for (i = 0; i < n; i++) printf "d[\"n%d\", %d] = %d\n", i, at, i
        printf "print(d[\"n7\", %d])\n", at
    }
}
