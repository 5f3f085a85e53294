/*
 * Counts the primes up to n by sieving: each prime found clears its multiples in p, starting from
 * its square.
 */
#include <gmpxx.h>
#include <iostream>
#include <vector>

int main() {
    mpz_class n, c = 0;
    std::cin >> n;
    std::vector<mpz_class> p(n.get_ui() + 1);
    for (mpz_class i = 2; i <= n; ++i) p[i.get_ui()] = 1;
    for (mpz_class i = 2; i <= n; ++i)
        if (p[i.get_ui()] == 1) {
            ++c;
            for (mpz_class j = i * i; j <= n; j += i) p[j.get_ui()] = 0;
        }
    std::cout << c << '\n';
}
