// The overlay's text on every background but black: white inside a one-pixel black outline, and on
// black exactly as before.
#include <gtest/gtest.h>

#include "tests/viewer/ViewerTestSupport.h"

namespace {

using namespace viewer_test;
using test_app::View;

class OverlayOutlineTest : public ViewerTest {};

// What an outlined overlay must be over a backdrop: the text's pixels white, their neighbours that are
// not text black, the rest the backdrop.
TEST_F(OverlayOutlineTest, OffBlackTheOverlayTextHasADarkOutlineAndOnBlackItIsAsBefore) {
  ASSERT_TRUE(StartActive());
  ASSERT_EQ(View()->RenderFrame(), 1);
  EXPECT_TRUE(SameFrame(BackSurface(), ExpectedFrame(OverlayTexts(OverlayValues{}))));
  struct Case {
    Background background;
    const char* viewLine;
    std::uint32_t (*backdrop)(int x, int y);
  };
  const Case cases[] = {
      {Background::Checker, "View        checker",
       [](int x, int y) { return (x / 8 + y / 8) % 2 == 0 ? 0xC0C0C0u : 0x808080u; }},
      {Background::Grey, "View        grey", [](int, int) { return 0x808080u; }},
      {Background::White, "View        white", [](int, int) { return 0xFFFFFFu; }},
  };
  for (const Case& c : cases) {
    while (View()->m_view.m_background != c.background) SendMessageA(View()->m_hWnd, WM_KEYDOWN, 'B', 1);
    ASSERT_EQ(View()->RenderFrame(), 1);
    const Pixels frame = BackSurface();
    // The same texts in the same pen on black: where the text is.
    std::vector<Text> texts = OverlayTexts(OverlayValues{});
    texts.push_back({0, 160, c.viewLine});
    const Pixels plain = ExpectedFrame(texts);
    const auto text = [&](int x, int y) {
      return x >= 0 && y >= 0 && x < 640 && y < 480 && (plain.At(x, y) & 0xFFFFFF) == 0xFFFFFF;
    };
    int wrong = 0;
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 640; ++x) {
        std::uint32_t expected = c.backdrop(x, y);
        if (text(x, y)) {
          expected = 0xFFFFFF;
        } else if (text(x - 1, y - 1) || text(x, y - 1) || text(x + 1, y - 1) || text(x - 1, y) || text(x + 1, y) ||
                   text(x - 1, y + 1) || text(x, y + 1) || text(x + 1, y + 1)) {
          expected = 0;
        }
        wrong += (frame.At(x, y) & 0xFFFFFF) != expected;
      }
    }
    EXPECT_EQ(wrong, 0) << static_cast<int>(c.background);
  }
}

}  // namespace
