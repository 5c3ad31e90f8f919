// The sheet's grid guessed from pixels: transparent gutters and a uniform background between cells
// give the cells across and down; a picture without gutters, or whose runs do not divide it, one cell.
#include "viewer/SheetGuess.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr DWORD kAlpha = 0xFF000000u;

// A picture drawn from text rows: '.' background (transparent, or the corner's colour), any other
// letter a pixel of content of its own colour.
std::vector<DWORD> Picture(const std::vector<std::string>& rows, DWORD background) {
  std::vector<DWORD> pixels;
  for (const std::string& row : rows) {
    for (const char c : row) pixels.push_back(c == '.' ? background : kAlpha | static_cast<DWORD>(c) * 0x010101u);
  }
  return pixels;
}

TEST(SheetGuessTest, TheRunsOfContentBetweenGuttersGiveTheCells) {
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    DWORD background;
    DWORD alphaMask;
    LONG cellWidth, cellHeight;
  };
  const Case cases[] = {
      {"transparent gutters, 3 x 2 cells of 4 x 3",
       {".aa..bb..cc.", ".aa..bb..cc.", "............", ".dd..ee.....", ".dd..ee.....", "............"}, 0, kAlpha, 4,
       3},
      {"a uniform opaque background, no alpha",
       {".m.m.m", "......"}, 0x00FF00FFu, 0, 2, 2},
      {"one run across: one cell across", {".abcdef", ".......", ".abcdef", "......."}, 0, kAlpha, 7, 2},
      {"three runs in a width of 8 do not divide it", {".a.b.c..", ".a.b.c.."}, 0, kAlpha, 8, 2},
      {"nothing but background: one cell", {"....", "...."}, 0, kAlpha, 4, 2},
  };
  for (const Case& c : cases) {
    const std::vector<DWORD> pixels = Picture(c.rows, c.background);
    const auto width = static_cast<LONG>(c.rows.front().size());
    const SheetGrid grid =
        GuessSheetGrid(pixels.data(), width, static_cast<LONG>(c.rows.size()), width, c.alphaMask);
    EXPECT_EQ(grid.cellWidth, c.cellWidth) << c.what;
    EXPECT_EQ(grid.cellHeight, c.cellHeight) << c.what;
    EXPECT_EQ(grid.margin | grid.spacing, 0) << c.what;
  }
}

}  // namespace
