/*
 * Reads and resets the calling process's memory figures through Linux's /proc files, opened afresh
 * at each call.
 */
#include "ProcessMemory.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

long long statusKb(const char* field) {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return -1;
    char line[256];
    long long kb = -1;
    const size_t n = std::strlen(field);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, field, n) == 0 && line[n] == ':') {
            kb = std::atoll(line + n + 1);
            break;
        }
    std::fclose(f);
    return kb;
}

bool resetPeak() {
    FILE* f = std::fopen("/proc/self/clear_refs", "w");
    if (!f) return false;
    const bool ok = std::fputs("5", f) >= 0;
    // The buffered write may reach the kernel only at fclose, so its result counts too.
    return std::fclose(f) == 0 && ok;
}
