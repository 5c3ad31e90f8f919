// The set's paths at start, checked and made full.
#include "app/StartPaths.h"

#include <cstdio>
#include <filesystem>

// Joins the --open paths and the names from standard input, in that order, and keeps those that
// exist, duplicates included, as absolute paths.
StartPaths FindStartPaths(const CVantoCommandLineInfo& options, const std::vector<std::string>& inputNames) {
  std::vector<std::string> given = options.m_openPaths;
  given.insert(given.end(), inputNames.begin(), inputNames.end());
  StartPaths found;
  for (const std::string& path : given) {
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
      std::fprintf(stderr, "vanto: %s: no such file or folder; it is left out of the set.\n", path.c_str());
      continue;
    }
    found.paths.push_back(std::filesystem::absolute(path, error).string());
  }
  // Both counts matter: of two names given with one missing, the one left is not widened to its
  // sequence.
  found.oneNamed = given.size() == 1 && found.paths.size() == 1;
  return found;
}
