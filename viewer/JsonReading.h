// A small JSON reader for the files of frames that describe atlases: every value, an object's members
// in the order the file writes them (an editor's frame order is the order of its keys), and where a
// malformed text stops making sense, as a line and a column. Plain C++: no locale, no toolkit.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct JsonMember;

struct JsonValue {
  enum class Kind { Null, Bool, Number, String, Array, Object };

  Kind kind = Kind::Null;
  bool boolean = false;
  double number = 0;
  std::string text;                                          // a string, as UTF-8
  std::vector<JsonValue> items;                              // an array
  std::vector<JsonMember> members;                           // an object, in the file's order

  // The first member of that name; null when this is no object or has none.
  const JsonValue* Find(std::string_view key) const;
  bool IsNumber() const { return kind == Kind::Number; }
};

struct JsonMember {
  std::string name;
  JsonValue value;
};

// Where a text stops being JSON: 1-based, the column counted in bytes.
struct JsonError {
  int line = 0;
  int column = 0;
  std::string what;
};

// The one value the text holds (white space around it); false with `error` filled when it is not
// JSON or nests deeper than any atlas does.
bool ReadJson(std::string_view text, JsonValue* value, JsonError* error);
