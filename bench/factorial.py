import sys

sys.set_int_max_str_digits(0)  # the result has tens of thousands of digits
n = int(input())
f = 1
for i in range(1, n + 1):
    f = f * i
print(f)
