// SPDX-License-Identifier: MIT
#pragma once
// What the kernel tells about a running process: CPU time and peak memory.
#include <sys/types.h>

#include <cstdint>

namespace qp::bench {

// utime + stime of /proc/PID/stat, in seconds (clock-tick resolution); -1 when unreadable.
double statCpuSeconds(pid_t pid);
// Time on the CPU from /proc/PID/schedstat, in seconds (nanosecond resolution); -1 when
// the kernel does not keep it.
double schedCpuSeconds(pid_t pid);
// VmHWM of /proc/PID/status (the peak resident set), in KiB; -1 when unreadable.
long peakResidentKb(pid_t pid);

}  // namespace qp::bench
