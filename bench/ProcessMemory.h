#pragma once

// The process's own memory figures, read from /proc for the benchmarks'
// peak-memory counters.

// A "Vm...:" field of /proc/self/status in kB; -1 when it cannot be read.
long long statusKb(const char* field);

// Lowers the peak to the present size where the kernel allows it.
bool resetPeak();
