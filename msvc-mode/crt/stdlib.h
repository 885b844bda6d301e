// Declarations Microsoft's <stdlib.h> has and Wine's lacks, all exported by ucrtbase.dll: the
// locale-taking conversions, MB_CUR_MAX and _sys_nerr that libc++'s locales and error texts use;
// and getenv marked deprecated as in Microsoft's (crt_insecure.h).
#pragma once
#include_next <stdlib.h>

#include "crt_insecure.h"

#ifdef __cplusplus
extern "C" {
#endif
_ACRTIMP double __cdecl _strtod_l(const char*, char**, _locale_t);
_ACRTIMP float __cdecl _strtof_l(const char*, char**, _locale_t);
OSTREL_CRT_INSECURE(_dupenv_s) _ACRTIMP char* __cdecl getenv(const char*);
_ACRTIMP int __cdecl ___mb_cur_max_func(void);
_ACRTIMP int __cdecl ___mb_cur_max_l_func(_locale_t);
_ACRTIMP int* __cdecl __sys_nerr(void);
#ifdef __cplusplus
}
#endif
#ifndef MB_CUR_MAX
#define MB_CUR_MAX ___mb_cur_max_func()
#endif
#ifndef _sys_nerr
#define _sys_nerr (*__sys_nerr())
#endif
