// Where tests find the project's own files and the BMP and PNG conformance images.
#pragma once

#include <string>

namespace test_paths {

// The project's source folder (samples, data beside the tests).
std::string SourceDir();

// The folder of the BMP conformance set, as configured (VANTO_BMPSUITE_DIR); it may not exist.
std::string BmpSuiteDir();

// The folder of the PNG conformance set, as configured (VANTO_PNGSUITE_DIR); it may not exist.
std::string PngSuiteDir();

}  // namespace test_paths
