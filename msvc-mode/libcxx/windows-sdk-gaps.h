// Read before each of libc++'s own sources (never the plugin's): two places where libc++'s
// Windows file system code expects Microsoft's SDK and Wine's headers differ.
// - FILE_DISPOSITION_INFO's member is DeleteFile, which Wine's headers also define as a macro for
//   DeleteFileA/DeleteFileW (Microsoft's rename the member along with it); libc++ calls the W
//   functions by their own names, so the macro goes.
// - The flag that lets CreateSymbolicLinkW work without privileges (Windows 10's), missing in
// Wine's.
#pragma once
#include <windows.h>
#undef DeleteFile
#ifndef SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE
#define SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE 0x2
#endif
