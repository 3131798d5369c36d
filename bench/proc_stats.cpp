// SPDX-License-Identifier: MIT
#include "proc_stats.h"

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

namespace qp::bench {

namespace {

// Each reading parses a fresh snapshot of one /proc file; a file that cannot be opened gives empty
// text, which every caller turns into -1.
std::string procFile(pid_t pid, const char* name) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/" + name);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

double statCpuSeconds(pid_t pid) {
  std::string text = procFile(pid, "stat");
  // The command name in parentheses may hold blanks: count fields after its ")".
  size_t close = text.rfind(')');
  if (close == std::string::npos) return -1;
  // Skips the ")" and the blank after it, so in "12 (a b) S 1" the first word read is "S", field
  // 3.
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  unsigned long long utime = 0, stime = 0;
  // Fields 3 .. 15 of the line; utime is 14 and stime 15.
  for (int n = 3; n <= 15 && fields >> field; ++n) {
    if (n == 14) utime = std::stoull(field);
    if (n == 15) stime = std::stoull(field);
  }
  // Ticks over ticks per second: 250 at 100 per second give 2.5.
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double schedCpuSeconds(pid_t pid) {
  std::istringstream in(procFile(pid, "schedstat"));
  unsigned long long ns = 0;
  if (!(in >> ns)) return -1;
  return static_cast<double>(ns) / 1e9;
}

long peakResidentKb(pid_t pid) {
  std::istringstream in(procFile(pid, "status"));
  std::string line;
  while (std::getline(in, line)) {
    // stol skips the padding and stops at the unit: "VmHWM:  5120 kB" gives 5120.
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

}  // namespace qp::bench
