// Where tests find the project's own files and the BMP conformance images.
#pragma once

#include <string>

namespace test_paths {

// The project's source folder (samples, data beside the tests).
std::string SourceDir();

// The folder of the BMP conformance set, as configured (VANTO_BMPSUITE_DIR); it may not exist.
std::string BmpSuiteDir();

}  // namespace test_paths
