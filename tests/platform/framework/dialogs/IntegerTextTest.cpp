// Reading an integer from a control's text as the data exchange does: a table of texts and what each
// gives.
#include "platform/framework/dialogs/integer_text.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct IntegerTextCase {
  std::string text;
  bool isInteger;
  int value;  // checked only for integers
};

void PrintTo(const IntegerTextCase& c, std::ostream* out) { *out << '"' << c.text << '"'; }

class IntegerTextTest : public ::testing::TestWithParam<IntegerTextCase> {};

TEST_P(IntegerTextTest, ReadsAsTheExchangeDoes) {
  const IntegerTextCase& c = GetParam();
  const IntegerText result = ReadIntegerText(c.text);
  EXPECT_EQ(result.isInteger, c.isInteger) << '"' << c.text << '"';
  if (c.isInteger) {
    EXPECT_EQ(result.value, c.value) << '"' << c.text << '"';
  }
}

const IntegerTextCase kCases[] = {
    {"30", true, 30},
    {"1", true, 1},
    {"0", true, 0},
    {"00", true, 0},
    {"007", true, 7},
    {" 25 ", true, 25},
    {"\t25\t", true, 25},
    {"+5", true, 5},
    {"-5", true, -5},
    {"  -17  ", true, -17},
    {"2147483647", true, 2147483647},
    {"2147483648", true, 2147483647},
    {"99999999999999999999", true, 2147483647},
    {"-2147483648", true, -2147483647 - 1},
    {"-2147483649", true, -2147483647 - 1},
    {"-99999999999999999999", true, -2147483647 - 1},
    // Not integers: nothing converted, a zero not written as the digit 0, or something after the number.
    {"", false, 0},
    {"   ", false, 0},
    {"+0", false, 0},
    {"-0", false, 0},
    {"+", false, 0},
    {"-", false, 0},
    {"- 5", false, 0},
    {"25a", false, 0},
    {"a25", false, 0},
    {"0x10", false, 0},
    {"2 5", false, 0},
    {"5-", false, 0},
    {"\n5", false, 0},
    {"5\n", false, 0},
    {"１２", false, 0},  // full-width digits are not decimal digits
    // Only the first 31 characters are read.
    {std::string(29, ' ') + "25x", true, 25},
    {std::string(28, ' ') + "25x", false, 0},
    {std::string(30, '0') + "17", true, 1},
    {std::string(31, '0') + "17", true, 0},
    {std::string(31, ' ') + "5", false, 0},
};

INSTANTIATE_TEST_SUITE_P(Table, IntegerTextTest, ::testing::ValuesIn(kCases));

}  // namespace
