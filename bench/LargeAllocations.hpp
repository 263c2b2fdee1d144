#pragma once

// Counts, while counting is on, the heap blocks of 1 MiB or more handed out (any thread) and the
// files the counting thread opens. The game fixes glibc's mmap threshold at 1 MiB, so each such
// block is mapped from the kernel and unmapped again when freed: one made every frame costs page
// faults and zeroing every frame.
//
// malloc, calloc, realloc, open and fopen of the program are replaced by counting ones that hand
// on to the C library's own, so C++'s operator new (which calls malloc), streams, Lua and the
// drivers are counted alike. Include this header in one file of a benchmark program only.

#include <fcntl.h>

#include <atomic>
#include <cstdarg>
#include <cstddef>
#include <cstdio>

extern "C" {
void* __libc_malloc(size_t size) noexcept;
void* __libc_calloc(size_t count, size_t size) noexcept;
void* __libc_realloc(void* block, size_t size) noexcept;
}

// The files the counting thread opened, whatever opened them (pictures, sounds, scripts, texts).
namespace OpenedFiles {
inline thread_local bool counting = false;
inline thread_local long count = 0;
}  // namespace OpenedFiles

namespace LargeAllocations {

constexpr size_t LARGE = size_t{1} << 20;

inline std::atomic<bool> counting{false};
inline std::atomic<long> count{0};

inline void note(size_t size) {
    if (size >= LARGE && counting.load(std::memory_order_relaxed))
        count.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace LargeAllocations

extern "C" {
void* malloc(size_t size) noexcept {
    LargeAllocations::note(size);
    return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) noexcept {
    LargeAllocations::note(count * size);
    return __libc_calloc(count, size);
}
void* realloc(void* block, size_t size) noexcept {
    LargeAllocations::note(size);
    return __libc_realloc(block, size);
}
}

// File opens: the C library's own, found past this program's.
#include <dlfcn.h>

namespace OpenedFiles {
template <typename F>
F next(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}
}  // namespace OpenedFiles

extern "C" {
int open(const char* path, int flags, ...) {
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list args;
        va_start(args, flags);
        mode = va_arg(args, mode_t);
        va_end(args);
    }
    if (OpenedFiles::counting) ++OpenedFiles::count;
    static auto real = OpenedFiles::next<int (*)(const char*, int, ...)>("open");
    return real(path, flags, mode);
}
int open64(const char* path, int flags, ...) {
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list args;
        va_start(args, flags);
        mode = va_arg(args, mode_t);
        va_end(args);
    }
    if (OpenedFiles::counting) ++OpenedFiles::count;
    static auto real = OpenedFiles::next<int (*)(const char*, int, ...)>("open64");
    return real(path, flags, mode);
}
FILE* fopen(const char* path, const char* mode) {
    if (OpenedFiles::counting) ++OpenedFiles::count;
    static auto real = OpenedFiles::next<FILE* (*)(const char*, const char*)>("fopen");
    return real(path, mode);
}
FILE* fopen64(const char* path, const char* mode) {
    if (OpenedFiles::counting) ++OpenedFiles::count;
    static auto real = OpenedFiles::next<FILE* (*)(const char*, const char*)>("fopen64");
    return real(path, mode);
}
}
