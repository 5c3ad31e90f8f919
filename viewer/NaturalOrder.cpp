// Natural order: the names split into runs of digits and single other bytes, compared run by run. A
// run of digits is one item whose bytes all lie between '/' and ':', so against another byte it
// compares as its first digit does, and the order stays consistent.
#include "viewer/NaturalOrder.h"

#include <cstddef>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The run of digits from `at`, without its leading zeros: [begin, end).
struct DigitRun {
  std::size_t begin;
  std::size_t end;
};

DigitRun RunFrom(const std::string& s, std::size_t at) {
  std::size_t end = at;
  while (end < s.size() && IsDigit(s[end])) ++end;
  while (at + 1 < end && s[at] == '0') ++at;
  return {at, end};
}

// Negative, zero or positive as the value of a's run is below, equal to or above b's.
int CompareValues(const std::string& a, DigitRun x, const std::string& b, DigitRun y) {
  const std::size_t lengthA = x.end - x.begin;
  const std::size_t lengthB = y.end - y.begin;
  if (lengthA != lengthB) return lengthA < lengthB ? -1 : 1;
  return a.compare(x.begin, lengthA, b, y.begin, lengthB);
}

}  // namespace

bool NaturallyBefore(const std::string& a, const std::string& b) {
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < a.size() && j < b.size()) {
    if (IsDigit(a[i]) && IsDigit(b[j])) {
      const DigitRun x = RunFrom(a, i);
      const DigitRun y = RunFrom(b, j);
      if (const int order = CompareValues(a, x, b, y); order != 0) return order < 0;
      i = x.end;
      j = y.end;
      continue;
    }
    const auto byteA = static_cast<unsigned char>(a[i]);
    const auto byteB = static_cast<unsigned char>(b[j]);
    if (byteA != byteB) return byteA < byteB;
    ++i;
    ++j;
  }
  if (i < a.size() || j < b.size()) return j < b.size() && i == a.size();
  return a.compare(b) < 0;
}

bool NumbersOrderOtherwise(const std::vector<std::string>& byteOrdered) {
  for (std::size_t k = 1; k < byteOrdered.size(); ++k) {
    if (NaturallyBefore(byteOrdered[k], byteOrdered[k - 1])) return true;
  }
  return false;
}
