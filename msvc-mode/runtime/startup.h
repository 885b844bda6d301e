#pragma once
// What the entry points (dll_entry.cpp, exe_entry.cpp) call in startup.cpp.

extern "C" {
void ostrelInitSecurityCookie();
bool ostrelRunInitializers();
void ostrelRunExitFunctions();
}
