#pragma once
// The page is one statically linked module: no shared library can be loaded
// into it, and the toolchain's own dlopen aborts the page instead of saying
// so. These answer as a system without the library would.
#define RTLD_LAZY 1
#define RTLD_NOW 2
#define RTLD_GLOBAL 256
#define RTLD_LOCAL 0

#ifdef __cplusplus
extern "C++" {
inline void* dlopen(const char*, int) { return nullptr; }
inline void* dlsym(void*, const char*) { return nullptr; }
inline int dlclose(void*) { return 0; }
inline char* dlerror() { return const_cast<char*>("no shared libraries in a web page"); }
}
#endif
