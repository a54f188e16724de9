#pragma once

#include <QtGlobal>

#include <algorithm>
#include <cstdint>
#include <utility>
#if defined(__linux__)
#include <sys/mman.h>
#endif

// The whole 2 MB pages inside [data, data + size): [begin, end), empty when none.
inline std::pair<std::uintptr_t, std::uintptr_t> wholeHugePages(char* data, qsizetype size) {
    constexpr std::uintptr_t Huge = std::uintptr_t(2) << 20;
    const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t begin = (at + Huge - 1) & ~(Huge - 1);
    const std::uintptr_t end = (at + std::uintptr_t(size)) & ~(Huge - 1);
    return {begin, std::max(begin, end)};
}

// A large block's pages are mapped and cleared 2 MB at a time instead of
// 4 KB: asked for the whole 2 MB pages inside it, before it is first written.
inline void adviseHugePages(char* data, qsizetype size) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    const auto [begin, end] = wholeHugePages(data, size);
    if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)data;
    (void)size;
#endif
}

// Gives the memory of the whole 2 MB pages inside [data, data + size) back to
// the system; they read as zeros from then on.
inline void giveBackHugePages(char* data, qsizetype size) {
#if defined(__linux__) && defined(MADV_DONTNEED)
    const auto [begin, end] = wholeHugePages(data, size);
    if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED);
#else
    (void)data;
    (void)size;
#endif
}
