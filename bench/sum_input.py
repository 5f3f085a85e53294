import sys

readline = sys.stdin.readline
n = int(readline())
s = 0
for i in range(n):
    s = s + int(readline())
print(s)
