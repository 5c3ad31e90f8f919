// Where tests find the project's own files and the shared conformance images.
#pragma once

#include <string>

namespace test_paths {

// The project's source folder (samples, data beside the tests).
std::string SourceDir();

// The BMP conformance set, or an empty string when it is not beside the project.
std::string BmpSuiteDir();

}  // namespace test_paths
