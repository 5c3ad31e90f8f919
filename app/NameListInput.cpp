// Reading a list of names up to the end of its stream.
#include "app/NameListInput.h"

std::vector<std::string> ReadNameList(std::istream& input, char end) {
  std::vector<std::string> names;
  for (std::string name; std::getline(input, name, end);) {
    if (!name.empty()) names.push_back(name);
  }
  return names;
}
