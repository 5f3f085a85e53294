import sys

readline = sys.stdin.readline
k = int(readline())
n = int(readline())
m = int(readline())
x = 7
for i in range(k):
    x = x * x
c = 0
a = {}
if m == 1:
    for i in range(n):
        a[i] = (x * x + i) % 10
if m == 2:
    for i in range(n):
        y = x * x + i
        if y % 10 == 3:
            c = c + 1
        a[i] = 10000000000000000000 + i
s = 0
for i in range(n):
    s = s + a[i]
print(c)
print(s)
