// The set's names in the order of their numbers on the running program: the view's order at load, the
// N key on a loaded set (rows moved whole, the play list keeping its frames and the cursor its frame),
// the View line that says so, and the overlay's one hint for a set whose numbers order it otherwise.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "tests/viewer/ViewerTestSupport.h"

namespace {

using namespace viewer_test;

void Press(UINT key) { SendMessageA(View()->m_hWnd, WM_KEYDOWN, key, 1); }

constexpr char kHint[] = "'N' Key : Names in Numeric Order";

class NameOrderTest : public ViewerTest {
 protected:
  // walkN.bmp, N pixels wide, for each number.
  std::vector<std::string> WriteWalk(std::initializer_list<int> numbers) {
    std::vector<std::string> paths;
    for (const int n : numbers) {
      paths.push_back(m_folder.filePath(QString("walk%1.bmp").arg(n)).toStdString());
      WriteBmp(paths.back(), n, 4);
    }
    return paths;
  }

  std::vector<LONG> Widths() const {
    std::vector<LONG> widths;
    for (int i = 0; i < View()->m_fileCount; ++i) widths.push_back(View()->m_sprites[i].width);
    return widths;
  }

  std::vector<LONG> Entries() const {
    const PlayList& list = View()->m_playList;
    return {list.entries, list.entries + list.count};
  }

  QTemporaryDir m_folder;
};

TEST_F(NameOrderTest, TheViewsOrderSortsTheSetAtLoad) {
  ASSERT_TRUE(StartActive());
  const std::vector<std::string> names = WriteWalk({10, 2, 1, 3});
  LoadNames(names);
  EXPECT_EQ(Widths(), (std::vector<LONG>{1, 10, 2, 3}));
  View()->m_view.m_naturalOrder = 1;
  LoadNames(names);
  EXPECT_EQ(Widths(), (std::vector<LONG>{1, 2, 3, 10}));
  EXPECT_EQ(LoadedNames()[3], names[0]);
  for (int i = 0; i < View()->m_fileCount; ++i) EXPECT_EQ(View()->m_sprites[i].index, i);
}

// A hand-picked play list of walk10 and walk2, on walk10: after N the same two frames play, in the new
// order, still on walk10; every row keeps its own picture.
TEST_F(NameOrderTest, TheKeyReordersTheLoadedSetKeepingThePlayListsFramesAndTheCurrentOne) {
  ASSERT_TRUE(StartActive());
  LoadNames(WriteWalk({10, 2, 1, 3}));
  View()->m_playList.count = 2;
  View()->m_playList.entries[0] = 1;  // walk10
  View()->m_playList.entries[1] = 2;  // walk2
  ASSERT_EQ(View()->CurrentSprite().width, 10);

  Press('N');
  EXPECT_EQ(View()->m_view.m_naturalOrder, 1);
  EXPECT_EQ(Widths(), (std::vector<LONG>{1, 2, 3, 10}));
  EXPECT_EQ(Entries(), (std::vector<LONG>{1, 3}));
  EXPECT_EQ(View()->CurrentSprite().width, 10);
  for (int i = 0; i < View()->m_fileCount; ++i) {
    EXPECT_EQ(View()->m_sprites[i].index, i);
    EXPECT_EQ(View()->m_sprites[i].name, m_folder.filePath(QString("walk%1.bmp").arg(Widths()[i])).toStdString());
  }

  Press('N');
  EXPECT_EQ(View()->m_view.m_naturalOrder, 0);
  EXPECT_EQ(Widths(), (std::vector<LONG>{1, 10, 2, 3}));
  EXPECT_EQ(Entries(), (std::vector<LONG>{1, 2}));
  EXPECT_EQ(View()->CurrentSprite().width, 10);
  EXPECT_EQ(View()->m_animating, 0);
}

TEST_F(NameOrderTest, WithNothingLoadedTheKeyOnlyChangesTheOrderForTheNextSet) {
  ASSERT_TRUE(StartActive());
  Press('N');
  EXPECT_EQ(View()->m_view.m_naturalOrder, 1);
  EXPECT_EQ(View()->m_loaded, 0);
  EXPECT_EQ(View()->m_playList.count, 0);
  LoadNames(WriteWalk({10, 2}));
  EXPECT_EQ(Widths(), (std::vector<LONG>{2, 10}));
}

// The overlay of a loaded set whose files are gone (no sprite drawn), on its first row.
std::vector<Text> LoadedOverlay(const std::string& name, int count) {
  OverlayValues values;
  values.name = name;
  values.fileCount = count;
  values.spriteCount = count;
  values.loaded = true;
  return OverlayTexts(values);
}

TEST_F(NameOrderTest, TheOverlaySaysOnceHowToSwitchAndTheViewLineNamesTheOrder) {
  ASSERT_TRUE(StartActive());
  struct Step {
    const char* what;
    std::vector<std::string> names;  // loaded; empty: N pressed
    bool hint;
    bool viewLine;
  };
  const Step steps[] = {
      {"zero-padded numbers: both orders alike, no hint", {"/g/w01.bmp", "/g/w02.bmp", "/g/w10.bmp"}, false, false},
      {"numbers without padding: the hint", {"/g/w1.bmp", "/g/w10.bmp", "/g/w2.bmp"}, true, false},
      {"the same set again: said once only", {"/g/w1.bmp", "/g/w10.bmp", "/g/w2.bmp"}, false, false},
      {"N: the View line", {}, false, true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    if (step.names.empty()) {
      Press('N');
    } else {
      LoadNames(step.names);
    }
    ASSERT_EQ(View()->RenderFrame(), 1);
    std::vector<Text> texts = LoadedOverlay(LoadedNames().front(), static_cast<int>(LoadedNames().size()));
    if (step.hint) texts.push_back({0, 440, kHint});
    if (step.viewLine) texts.push_back({0, 160, "View        natural order"});
    EXPECT_TRUE(SameFrame(BackSurface(), ExpectedFrame(texts)));
  }
}

TEST_F(NameOrderTest, TheHintGoesWithTheKeyAndIsNotSaidInNaturalOrder) {
  ASSERT_TRUE(StartActive());
  LoadNames({"/g/w1.bmp", "/g/w10.bmp", "/g/w2.bmp"});
  EXPECT_EQ(View()->m_showOrderHint, 1);
  Press('N');
  EXPECT_EQ(View()->m_showOrderHint, 0);
  Press('N');
  EXPECT_EQ(View()->m_showOrderHint, 0);

  LoadNames({"/g/w1.bmp", "/g/w10.bmp", "/g/w2.bmp"});
  EXPECT_EQ(View()->m_showOrderHint, 0);
}

TEST_F(NameOrderTest, ASetOpenedInNaturalOrderIsNotToldToSwitch) {
  ASSERT_TRUE(StartActive());
  View()->m_view.m_naturalOrder = 1;
  LoadNames({"/g/w1.bmp", "/g/w10.bmp", "/g/w2.bmp"});
  EXPECT_EQ(View()->m_showOrderHint, 0);
  View()->m_view.m_naturalOrder = 0;
  LoadNames({"/g/w1.bmp", "/g/w10.bmp", "/g/w2.bmp"});
  EXPECT_EQ(View()->m_showOrderHint, 1);
}

}  // namespace
