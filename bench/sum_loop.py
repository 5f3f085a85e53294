n = int(input())
s = 0
for i in range(n):
    s = s + i
print(s)
