#pragma once
// What the SDK's library exports and a plugin imports. Microsoft's compiler and linker export
// from a DLL only what is marked: classes whose members are defined in pluginsdk.dll are marked
// for export while it is built (PLUGINSDK_BUILDING) and for import by the modules that use it.
// mingw-w64 exports a DLL's symbols without marks, and ELF's default visibility already shows
// them, so elsewhere the mark is empty.

#if defined(_MSC_VER)
#if defined(PLUGINSDK_BUILDING)
#define PLUGINSDK_API __declspec(dllexport)
#else
#define PLUGINSDK_API __declspec(dllimport)
#endif
#else
#define PLUGINSDK_API
#endif

#if defined(_MSC_VER) && !defined(__clang__)
// Warning C4251 asks for standard-library members of an exported class (BakkesModPlugin's shared
// pointers) to be exported too; the SDK and its plugins are built with one compiler and standard
// library, which is the condition the warning guards.
#pragma warning(disable : 4251)
#endif
