// Reading an integer from dialog text; see integer_text.h for the rules.
#include "platform/framework/dialogs/integer_text.h"

#include <cstdint>
#include <limits>

namespace {

// The exchange reads the field into a 32-character buffer, so the rest of a longer text is unseen.
constexpr std::size_t kReadLimit = 31;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

IntegerText ReadIntegerText(std::string_view text) {
  text = text.substr(0, kReadLimit);
  std::size_t pos = 0;
  while (pos < text.size() && IsBlank(text[pos])) ++pos;
  const std::size_t numberStart = pos;

  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    negative = text[pos] == '-';
    ++pos;
  }
  // One past the largest magnitude either sign can hold; anything above saturates.
  constexpr std::int64_t kSaturated = std::int64_t{std::numeric_limits<int>::max()} + 1;
  const std::size_t digitsStart = pos;
  std::int64_t magnitude = 0;
  while (pos < text.size() && IsDigit(text[pos])) {
    if (magnitude <= kSaturated) magnitude = magnitude * 10 + (text[pos] - '0');
    ++pos;
  }
  if (pos == digitsStart) pos = numberStart;  // a sign without digits converts nothing

  IntegerText result;
  if (negative) {
    result.value = magnitude >= kSaturated ? std::numeric_limits<int>::min() : static_cast<int>(-magnitude);
  } else {
    result.value = magnitude >= kSaturated ? std::numeric_limits<int>::max() : static_cast<int>(magnitude);
  }

  const bool zeroWrittenAsZero = numberStart < text.size() && text[numberStart] == '0';
  bool onlyBlanksFollow = true;
  for (std::size_t i = pos; i < text.size(); ++i) onlyBlanksFollow = onlyBlanksFollow && IsBlank(text[i]);
  result.isInteger = (result.value != 0 || zeroWrittenAsZero) && onlyBlanksFollow;
  return result;
}
