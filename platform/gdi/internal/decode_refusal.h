// Inside the drawing services only: why a decoder refused a file, and the debug output line that
// names it. A file of no kind the decoders know (no BMP or PNG signature) is no refusal: it is simply
// not a bitmap, and nothing is said about it.
#pragma once
#ifndef VANTO_INSIDE_PLATFORM
#error "an internal header of the platform: the system's code includes the public headers only"
#endif

namespace platform::gdi {

enum class Refusal {
  None,         // decoded, or not a file of the decoder's kind
  Checksum,     // a chunk's checksum is wrong
  Truncated,    // the file ends before what its headers announce
  TooLarge,     // the picture, or a part of the file, is larger than the loader takes
  Unsupported,  // a header value or content the decoder does not take
};

// "checksum", "truncated", "too large for the budget", "unsupported"; "" for None.
const char* RefusalName(Refusal refusal);

// Says on the debug output that the file at `path` was refused and why; nothing for None.
void ReportRefusal(const char* path, Refusal refusal);

}  // namespace platform::gdi
