// Bytes that end exactly where readable memory ends: the page after them can be neither read nor
// written, so that an access even one byte past their end faults, in the normal build as under the
// sanitizers. A heap block's slack, or a byte array's terminator, would hide such a read.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <span>
#include <system_error>
#include <vector>

class GuardedBytes {
 public:
  explicit GuardedBytes(const std::vector<std::uint8_t>& bytes) {
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    m_mappedBytes = (bytes.size() / page + 2) * page;
    void* mapped = mmap(nullptr, m_mappedBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::system_error(errno, std::generic_category(), "mmap");
    m_mapped = static_cast<std::uint8_t*>(mapped);
    std::uint8_t* const guard = m_mapped + m_mappedBytes - page;
    if (mprotect(guard, page, PROT_NONE) != 0) {
      const int error = errno;
      munmap(m_mapped, m_mappedBytes);
      throw std::system_error(error, std::generic_category(), "mprotect");
    }
    m_bytes = std::span(guard - bytes.size(), bytes.size());
    if (!bytes.empty()) std::memcpy(m_bytes.data(), bytes.data(), bytes.size());
  }
  GuardedBytes(const GuardedBytes&) = delete;
  GuardedBytes& operator=(const GuardedBytes&) = delete;
  ~GuardedBytes() { munmap(m_mapped, m_mappedBytes); }

  std::span<std::uint8_t> Bytes() const { return m_bytes; }

 private:
  std::uint8_t* m_mapped = nullptr;
  std::size_t m_mappedBytes = 0;
  std::span<std::uint8_t> m_bytes;
};
