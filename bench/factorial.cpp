/*
 * Reads n and prints n factorial; n below 1 prints 1.
 */
#include <gmpxx.h>
#include <iostream>

int main() {
    mpz_class n, f = 1;
    std::cin >> n;
    for (mpz_class i = 1; i <= n; ++i) f *= i;
    std::cout << f << '\n';
}
