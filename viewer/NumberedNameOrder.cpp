// Walks both names a run at a time: a digit run against a digit run by value (leading zeros aside,
// the longer run is the larger), any other byte against its counterpart unsigned.
#include "viewer/NumberedNameOrder.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// -1, 0 or 1 as the digit runs starting at a[i] and b[j] compare by value; both indexes pass their runs.
int CompareRuns(std::string_view a, std::size_t& i, std::string_view b, std::size_t& j) {
  while (i < a.size() && a[i] == '0') ++i;
  while (j < b.size() && b[j] == '0') ++j;
  const std::size_t aStart = i;
  const std::size_t bStart = j;
  while (i < a.size() && IsDigit(a[i])) ++i;
  while (j < b.size() && IsDigit(b[j])) ++j;
  const std::string_view aRun = a.substr(aStart, i - aStart);
  const std::string_view bRun = b.substr(bStart, j - bStart);
  if (aRun.size() != bRun.size()) return aRun.size() < bRun.size() ? -1 : 1;
  const int order = aRun.compare(bRun);
  return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

}  // namespace

bool NumberedNameLess(std::string_view a, std::string_view b) {
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < a.size() && j < b.size()) {
    if (IsDigit(a[i]) && IsDigit(b[j])) {
      const int order = CompareRuns(a, i, b, j);
      if (order != 0) return order < 0;
      continue;
    }
    const auto ac = static_cast<unsigned char>(a[i]);
    const auto bc = static_cast<unsigned char>(b[j]);
    if (ac != bc) return ac < bc;
    ++i;
    ++j;
  }
  if ((i < a.size()) != (j < b.size())) return i >= a.size();
  return a < b;
}
