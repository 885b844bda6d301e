// Division of 128-bit integers, which the compiler leaves to its runtime library (compiler-rt's
// builtins, not packaged for Windows in Debian): libc++'s file times on Windows are 128-bit
// counts. Long division by shift and subtract; the operations it uses need no calls.

extern "C" {

using U128 = unsigned __int128;
using S128 = __int128;

static U128 divideUnsigned(U128 n, U128 d, U128* remainder) {
    U128 quotient = 0;
    U128 rest = 0;
    for (int bit = 127; bit >= 0; --bit) {
        rest = (rest << 1) | ((n >> bit) & 1);
        if (rest >= d) {
            rest -= d;
            quotient |= U128(1) << bit;
        }
    }
    if (remainder != nullptr) {
        *remainder = rest;
    }
    return quotient;
}

U128 __udivti3(U128 n, U128 d) {
    return divideUnsigned(n, d, nullptr);
}

U128 __umodti3(U128 n, U128 d) {
    U128 rest = 0;
    divideUnsigned(n, d, &rest);
    return rest;
}

S128 __divti3(S128 n, S128 d) {
    const bool negative = (n < 0) != (d < 0);
    const U128 q = divideUnsigned(n < 0 ? -U128(n) : U128(n), d < 0 ? -U128(d) : U128(d), nullptr);
    return negative ? -S128(q) : S128(q);
}

S128 __modti3(S128 n, S128 d) {
    U128 rest = 0;
    divideUnsigned(n < 0 ? -U128(n) : U128(n), d < 0 ? -U128(d) : U128(d), &rest);
    return n < 0 ? -S128(rest) : S128(rest);
}
}
