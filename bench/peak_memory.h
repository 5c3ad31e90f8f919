// The process's peak resident memory so far (VmHWM of /proc/self/status), which the benchmarks print
// beside their times.
#pragma once

#include <fstream>
#include <string>

namespace peak_memory {

// In KiB; -1 when the kernel does not say.
inline long Kilobytes() {
  std::ifstream status("/proc/self/status");
  std::string key;
  long value = 0;
  while (status >> key) {
    if (key == "VmHWM:" && status >> value) return value;
  }
  return -1;
}

inline long Megabytes() {
  const long kilobytes = Kilobytes();
  return kilobytes < 0 ? -1 : kilobytes / 1024;
}

}  // namespace peak_memory
