// Microsoft's C runtime marks the functions it has safer forms of as deprecated (warning C4996,
// an error under /WX) unless _CRT_SECURE_NO_WARNINGS is defined; Wine's headers do not. The
// wrappers of <stdio.h>, <stdlib.h> and <string.h> here declare them again with the same mark,
// so code that would stop Microsoft's compiler stops this build too.
#pragma once
#if defined(_CRT_SECURE_NO_WARNINGS)
#define OSTREL_CRT_INSECURE(instead)
#else
#define OSTREL_CRT_INSECURE(instead)                                                          \
    __declspec(deprecated("This function or variable may be unsafe. Consider using " #instead \
                          " instead. To disable deprecation, use _CRT_SECURE_NO_WARNINGS."))
#endif
