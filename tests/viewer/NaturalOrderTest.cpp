// The order by the numbers in names: runs of digits by value, other bytes unsigned, ties byte-wise so
// that every two names have one order; and whether a byte-ordered set would come otherwise by number.
#include "viewer/NaturalOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

TEST(NaturalOrderTest, NumbersCompareByValueAndEverythingElseByteByByte) {
  struct Case {
    const char* before;
    const char* after;
  };
  const Case cases[] = {
      {"walk2.png", "walk10.png"},
      {"walk_9.png", "walk_10.png"},
      {"walk07.png", "walk7.png"},      // equal by value: byte-wise, '0' before '7'
      {"walk007.png", "walk07.png"},    // the same
      {"walk07.png", "walk8.png"},      // zero padding does not count
      {"a", "ab"},                      // a name that begins another first
      {"a9", "a9x"},
      {"A.bmp", "a.bmp"},               // case as bytes
      {"walk.png", "walk0.png"},        // a byte before a digit as '.' is before '0'
      {"walk9.png", "walk_1.png"},      // a digit before a higher byte, whatever its value
      {"x/2/f.png", "x/10/a.png"},      // numbers in folders count too
      {"f99999999999999999999.png", "f100000000000000000000.png"},  // beyond any integer type
      {"z.png", "\xea\xb0\x80.png"},    // high bytes last
      {"frame1-2", "frame1-10"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.before) + " < " + c.after);
    EXPECT_TRUE(NaturallyBefore(c.before, c.after));
    EXPECT_FALSE(NaturallyBefore(c.after, c.before));
    EXPECT_FALSE(NaturallyBefore(c.before, c.before));
  }
}

// A sort needs a strict total order: a mix of padded, unpadded, cased and dotted names sorts to one
// sequence from every starting order, and each adjacent pair is strictly ordered.
TEST(NaturalOrderTest, SortsToOneOrderFromAnyStart) {
  std::vector<std::string> names = {"w10", "w2", "w02", "w_1", "w", "w.1", "W3", "w2a", "w2.", "w0", "w00", "w1"};
  std::sort(names.begin(), names.end());
  std::vector<std::string> first;
  do {
    std::vector<std::string> sorted = names;
    std::stable_sort(sorted.begin(), sorted.end(), NaturallyBefore);
    if (first.empty()) first = sorted;
    ASSERT_EQ(sorted, first);
  } while (std::next_permutation(names.begin(), names.begin() + 6));
  for (std::size_t i = 1; i < first.size(); ++i) EXPECT_TRUE(NaturallyBefore(first[i - 1], first[i])) << first[i];
  EXPECT_EQ(first, (std::vector<std::string>{"W3", "w", "w.1", "w0", "w00", "w1", "w02", "w2", "w2.", "w2a", "w10",
                                             "w_1"}));
}

TEST(NaturalOrderTest, OnlyUnpaddedNumbersOrderASetOtherwiseThanItsBytes) {
  struct Case {
    std::vector<std::string> byteOrdered;
    bool otherwise;
  };
  const Case cases[] = {
      {{"walk1.png", "walk10.png", "walk2.png"}, true},
      {{"walk01.png", "walk02.png", "walk10.png"}, false},
      {{"a.png", "b.png", "c.png"}, false},
      {{"walk9.png"}, false},
      {{}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(NumbersOrderOtherwise(c.byteOrdered), c.otherwise) << c.byteOrdered.size();
}

}  // namespace
