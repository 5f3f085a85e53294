#include <gmpxx.h>
#include <iostream>
#include <utility>

int main() {
    mpz_class n, a = 0, b = 1, t;
    std::cin >> n;
    for (mpz_class i = 0; i < n; ++i) {
        mpz_add(t.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
        std::swap(a, b);  // a = b, b = t without copying the digits
        std::swap(b, t);
    }
    std::cout << mpz_class(a % 1000000007) << '\n';
}
