import sys
n = int(sys.stdin.readline())
x = 3
for i in range(18):
    x = x * x
a = {}
a[x] = 1
s = 0
for i in range(n):
    s = s + a[x]
print(s)
