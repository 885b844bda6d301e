# MSVC's mode without Microsoft's tools, from Debian's packages: clang-cl (MSVC's command line,
# language and C++ ABI), lld-link, llvm-lib, llvm-rc and llvm-mt, for 64-bit Windows. The C
# runtime and the Windows SDK are Wine's headers; the standard library is libc++ 14's headers,
# compiled once for this target by scripts/msvc.sh, which also names the folder of libraries
# (Wine's import libraries, libc++, the small startup of runtime/) through LIB, the way
# Microsoft's developer prompt does.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(CMAKE_C_COMPILER clang-cl-14)
set(CMAKE_CXX_COMPILER clang-cl-14)
set(CMAKE_C_COMPILER_TARGET x86_64-pc-windows-msvc)
set(CMAKE_CXX_COMPILER_TARGET x86_64-pc-windows-msvc)
set(CMAKE_LINKER lld-link-14)
set(CMAKE_AR llvm-lib-14)
set(CMAKE_RC_COMPILER llvm-rc-14)
set(CMAKE_MT llvm-mt-14)
# Nothing is linked before the startup and libc++ exist; the compiler checks compile only.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

set(_msvc_mode ${CMAKE_CURRENT_LIST_DIR})
set(_wine /usr/include/wine/wine)
# The search order of the headers:
# - stl/: the two standard headers libc++ 14 lacks or has in part (<source_location>, floating
#   point <charconv>), in front of libc++;
# - libc++'s headers;
# - crt/: the declarations Microsoft's C runtime and SDK headers have and Wine's lack, after
#   libc++ (its C wrappers include the C runtime's headers by #include_next) and before Wine's;
# - Wine's C runtime and Windows SDK headers.
# libc++ is a static library here (no dllimport), and takes the C runtime's own exceptions and
# type_info from the compiler's ABI rather than from vcruntime's headers, which Wine has not.
# _UCRT picks the universal C runtime's declarations in Wine's headers (ucrtbase.dll, not
# msvcrt.dll).
set(_msvc_mode_flags
    "-fms-compatibility-version=19.30 /imsvc ${_msvc_mode}/stl /imsvc /usr/lib/llvm-14/include/c++/v1 /imsvc ${_msvc_mode}/crt /imsvc ${_wine}/msvcrt /imsvc ${_wine}/windows -D_UCRT -D_LIBCPP_NO_VCRUNTIME -D_LIBCPP_DISABLE_VISIBILITY_ANNOTATIONS")
set(CMAKE_C_FLAGS_INIT "${_msvc_mode_flags}")
set(CMAKE_CXX_FLAGS_INIT "${_msvc_mode_flags}")
# Resource scripts (the version resource) include <winver.h> from the Windows SDK's headers.
set(CMAKE_RC_FLAGS_INIT "-I ${_wine}/windows")
