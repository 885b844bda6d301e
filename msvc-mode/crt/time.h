// What Microsoft's <time.h> has and Wine's lacks: struct timespec (libc++'s threads name it) and
// localtime_s, an inline call of ucrtbase.dll's _localtime64_s (time_t is 64 bits there), and
// _strftime_l (libc++'s locales).
#pragma once
#include_next <time.h>

#ifndef _TIMESPEC_DEFINED
#define _TIMESPEC_DEFINED
struct timespec {
    time_t tv_sec;
    long tv_nsec;
};
#endif
#ifdef __cplusplus
extern "C" {
#endif
_ACRTIMP errno_t __cdecl _localtime64_s(struct tm*, const __time64_t*);
_ACRTIMP errno_t __cdecl _gmtime64_s(struct tm*, const __time64_t*);
_ACRTIMP size_t __cdecl _strftime_l(char*, size_t, const char*, const struct tm*, _locale_t);
#ifdef __cplusplus
}
#endif
static inline errno_t __cdecl localtime_s(struct tm* out, const time_t* t) {
    return _localtime64_s(out, t);
}
static inline errno_t __cdecl gmtime_s(struct tm* out, const time_t* t) {
    return _gmtime64_s(out, t);
}
