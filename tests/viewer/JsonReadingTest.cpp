// The JSON reader: values and the members' order as written, and where a malformed text stops
// making sense, by line and column.
#include <gtest/gtest.h>

#include <string>

#include "viewer/JsonReading.h"

namespace {

TEST(JsonReadingTest, KeepsTheMembersInTheFileOrder) {
  JsonValue value;
  ASSERT_TRUE(ReadJson(R"({"zeta": 1, "alpha": [true, false, null], "mid": {"b": -2.5e1, "a": "x\u00e9\ud83d\ude00"}})",
                       &value, nullptr));
  ASSERT_EQ(value.members.size(), 3u);
  EXPECT_EQ(value.members[0].name, "zeta");
  EXPECT_EQ(value.members[1].name, "alpha");
  EXPECT_EQ(value.members[2].name, "mid");
  EXPECT_EQ(value.Find("zeta")->number, 1);
  EXPECT_TRUE(value.Find("alpha")->items[0].boolean);
  EXPECT_EQ(value.Find("alpha")->items[2].kind, JsonValue::Kind::Null);
  const JsonValue* mid = value.Find("mid");
  EXPECT_EQ(mid->members[0].name, "b");
  EXPECT_EQ(mid->Find("b")->number, -25);
  EXPECT_EQ(mid->Find("a")->text, "x\xC3\xA9\xF0\x9F\x98\x80");
  EXPECT_EQ(value.Find("none"), nullptr);
}

TEST(JsonReadingTest, MalformedTextNamesItsLineAndColumn) {
  struct Case {
    const char* text;
    int line;
    int column;
  };
  const Case cases[] = {
      {"{\"a\": 1,\n \"b\" 2}", 2, 6},         // no colon
      {"{\"a\": [1, 2,]}", 1, 13},              // a trailing comma
      {"{\n\n  \"a\": tru}", 3, 8},             // an unknown word
      {"{\"a\": \"open", 1, 12},                // a string that does not end
      {"{\"a\": 01}", 1, 8},                    // a leading zero
      {"{\"a\": 1} x", 1, 10},                  // text after the value
      {"", 1, 1},                               // nothing
      {"{\"a\": \"\\ud800\"}", 1, 14},          // half a surrogate pair
      {"{\"a\": \"\\q\"}", 1, 9},               // an unknown escape
  };
  for (const Case& c : cases) {
    JsonValue value;
    JsonError error;
    EXPECT_FALSE(ReadJson(c.text, &value, &error)) << c.text;
    EXPECT_EQ(error.line, c.line) << c.text;
    EXPECT_EQ(error.column, c.column) << c.text << ": " << error.what;
    EXPECT_FALSE(error.what.empty());
  }
}

TEST(JsonReadingTest, DeepNestingIsRefusedNotFollowed) {
  const std::string deep(100000, '[');
  JsonValue value;
  JsonError error;
  EXPECT_FALSE(ReadJson(deep, &value, &error));
  EXPECT_EQ(error.what, "nested too deeply");
}

}  // namespace
