// Microsoft's <stdio.h> has vsnprintf_s ({fmt} calls it), an inline call of the universal C
// runtime's __stdio_common_vsnprintf_s; Wine's has only _vsnprintf_s.
#pragma once
#include_next <stdio.h>

static inline int __cdecl vsnprintf_s(char* buffer, size_t size, size_t count, const char* format,
                                      va_list args) {
    const int n = __stdio_common_vsnprintf_s(_CRT_INTERNAL_LOCAL_PRINTF_OPTIONS, buffer, size, count,
                                             format, NULL, args);
    return n < 0 ? -1 : n;
}
