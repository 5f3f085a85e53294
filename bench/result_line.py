# The program of result_line.q, then the line quilo writes after it when asked for the run result:
# the program's value, the log of every assignment in order, and the final store.
import sys

if hasattr(sys, "set_int_max_str_digits"):
    sys.set_int_max_str_digits(0)
readline = sys.stdin.readline
log = []
store = {}


def let(name, value):
    store[name] = value
    log.append((name, value))
    return value


k = let("k", int(readline()))
n = let("n", int(readline()))
x = let("x", 7)
i = let("i", 0)
while i < k:
    x = let("x", x * x)
    i = let("i", i + 1)
i = let("i", 0)
while i < n:
    y = let("y", (x * x + i) % 10)
    i = let("i", i + 1)
print(y)
entries = ",".join('" %s=%d"' % entry for entry in log)
keys = ",".join('("%s",%d)' % (key, store[key]) for key in sorted(store))
print("((Right %d,[%s]),fromList [%s])" % (y, entries, keys))
