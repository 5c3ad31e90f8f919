// The folders the build names for the tests.
#include "tests/support/test_paths.h"

#include <filesystem>

namespace test_paths {

std::string SourceDir() { return VANTO_SOURCE_DIR; }

std::string BmpSuiteDir() { return std::filesystem::path(VANTO_BMPSUITE_DIR).lexically_normal().string(); }

}  // namespace test_paths
