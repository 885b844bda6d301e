// Wine's <windows.h> with two differences from Microsoft's SDK smoothed over:
// - WINE_UNICODE_NATIVE makes WCHAR a wchar_t, as in Microsoft's SDK, so
//   wide strings pass to the W functions as they are;
// - Wine's winnt.h defines an inline _InterlockedCompareExchange128 for every compiler but MSVC,
//   which clang-cl already has built in ("definition of builtin function"): it is renamed while
//   the header is read, so the name means the built-in again afterwards.
#pragma once
#ifndef WINE_UNICODE_NATIVE
#define WINE_UNICODE_NATIVE
#endif
#define _InterlockedCompareExchange128 ostrel_wine_InterlockedCompareExchange128
#include_next <windows.h>
#undef _InterlockedCompareExchange128
