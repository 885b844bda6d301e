// Microsoft's SDK declares the fiber-local storage calls (FlsAlloc and the rest, which libc++'s
// threads use) in <fibersapi.h>; Wine declares them in <winbase.h>.
#pragma once
#include <windows.h>
