// The start of a module that Microsoft's static runtime (libcmt.lib, linked under /MT) would give,
// for the MSVC-mode build: Wine has the runtime's DLLs (ucrtbase, vcruntime140) but not this
// static part. Built as libcmt.lib, the library the compiler names in every /MT object, so the
// linker finds it as it would Microsoft's. What is here, and why:
// - the entry points (dll_entry.cpp, exe_entry.cpp, in objects of their own so each module takes
//   only its own): they run the C and C++ initializers (static constructors) at the start and the
//   registered exit functions (static destructors) at the end;
// - atexit, _onexit: a DLL's static destructors run when it is unloaded, so each DLL keeps a table
//   of its own rather than the process's (ucrtbase's atexit would run them at process exit);
// - thread-safe initialisation of function-local statics (/Zc:threadSafeInit): the compiler calls
//   _Init_thread_header/_footer/_abort and reads the per-thread _Init_thread_epoch;
// - the thread-local storage directory (_tls_used, _tls_index), which the loader needs for
//   thread_local variables and the epoch above;
// - the /GS security cookie and its check;
// - _fltused, which every object using floating point names;
// - type_info's virtual table, which the compiler's type descriptors (RTTI) point at and which
//   Microsoft's runtime provides;
// - std::exception_ptr's support functions (exception_ptr.cpp), which libc++ takes from
//   Microsoft's STL;
// - 128-bit division (int128.cpp), which the compiler's own runtime library would give.
// It names ucrtbase.lib, vcruntime140.lib and kernel32.lib in turn, as libcmt.lib names its
// parts.

// The C runtime's headers declare atexit and _onexit as ucrtbase.dll's (dllimport); this file
// defines the module's own, so the headers' names are moved aside while they are read.
#define atexit ostrel_ucrt_atexit
#define _onexit ostrel_ucrt_onexit
#include <windows.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#undef atexit
#undef _onexit

#pragma comment(lib, "ucrtbase.lib")
#pragma comment(lib, "vcruntime140.lib")
#pragma comment(lib, "kernel32.lib")

