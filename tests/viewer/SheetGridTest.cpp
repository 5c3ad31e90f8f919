// The sheet's grid alone: the cells of a picture, row by row, with margin and spacing; a picture that
// is no whole number of cells refused with its sizes named; the cell size read from "WxH".
#include "viewer/SheetGrid.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(SheetGridTest, CellsGoRowByRowWithinTheMarginAndApartByTheSpacing) {
  struct Case {
    SheetGrid grid;
    LONG width, height;
    // Right and bottom are exclusive: an 8 wide cell from 0 ends at 8, where the next one starts
    // when there is no spacing.
    std::vector<RECT> cells;
  };
  // The margin counts on both sides, the spacing only between cells: with margin 1 and spacing 2,
  // two cells of 4 fill 1 + 4 + 2 + 4 + 1 = 12 across, and one fills 1 + 4 + 1 = 6 down.
  const Case cases[] = {
      {{8, 6}, 16, 6, {{0, 0, 8, 6}, {8, 0, 16, 6}}},
      {{8, 6}, 8, 12, {{0, 0, 8, 6}, {0, 6, 8, 12}}},
      {{4, 4, 1, 2}, 12, 6, {{1, 1, 5, 5}, {7, 1, 11, 5}}},
      {{4, 4, 0, 1}, 9, 9, {{0, 0, 4, 4}, {5, 0, 9, 4}, {0, 5, 4, 9}, {5, 5, 9, 9}}},
      {{5, 5}, 5, 5, {{0, 0, 5, 5}}},
  };
  for (const Case& c : cases) {
    std::string refusal;
    const std::vector<RECT> cells = SheetCells(c.grid, c.width, c.height, &refusal);
    EXPECT_EQ(refusal, "") << c.width << "x" << c.height;
    // Stops here on a mismatch, since the loop below indexes the expected cells by the returned
    // count.
    ASSERT_EQ(cells.size(), c.cells.size()) << c.width << "x" << c.height;
    for (std::size_t i = 0; i < cells.size(); ++i) {
      EXPECT_EQ(cells[i].left, c.cells[i].left) << i;
      EXPECT_EQ(cells[i].top, c.cells[i].top) << i;
      EXPECT_EQ(cells[i].right, c.cells[i].right) << i;
      EXPECT_EQ(cells[i].bottom, c.cells[i].bottom) << i;
    }
  }
}

TEST(SheetGridTest, APictureThatIsNoWholeNumberOfCellsIsRefusedNamingTheSizes) {
  struct Case {
    SheetGrid grid;
    LONG width, height;
  };
  // One direction that does not fit is enough: 12x7 holds two cells across, but down 1 + 4 + 1 = 6
  // leaves a row over.
  const Case cases[] = {
      {{8, 6}, 17, 6}, {{8, 6}, 16, 7}, {{8, 6}, 4, 6},  // a part cell, or none
      {{4, 4, 1, 2}, 12, 7}, {{4, 4, 1, 0}, 8, 6},       // the margin or spacing does not fit
      {{8, 6, 0, 0}, 0, 0},
  };
  for (const Case& c : cases) {
    std::string refusal;
    EXPECT_TRUE(SheetCells(c.grid, c.width, c.height, &refusal).empty()) << c.width << "x" << c.height;
    const std::string sizes = "그림 " + std::to_string(c.width) + "x" + std::to_string(c.height) + "은(는) " +
                              std::to_string(c.grid.cellWidth) + "x" + std::to_string(c.grid.cellHeight) + " 칸(여백 " +
                              std::to_string(c.grid.margin) + ", 간격 " + std::to_string(c.grid.spacing) + ")";
    // Searching backwards from position 0 matches only at the start, so the wording after the
    // sizes stays free.
    EXPECT_EQ(refusal.rfind(sizes, 0), 0u) << refusal;
  }
}

TEST(SheetGridTest, TheCellSizeIsReadAsWidthTimesHeight) {
  struct Case {
    const char* text;
    bool read;
    LONG width, height;
  };
  const Case cases[] = {{"32x24", true, 32, 24}, {"1X1", true, 1, 1},   {"32", false, 0, 0},  {"x8", false, 0, 0},
                        {"8x", false, 0, 0},     {"0x8", false, 0, 0},  {"8x0", false, 0, 0}, {" 8x8", false, 0, 0},
                        {"8x8x8", false, 0, 0},  {"9999999x1", false, 0, 0}};
  for (const Case& c : cases) {
    // Fresh zeros for each case: a refused text must not leave a half-read side behind, such as
    // the 8 of "8x".
    LONG width = 0;
    LONG height = 0;
    EXPECT_EQ(ReadCellSize(c.text, &width, &height), c.read) << c.text;
    EXPECT_EQ(width, c.width) << c.text;
    EXPECT_EQ(height, c.height) << c.text;
  }
}

}  // namespace
