// The reloads on their own, over a table of rows and a loader that records what it is given: saves
// reported in any order are put back in row order, one a frame, each one taking its picture from the
// workers as the view's loader does; a changed file of several rows has the whole set loaded again,
// once, and none of its rows.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/framework/windows/wnd.h"
#include "platform/gdi/decode_ahead.h"
#include "platform/gdi/gdi.h"
#include "tests/support/BmpBytes.h"
#include "viewer/FrameReloads.h"

namespace {

void WriteBmp(const std::string& path, int width) {
  bmp_bytes::Write(path, bmp_bytes::Make(width, 8, [](int x, int y) { return static_cast<std::uint32_t>(x + y + 1); }));
}

// Fewer workers than rows: a row that is not taken in turn would keep the next ones from decoding.
TEST(FrameReloadsTest, RowsDecodedAheadArePutBackOneAFrameInRowOrderWhateverOrderTheyWereSavedIn) {
  constexpr int kRows = 5;
  QTemporaryDir folder;
  SpriteEntry rows[kRows];
  for (int i = 0; i < kRows; ++i) {
    rows[i].index = i;
    rows[i].name = folder.filePath(QString("frame%1.bmp").arg(i)).toStdString();
    WriteBmp(rows[i].name, 8);
  }
  SetBitmapDecodeWorkers(2);
  CWnd owner;
  std::vector<LONG> loaded;
  const auto load = [&loaded](SpriteEntry& row) {
    loaded.push_back(row.index);
    if (HANDLE bitmap = LoadImageA(nullptr, row.name.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE)) {
      DeleteObject(static_cast<HGDIOBJ>(bitmap));
    }
  };
  CFrameReloads reloads(owner, load, [] { return DWORD{32}; });
  reloads.Follow(rows, kRows);
  for (int i = kRows - 1; i >= 0; --i) WriteBmp(rows[i].name, 16 + i);
  const LONG* changed = reloads.m_changedRows;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return std::all_of(changed, changed + kRows, [](LONG row) { return row == 1; }); }, 10000));

  reloads.Reload();  // handed to the workers: nothing put back yet
  EXPECT_TRUE(loaded.empty());
  std::size_t mostInOneFrame = 0;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        const std::size_t before = loaded.size();
        reloads.Reload();
        mostInOneFrame = std::max(mostInOneFrame, loaded.size() - before);
        return loaded.size() == kRows;
      },
      10000));
  EXPECT_EQ(loaded, (std::vector<LONG>{0, 1, 2, 3, 4}));
  EXPECT_EQ(mostInOneFrame, 1u);
  EXPECT_TRUE(reloads.m_reloadRows.empty());
  reloads.Stop();
  reloads.Stop();  // a second run does nothing
  SetBitmapDecodeWorkers(0);
}

TEST(FrameReloadsTest, AChangedFileOfSeveralRowsLoadsTheWholeSetOnceAndNoRowOfIt) {
  QTemporaryDir folder;
  const std::string frame = folder.filePath("frame.bmp").toStdString();
  const std::string animation = folder.filePath("walk.gif").toStdString();
  WriteBmp(frame, 8);
  WriteBmp(animation, 8);  // what is in it does not matter to the reloads
  SpriteEntry rows[3];
  rows[0].name = frame;
  for (int i = 1; i < 3; ++i) {
    rows[i].index = i;
    rows[i].name = animation;
    rows[i].source = FrameSource{FrameSourceKind::AnimationFrame, i - 1, {}};
  }
  CWnd owner;
  std::vector<LONG> loaded;
  int setLoads = 0;
  CFrameReloads reloads(
      owner, [&loaded](SpriteEntry& row) { loaded.push_back(row.index); }, [] { return DWORD{32}; },
      [&setLoads] { ++setLoads; });
  reloads.Follow(rows, 3);
  WriteBmp(animation, 12);
  ASSERT_TRUE(QTest::qWaitFor([&] { return reloads.m_changedRows[1] == 1 && reloads.m_changedRows[2] == 1; }, 10000));
  reloads.Reload();
  EXPECT_EQ(setLoads, 1);
  EXPECT_EQ(reloads.m_changedRows[1] + reloads.m_changedRows[2], 0);
  for (int frames = 0; frames < 5; ++frames) reloads.Reload();
  EXPECT_EQ(setLoads, 1);
  EXPECT_TRUE(loaded.empty());
  EXPECT_TRUE(reloads.m_reloadRows.empty());
  reloads.Stop();
}

}  // namespace
