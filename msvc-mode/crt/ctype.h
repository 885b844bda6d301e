// The locale-taking character classes that Microsoft's <ctype.h> has and Wine's lacks (all
// exported by ucrtbase.dll); libc++'s Windows locales use them.
#pragma once
#include_next <ctype.h>

#ifdef __cplusplus
extern "C" {
#endif
_ACRTIMP int __cdecl _isalnum_l(int, _locale_t);
_ACRTIMP int __cdecl _isalpha_l(int, _locale_t);
_ACRTIMP int __cdecl _iscntrl_l(int, _locale_t);
_ACRTIMP int __cdecl _isdigit_l(int, _locale_t);
_ACRTIMP int __cdecl _isgraph_l(int, _locale_t);
_ACRTIMP int __cdecl _islower_l(int, _locale_t);
_ACRTIMP int __cdecl _isprint_l(int, _locale_t);
_ACRTIMP int __cdecl _ispunct_l(int, _locale_t);
_ACRTIMP int __cdecl _isspace_l(int, _locale_t);
_ACRTIMP int __cdecl _isupper_l(int, _locale_t);
_ACRTIMP int __cdecl _isxdigit_l(int, _locale_t);
_ACRTIMP int __cdecl _iswxdigit_l(wint_t, _locale_t);
_ACRTIMP int __cdecl _iswcntrl_l(wint_t, _locale_t);
_ACRTIMP const unsigned short* __cdecl __pctype_func(void);
#ifdef __cplusplus
}
#endif
