import sys

readline = sys.stdin.readline
n = int(readline())
m = int(readline())
s = 0
a = {}
if m == 1:
    o = 10**30
    for i in range(n):
        a[o + i] = i
    for i in range(n):
        s = s + a[o + i * 7919 % n]
if m == 2:
    for i in range(n):
        a[0 - i] = i
    for i in range(n):
        s = s + a[0 - i * 7919 % n]
if m == 3:
    for i in range(n):
        a[i * 7919 % n] = i
    for i in range(n):
        s = s + a[i]
print(s)