extern "C" {

// ---- Initializer and terminator tables ---------------------------------------------------------
// The compiler puts pointers to initializers in .CRT$XC? (C++) and .CRT$XI? (C); the linker sorts
// the sections by name, so the A and Z entries bound each table.
using Initializer = void(__cdecl*)();
using CInitializer = int(__cdecl*)();
#pragma section(".CRT$XIA", long, read)
#pragma section(".CRT$XIZ", long, read)
#pragma section(".CRT$XCA", long, read)
#pragma section(".CRT$XCZ", long, read)
__declspec(allocate(".CRT$XIA")) CInitializer ostrelCInitFirst = nullptr;
__declspec(allocate(".CRT$XIZ")) CInitializer ostrelCInitLast = nullptr;
__declspec(allocate(".CRT$XCA")) Initializer ostrelCxxInitFirst = nullptr;
__declspec(allocate(".CRT$XCZ")) Initializer ostrelCxxInitLast = nullptr;

// ---- Exit functions ----------------------------------------------------------------------------
using ExitFunction = int(__cdecl*)();
static SRWLOCK exitLock = SRWLOCK_INIT;
static Initializer* exitFunctions = nullptr;
static std::size_t exitCount = 0;
static std::size_t exitCapacity = 0;

int __cdecl atexit(Initializer function) {
    AcquireSRWLockExclusive(&exitLock);
    if (exitCount == exitCapacity) {
        const std::size_t capacity = exitCapacity == 0 ? 32 : exitCapacity * 2;
        void* grown = std::realloc(exitFunctions, capacity * sizeof(Initializer));
        if (grown == nullptr) {
            ReleaseSRWLockExclusive(&exitLock);
            return -1;
        }
        exitFunctions = static_cast<Initializer*>(grown);
        exitCapacity = capacity;
    }
    exitFunctions[exitCount++] = function;
    ReleaseSRWLockExclusive(&exitLock);
    return 0;
}

// Microsoft's _onexit; the same table.
ExitFunction __cdecl _onexit(ExitFunction function) {
    return atexit(reinterpret_cast<Initializer>(function)) == 0 ? function : nullptr;
}

void ostrelRunExitFunctions() {
    // Last registered, first run; a function may register more while they run.
    for (;;) {
        AcquireSRWLockExclusive(&exitLock);
        if (exitCount == 0) {
            ReleaseSRWLockExclusive(&exitLock);
            break;
        }
        const Initializer function = exitFunctions[--exitCount];
        ReleaseSRWLockExclusive(&exitLock);
        function();
    }
    std::free(exitFunctions);
    exitFunctions = nullptr;
    exitCapacity = 0;
}

// ---- Thread-local storage directory -----------------------------------------------------------
// The loader copies .tls for every thread and writes the module's slot into _tls_index. The copy
// is bounded by _tls_start, first in the section (".tls" sorts before the ".tls$" of every
// thread_local and before ".tls$ZZZ"), and _tls_end, last: a thread variable placed outside the
// bounds is never copied, and reads as whatever the thread's block holds there.
#pragma section(".tls", long, read, write)
#pragma section(".tls$ZZZ", long, read, write)
#pragma section(".CRT$XLA", long, read)
#pragma section(".CRT$XLZ", long, read)
__declspec(allocate(".tls")) char _tls_start = 0;
__declspec(allocate(".tls$ZZZ")) char _tls_end = 0;
__declspec(allocate(".CRT$XLA")) PIMAGE_TLS_CALLBACK __xl_a = nullptr;
__declspec(allocate(".CRT$XLZ")) PIMAGE_TLS_CALLBACK __xl_z = nullptr;
ULONG _tls_index = 0;
extern const IMAGE_TLS_DIRECTORY64 _tls_used = {reinterpret_cast<ULONGLONG>(&_tls_start),
                                                reinterpret_cast<ULONGLONG>(&_tls_end),
                                                reinterpret_cast<ULONGLONG>(&_tls_index),
                                                reinterpret_cast<ULONGLONG>(&__xl_a + 1),
                                                0,
                                                0};

// ---- Thread-safe statics -----------------------------------------------------------------------
// A static's guard is 0 before its initialisation, -1 while one thread runs it, and afterwards the
// count of initialisations finished in the process when it finished. A thread that has seen every
// initialisation up to its own epoch reads such statics without calling here.
static SRWLOCK initLock = SRWLOCK_INIT;
static CONDITION_VARIABLE initDone = CONDITION_VARIABLE_INIT;
static int initEpoch = INT_MIN;
__declspec(thread) int _Init_thread_epoch = INT_MIN;

void __cdecl _Init_thread_header(int* guard) {
    AcquireSRWLockExclusive(&initLock);
    while (*guard == -1) {
        SleepConditionVariableSRW(&initDone, &initLock, INFINITE, 0);
    }
    if (*guard == 0) {
        *guard = -1;  // this thread initialises it
    } else {
        _Init_thread_epoch = initEpoch;
    }
    ReleaseSRWLockExclusive(&initLock);
}

void __cdecl _Init_thread_footer(int* guard) {
    AcquireSRWLockExclusive(&initLock);
    *guard = ++initEpoch;
    _Init_thread_epoch = initEpoch;
    ReleaseSRWLockExclusive(&initLock);
    WakeAllConditionVariable(&initDone);
}

void __cdecl _Init_thread_abort(int* guard) {
    AcquireSRWLockExclusive(&initLock);
    *guard = 0;
    ReleaseSRWLockExclusive(&initLock);
    WakeAllConditionVariable(&initDone);
}

// ---- /GS ----------------------------------------------------------------------------------------
// The cookie each protected frame keeps beside its buffers; drawn once at load, before any code
// that checks it runs.
std::uintptr_t __security_cookie = 0x2B992DDFA232;

static void initSecurityCookie() {
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    std::uintptr_t cookie = reinterpret_cast<std::uintptr_t>(&counter) ^
                            static_cast<std::uintptr_t>(counter.QuadPart) ^
                            static_cast<std::uintptr_t>(GetCurrentProcessId()) << 32 ^
                            static_cast<std::uintptr_t>(GetCurrentThreadId()) ^
                            static_cast<std::uintptr_t>(GetTickCount64()) << 16;
    cookie &= 0x0000FFFFFFFFFFFFull;
    __security_cookie = cookie == 0x2B992DDFA232 || cookie == 0 ? cookie + 1 : cookie;
}

void __cdecl __security_check_cookie(std::uintptr_t cookie) {
    if (cookie != __security_cookie) {
        __fastfail(2);  // FAST_FAIL_STACK_COOKIE_CHECK_FAILURE
    }
}

// ---- Floating point -----------------------------------------------------------------------------
int _fltused = 0x9875;

// ---- type_info's virtual table ------------------------------------------------------------------
// Type descriptors are never destroyed; the table's one slot (the deleting destructor) does
// nothing.
static void* __cdecl typeInfoDeletingDestructor(void* self, unsigned) {
    return self;
}
extern const void* const ostrelTypeInfoVftable[1] = {
    reinterpret_cast<const void*>(&typeInfoDeletingDestructor)};
#pragma comment(linker, "/alternatename:??_7type_info@@6B@=ostrelTypeInfoVftable")

// ---- Initializers ------------------------------------------------------------------------------
// Runs the C initializers, then the C++ ones; false when a C initializer fails.
bool ostrelRunInitializers() {
    for (CInitializer* init = &ostrelCInitFirst + 1; init < &ostrelCInitLast; ++init) {
        if (*init != nullptr && (*init)() != 0) {
            return false;
        }
    }
    for (Initializer* init = &ostrelCxxInitFirst + 1; init < &ostrelCxxInitLast; ++init) {
        if (*init != nullptr) {
            (*init)();
        }
    }
    return true;
}

void ostrelInitSecurityCookie() {
    initSecurityCookie();
}

}  // extern "C"
