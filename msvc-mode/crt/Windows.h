// Windows' file names ignore case and code written for it includes <Windows.h>; Wine's header is
// <windows.h>, and Linux tells the two apart.
#pragma once
#include <windows.h>
