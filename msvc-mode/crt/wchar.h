// What Microsoft's <wchar.h> has and Wine's lacks, for libc++'s wide strings and locales:
// wcrtomb_s (ucrtbase.dll's) and wcstold (an inline call of wcstod: long double is double).
#pragma once
#include_next <wchar.h>

#ifdef __cplusplus
extern "C" {
#endif
_ACRTIMP errno_t __cdecl wcrtomb_s(size_t*, char*, size_t, wchar_t, mbstate_t*);
#ifdef __cplusplus
}
#endif
static inline long double __cdecl wcstold(const wchar_t* text, wchar_t** end) {
    return wcstod(text, end);
}
