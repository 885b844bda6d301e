// A console program's entry point under the MSVC-mode startup (startup.cpp), for the small loader
// that checks the DLL: main's arguments from ucrtbase.dll, the static constructors before it, the
// static destructors after it.

#include <windows.h>

#include <cstdlib>

#include "startup.h"

extern "C" {
int __cdecl main(int argc, char** argv);
// ucrtbase.dll's: parses the command line into __argc and __argv.
_ACRTIMP errno_t __cdecl _configure_narrow_argv(int mode);
_ACRTIMP int* __cdecl __p___argc(void);
_ACRTIMP char*** __cdecl __p___argv(void);

int __cdecl mainCRTStartup() {
    ostrelInitSecurityCookie();
    if (!ostrelRunInitializers() || _configure_narrow_argv(1) != 0) {
        ExitProcess(255);
    }
    const int status = main(*__p___argc(), *__p___argv());
    ostrelRunExitFunctions();
    std::exit(status);
}
}
