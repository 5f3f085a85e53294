/*
 * Prints the sum 0 + 1 + ... + (n-1), that is n(n-1)/2.
 */
#include <gmpxx.h>
#include <iostream>

int main() {
    mpz_class n, s = 0;
    std::cin >> n;
    for (mpz_class i = 0; i < n; ++i) s += i;
    std::cout << s << '\n';
}
