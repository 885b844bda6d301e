// A DLL's entry point under the MSVC-mode startup (startup.cpp): the security cookie and the
// static constructors on load, the static destructors on unload.

#include <windows.h>

#include "startup.h"

extern "C" BOOL WINAPI _DllMainCRTStartup(HINSTANCE, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        ostrelInitSecurityCookie();
        return ostrelRunInitializers() ? TRUE : FALSE;
    }
    if (reason == DLL_PROCESS_DETACH) {
        ostrelRunExitFunctions();
    }
    return TRUE;
}
