// The memory budget of a set of sprite files: what their surfaces would take on the display and what
// decoding holds beside them (a 16-bit PNG's wider picture), reckoned from each file's headers before
// anything is decoded, against the limit of what may be taken at once (half the memory available now,
// never more than 4 GiB). A file whose headers cannot be read counts 0: it will not load anyway.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32/win32_types.h"

constexpr std::uint64_t kMaxSurfaceBudget = std::uint64_t{4} << 30;

// Bytes of one off-screen surface: rows padded to 4 bytes, at this many bits per pixel.
std::uint64_t SurfaceBytes(LONG width, LONG height, DWORD bitsPerPixel);

// The surfaces of all these files together, and what decoding them holds beside the pictures at
// once: the largest such bytes of as many files as there are decoding workers, and one more for the caller.
std::uint64_t SurfaceBytesOfFiles(const std::vector<std::string>& names, DWORD bitsPerPixel);

// Bytes as whole megabytes, rounded up.
constexpr std::uint64_t MegabytesUp(std::uint64_t bytes) { return (bytes + (1u << 20) - 1) >> 20; }

// Half of the memory available, at most kMaxSurfaceBudget; kMaxSurfaceBudget when it cannot be read.
std::uint64_t SurfaceBudgetLimit();
