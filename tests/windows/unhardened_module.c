/* A DLL with every fault the hardening check looks for, to show that the
   check finds each one: linked without DYNAMIC_BASE, HIGH_ENTROPY_VA and
   NX_COMPAT, with a section both writable and executable, and importing
   LoadLibraryW. It is never loaded. */
#include <windows.h>

/* One return instruction in a section marked executable and writable. */
__asm__(".section .wx,\"xw\"\n\tret\n\t.text");

__declspec(dllexport) void* LoadByName(const wchar_t* name) { return LoadLibraryW(name); }
