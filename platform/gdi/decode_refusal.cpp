// The names of a decoder's refusals and the debug output line that gives one.
#include "platform/gdi/internal/decode_refusal.h"

#include <string>

#include "platform/win32/kernel.h"

namespace platform::gdi {

const char* RefusalName(Refusal refusal) {
  switch (refusal) {
    case Refusal::None:
      return "";
    case Refusal::Checksum:
      return "checksum";
    case Refusal::Truncated:
      return "truncated";
    case Refusal::TooLarge:
      return "too large for the budget";
    case Refusal::Unsupported:
      return "unsupported";
  }
  return "";
}

void ReportRefusal(const char* path, Refusal refusal) {
  if (refusal == Refusal::None) return;
  OutputDebugStringA((std::string("LoadImageA refused ") + path + ": " + RefusalName(refusal)).c_str());
}

}  // namespace platform::gdi
