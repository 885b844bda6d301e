// Wine's <string.h>, with the copies and joins that Microsoft's marks deprecated marked so here
// too (crt_insecure.h).
#pragma once
#include_next <string.h>

#include "crt_insecure.h"

#ifdef __cplusplus
extern "C" {
#endif
OSTREL_CRT_INSECURE(strcpy_s) _ACRTIMP char* __cdecl strcpy(char*, const char*);
OSTREL_CRT_INSECURE(strcat_s) _ACRTIMP char* __cdecl strcat(char*, const char*);
OSTREL_CRT_INSECURE(strncpy_s) _ACRTIMP char* __cdecl strncpy(char*, const char*, size_t);
OSTREL_CRT_INSECURE(strncat_s) _ACRTIMP char* __cdecl strncat(char*, const char*, size_t);
OSTREL_CRT_INSECURE(strtok_s) _ACRTIMP char* __cdecl strtok(char*, const char*);
OSTREL_CRT_INSECURE(strerror_s) _ACRTIMP char* __cdecl strerror(int);
#ifdef __cplusplus
}
#endif
