#include "tests/support/test_paths.h"

#include <filesystem>

namespace test_paths {

std::string SourceDir() { return VANTO_SOURCE_DIR; }

std::string BmpSuiteDir() {
  const std::filesystem::path dir = std::filesystem::path(VANTO_SHARED_DIR) / "bmpsuite";
  return std::filesystem::is_directory(dir / "g") ? dir.lexically_normal().string() : std::string();
}

}  // namespace test_paths
