// Wine's <math.h> declares the double and float functions only, and not erfc or nexttoward;
// Microsoft's declares the long double ones too, as inline calls of the double ones (long double
// is double in Microsoft's ABI), and libc++'s <cmath> names them all. The same here (erfc, erfcf
// and nexttoward are ucrtbase.dll's).
#pragma once
#include_next <math.h>

#ifdef __cplusplus
extern "C" {
#endif
_ACRTIMP double __cdecl erfc(double);
_ACRTIMP float __cdecl erfcf(float);
_ACRTIMP double __cdecl nexttoward(double, long double);
#ifdef __cplusplus
}
#endif

// Pastes an l onto the name: acos yields acosl, which calls acos. The cast to double selects the
// double function, and static inline lets many sources include the header without clashing
// definitions.
#define OSTREL_LONG_DOUBLE_1(name)                             \
    static inline long double __cdecl name##l(long double x) { \
        return name((double)x);                                \
    }
#define OSTREL_LONG_DOUBLE_2(name)                                            \
    static inline long double __cdecl name##l(long double x, long double y) { \
        return name((double)x, (double)y);                                    \
    }
// Only functions that take and return plain floating-point values fit the macros; those with an
// int, a long or a pointer are written out below.
OSTREL_LONG_DOUBLE_1(acos)
OSTREL_LONG_DOUBLE_1(acosh)
OSTREL_LONG_DOUBLE_1(asin)
OSTREL_LONG_DOUBLE_1(asinh)
OSTREL_LONG_DOUBLE_1(atan)
OSTREL_LONG_DOUBLE_1(atanh)
OSTREL_LONG_DOUBLE_1(cbrt)
OSTREL_LONG_DOUBLE_1(ceil)
OSTREL_LONG_DOUBLE_1(cos)
OSTREL_LONG_DOUBLE_1(cosh)
OSTREL_LONG_DOUBLE_1(erf)
OSTREL_LONG_DOUBLE_1(erfc)
OSTREL_LONG_DOUBLE_1(exp)
OSTREL_LONG_DOUBLE_1(exp2)
OSTREL_LONG_DOUBLE_1(expm1)
OSTREL_LONG_DOUBLE_1(fabs)
OSTREL_LONG_DOUBLE_1(floor)
OSTREL_LONG_DOUBLE_1(lgamma)
OSTREL_LONG_DOUBLE_1(log)
OSTREL_LONG_DOUBLE_1(log10)
OSTREL_LONG_DOUBLE_1(log1p)
OSTREL_LONG_DOUBLE_1(log2)
OSTREL_LONG_DOUBLE_1(logb)
OSTREL_LONG_DOUBLE_1(nearbyint)
OSTREL_LONG_DOUBLE_1(sin)
OSTREL_LONG_DOUBLE_1(sinh)
OSTREL_LONG_DOUBLE_1(sqrt)
OSTREL_LONG_DOUBLE_1(tan)
OSTREL_LONG_DOUBLE_1(tanh)
OSTREL_LONG_DOUBLE_1(tgamma)
OSTREL_LONG_DOUBLE_2(atan2)
OSTREL_LONG_DOUBLE_2(fdim)
OSTREL_LONG_DOUBLE_2(fmax)
OSTREL_LONG_DOUBLE_2(fmin)
OSTREL_LONG_DOUBLE_2(fmod)
OSTREL_LONG_DOUBLE_2(hypot)
OSTREL_LONG_DOUBLE_2(nextafter)
OSTREL_LONG_DOUBLE_2(pow)
OSTREL_LONG_DOUBLE_2(remainder)
#undef OSTREL_LONG_DOUBLE_1
#undef OSTREL_LONG_DOUBLE_2
static inline long double __cdecl nexttowardl(long double x, long double y) {
    return nextafter((double)x, (double)y);
}
static inline float __cdecl nexttowardf(float x, long double y) {
    // The step must be a float's: from 1.0f towards 2.0 this gives 1 + 2^-23, while a double's
    // step of 2^-52 would be lost in rounding to float.
    return nextafterf(x, (float)y);
}
static inline long double __cdecl frexpl(long double x, int* e) {
    // Splits x into a fraction and a power of two: 8.0 gives 0.5 with 4 in *e, and ldexpl(0.5, 4)
    // gives 8.0 back.
    return frexp((double)x, e);
}
static inline long double __cdecl ldexpl(long double x, int e) {
    return ldexp((double)x, e);
}
static inline int __cdecl ilogbl(long double x) {
    return ilogb((double)x);
}
static inline long double __cdecl modfl(long double x, long double* i) {
    // modf wants a double*, and long double* is a different type even at the same size, hence the
    // local. For -3.25, *i gets -3 and the result is -0.25.
    double whole = 0;
    const double fraction = modf((double)x, &whole);
    *i = whole;
    return fraction;
}
static inline long double __cdecl remquol(long double x, long double y, int* q) {
    // The quotient is rounded to the nearest integer, not cut off: 7 and 4 give 2 in *q and a
    // remainder of -1.
    return remquo((double)x, (double)y, q);
}
static inline long double __cdecl scalblnl(long double x, long n) {
    return scalbln((double)x, n);
}
static inline long double __cdecl scalbnl(long double x, int n) {
    return scalbn((double)x, n);
}
