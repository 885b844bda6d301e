// Microsoft's <stdio.h> has vsnprintf_s ({fmt} calls it), an inline call of the universal C
// runtime's __stdio_common_vsnprintf_s; Wine's has only _vsnprintf_s. And Microsoft's marks the
// file openings that have _s forms as deprecated (crt_insecure.h).
#pragma once
#include_next <stdio.h>

#include "crt_insecure.h"

#ifdef __cplusplus
extern "C" {
#endif
OSTREL_CRT_INSECURE(fopen_s) _ACRTIMP FILE* __cdecl fopen(const char*, const char*);
OSTREL_CRT_INSECURE(_wfopen_s) _ACRTIMP FILE* __cdecl _wfopen(const wchar_t*, const wchar_t*);
OSTREL_CRT_INSECURE(freopen_s) _ACRTIMP FILE* __cdecl freopen(const char*, const char*, FILE*);
OSTREL_CRT_INSECURE(tmpnam_s) _ACRTIMP char* __cdecl tmpnam(char*);
#ifdef __cplusplus
}
#endif

static inline int __cdecl vsnprintf_s(char* buffer, size_t size, size_t count, const char* format,
                                      va_list args) {
    const int n = __stdio_common_vsnprintf_s(_CRT_INTERNAL_LOCAL_PRINTF_OPTIONS, buffer, size,
                                             count, format, NULL, args);
    return n < 0 ? -1 : n;
}
