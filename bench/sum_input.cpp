/*
 * Reads a count n, then n integers, and prints their sum.
 */
#include <gmpxx.h>
#include <iostream>

int main() {
    std::ios::sync_with_stdio(false);
    mpz_class n, s = 0, x;
    std::cin >> n;
    for (mpz_class i = 0; i < n; ++i) {
        std::cin >> x;
        s += x;
    }
    std::cout << s << '\n';
}
