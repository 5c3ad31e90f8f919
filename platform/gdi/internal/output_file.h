// Inside the drawing services only: a file written under a temporary name beside its own and put in
// place whole, by a rename, or not at all.
#pragma once
#ifndef VANTO_INSIDE_PLATFORM
#error "an internal header of the platform: the system's code includes the public headers only"
#endif

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::gdi {

class OutputFile {
 public:
  // A file that will take the name `target`: null with `reason` when the name is a folder, a FIFO, a
  // device or a socket, or nothing can be made in its folder. The file has no name of its own until it
  // is put in place where the system allows it (O_TMPFILE), so a killed program leaves none behind.
  static std::unique_ptr<OutputFile> Create(const std::string& target, std::string& reason);

  // Removes what was written unless it was put in place; the target is untouched then.
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Appends bytes; false with `reason` naming the file when they cannot be written (a full disk).
  bool Write(const void* bytes, std::size_t size, std::string& reason);
  bool Write(const std::vector<std::uint8_t>& bytes, std::string& reason) {
    return Write(bytes.data(), bytes.size(), reason);
  }

  // Overwrites bytes already written, from `offset` on (a count known only at the end).
  bool WriteAt(std::uint64_t offset, const std::vector<std::uint8_t>& bytes, std::string& reason);

  // Writes out what is held and gives the file a name beside the target, not yet the target's; its
  // descriptor is closed, so that many completed files hold none.
  bool Complete(std::string& reason);
  // Before PutInPlace: the name the file is to take instead.
  void SetTarget(std::string target) { m_target = std::move(target); }
  // After Complete: the file takes the target's name, replacing a file or symlink of that name.
  bool PutInPlace(std::string& reason);

  std::uint64_t Size() const { return m_size; }
  const std::string& Target() const { return m_target; }

 private:
  OutputFile(std::string target, int descriptor, std::string temporaryName);
  bool Flush(std::string& reason);
  bool Fail(std::string& reason, int error);

  std::string m_target;
  int m_descriptor = -1;
  std::string m_temporaryName;  // empty while the file has no name (O_TMPFILE)
  bool m_inPlace = false;
  std::vector<std::uint8_t> m_held;
  std::uint64_t m_size = 0;
};

// Puts completed files in place, all of them or, where a rename fails part-way, as many as took.
bool PutAllInPlace(const std::vector<std::unique_ptr<OutputFile>>& files, std::string& reason);

}  // namespace platform::gdi
