# Writes a program that makes n elements a[i], then k elements b000[x] .. whose index x is read from
# a line of standard input each, then reads a[0] .. a[n-1] p times and prints their sum:
#   awk -v k=1000 -v lang=q|py -f gen_pending.awk
# Its input is n, p, then k lines. The names are of one length, so none begins another.
BEGIN {
    if (lang == "q") {
        print "{\n  citeste n;\n  citeste p;"
        print "  pentru (fie i = 0; i < n; fie i = i + 1) fie a[i] = i;"
        for (j = 0; j < k; j++) printf "  citeste x;\n  fie b%03d[x] = %d;\n", j, j
        print "  fie s = 0;"
        print "  pentru (fie r = 0; r < p; fie r = r + 1)"
        print "    pentru (fie i = 0; i < n; fie i = i + 1) fie s = s + a[i];"
        print "  scrie s\n}"
    } else {
        print "import sys\nreadline = sys.stdin.readline\nn = int(readline())\np = int(readline())"
        print "a = {}\nfor i in range(n):\n    a[i] = i\nb = {}"
        print "for j in range(" k "):\n    b[\"b%03d\" % j + readline().strip()] = j"
        print "s = 0\nfor r in range(p):\n    for i in range(n):\n        s = s + a[i]\nprint(s)"
    }
}
