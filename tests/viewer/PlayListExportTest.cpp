// The export of the play list: the positions one round writes in each play order, the canvas each
// frame is composed on (centred, zoomed, colour key and alpha straight, backdrop flattened) over
// frames laid out in memory, and whole exports of loaded frames read back: frame files by Qt's PNG
// reader, a GIF's frames and delays by ImageMagick, an animated PNG by the platform's own reader.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "display/OffscreenSurface.h"
#include "display/SurfaceLoader.h"
#include "platform/gdi/animation_file.h"
#include "tests/support/BmpBytes.h"
#include "viewer/AtlasReading.h"
#include "viewer/PlayListExport.h"
#include "viewer/PlayListExportOnWorker.h"

namespace {

TEST(PlayListExportTest, OneRoundInEachPlayOrder) {
  struct Case {
    PlayMode mode;
    LONG count;
    std::vector<LONG> positions;
  };
  const Case cases[] = {
      {PlayMode::Forward, 3, {0, 1, 2}},
      {PlayMode::Backward, 3, {2, 1, 0}},
      {PlayMode::PingPong, 4, {0, 1, 2, 3, 2, 1}},  // neither end twice
      {PlayMode::PingPong, 2, {0, 1}},
      {PlayMode::PingPong, 1, {0}},
      {PlayMode::Forward, 0, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ExportedPositions(c.count, c.mode), c.positions) << static_cast<int>(c.mode) << " of " << c.count;
  }
}

// Each frame is written for the time it plays: its own duration (at most 10,000 ms), else the frame
// delay; a delay chosen for the set, for every frame.
TEST(PlayListExportTest, EachFrameIsWrittenForItsOwnDurationUntilADelayIsChosen) {
  CAnimationState state;
  state.InitAnimationState();
  state.m_frameDelay = 40;
  const LONG durations[] = {0, 250, 20000};
  for (LONG i = 0; i < 3; ++i) state.m_sprites[i].duration = durations[i];
  EXPECT_EQ(ExportedFrameMilliseconds(state, 0), 40u);
  EXPECT_EQ(ExportedFrameMilliseconds(state, 1), 250u);
  EXPECT_EQ(ExportedFrameMilliseconds(state, 2), 10000u);
  state.ChooseFrameDelay(70);
  for (LONG i = 0; i < 3; ++i) EXPECT_EQ(ExportedFrameMilliseconds(state, i), 70u) << i;
}

// A frame of 32-bit pixels in memory, XRGB (keyed on black) or premultiplied ARGB.
struct MemoryFrame {
  std::vector<DWORD> pixels;
  FrameImage image;
  MemoryFrame(LONG width, LONG height, bool alpha, std::vector<DWORD> values) : pixels(std::move(values)) {
    image.width = width;
    image.height = height;
    image.bits = reinterpret_cast<const BYTE*>(pixels.data());
    image.pitch = width * 4;
    image.alphaMask = alpha ? 0xFF000000u : 0;
    image.keyed = alpha ? 0 : 1;
    image.key = 0;
  }
};

using Rgba = std::array<int, 4>;

Rgba At(const std::vector<BYTE>& canvas, LONG width, LONG x, LONG y) {
  const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 4;
  return {canvas[at], canvas[at + 1], canvas[at + 2], canvas[at + 3]};
}

TEST(PlayListExportTest, CanvasShowsTheFrameAsAuthored) {
  const MemoryFrame keyed(2, 1, false, {0x00000000, 0x00FF8040});
  // Alpha 128 over black stores half the colour: it is written as authored again.
  const MemoryFrame translucent(1, 1, true, {0x80402010});
  const ExportBackdrop none;
  const ExportBackdrop white{1, RGB(255, 255, 255), 0, 0};
  const ExportBackdrop checker{1, RGB(0xC0, 0xC0, 0xC0), RGB(0x80, 0x80, 0x80), 2};
  struct Case {
    const char* what;
    const FrameImage* frame;
    LONG zoom;
    ExportBackdrop backdrop;
    LONG width, height;
    LONG x, y;
    Rgba expected;
  };
  const Case cases[] = {
      {"the colour key is transparent", &keyed.image, 1, none, 2, 1, 0, 0, {0, 0, 0, 0}},
      {"other colours opaque", &keyed.image, 1, none, 2, 1, 1, 0, {0xFF, 0x80, 0x40, 255}},
      {"premultiplied divided back", &translucent.image, 1, none, 1, 1, 0, 0, {0x80, 0x40, 0x20, 128}},
      {"a smaller frame centred", &keyed.image, 1, none, 4, 3, 2, 1, {0xFF, 0x80, 0x40, 255}},
      {"around it nothing", &keyed.image, 1, none, 4, 3, 3, 1, {0, 0, 0, 0}},
      {"zoomed by whole pixels", &keyed.image, 2, none, 4, 2, 3, 1, {0xFF, 0x80, 0x40, 255}},
      {"zoomed, the key too", &keyed.image, 2, none, 4, 2, 1, 1, {0, 0, 0, 0}},
      {"the key flattened on white", &keyed.image, 1, white, 2, 1, 0, 0, {255, 255, 255, 255}},
      {"alpha flattened on white", &translucent.image, 1, white, 1, 1, 0, 0, {0xBF, 0x9F, 0x8F, 255}},
      {"a checker's first square", nullptr, 1, checker, 4, 4, 1, 1, {0xC0, 0xC0, 0xC0, 255}},
      {"a checker's second square", nullptr, 1, checker, 4, 4, 2, 1, {0x80, 0x80, 0x80, 255}},
  };
  for (const Case& c : cases) {
    std::vector<BYTE> canvas;
    ComposeExportCanvas(c.frame, c.zoom, c.backdrop, c.width, c.height, canvas);
    ASSERT_EQ(canvas.size(), static_cast<std::size_t>(c.width * c.height * 4)) << c.what;
    EXPECT_EQ(At(canvas, c.width, c.x, c.y), c.expected) << c.what;
  }
}

TEST(PlayListExportTest, TheBudgetCountsWhatTheWriterKeeps) {
  const ExportCanvas canvas{10, 5};
  EXPECT_EQ(ExportBytesHeld(canvas, 2, 7, AEF_GIF), 2u * 4 * 20 * 10);
  EXPECT_EQ(ExportBytesHeld(canvas, 1, 7, AEF_WEBP), 8u * 4 * 10 * 5);
  EXPECT_EQ(ExportBytesHeld(canvas, 1, 7, AEF_SHEET), 8u * 4 * 10 * 5);
}

// Three frames loaded as the view loads them: a 4 x 2 BMP with its left column black (the key), a
// 2 x 2 BMP, and a 4 x 4 PNG with alpha; then played as the test sets the play list.
class LoadedExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_folder.isValid());
    ASSERT_EQ(DirectDrawCreate(nullptr, &m_directDraw, nullptr), DD_OK);
    bmp_bytes::Write(Path("a.bmp"), bmp_bytes::Make(4, 2, [](int x, int) { return x == 0 ? 0u : 0x102030u; }));
    bmp_bytes::Write(Path("b.bmp"), bmp_bytes::Make(2, 2, [](int, int) { return 0x405060u; }));
    QImage png(4, 4, QImage::Format_ARGB32);
    png.fill(qRgba(170, 85, 255, 192));  // whole over black as the surface stores it
    ASSERT_TRUE(png.save(QString::fromStdString(Path("c.png"))));
    const char* names[] = {"a.bmp", "b.bmp", "c.png"};
    for (LONG i = 0; i < 3; ++i) {
      SpriteEntry& row = m_state.m_sprites[i];
      row.index = i;
      row.name = Path(names[i]);
      row.surface = m_loader.LoadSurface(m_directDraw, row.name.c_str());
      ASSERT_NE(row.surface, nullptr) << names[i];
      row.width = m_loader.GetSurfaceWidth(row.surface);
      row.height = m_loader.GetSurfaceHeight(row.surface);
    }
    m_state.m_fileCount = 3;
    m_state.m_loaded = 1;
    m_state.m_frameDelay = 40;
  }
  void TearDown() override {
    m_state.ResetAnimationState();
    if (m_directDraw != nullptr) m_directDraw->Release();
  }
  std::string Path(const char* name) const { return QDir(m_folder.path()).filePath(name).toStdString(); }
  void Play(std::vector<LONG> rows) {
    m_state.m_playList.count = static_cast<LONG>(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) m_state.m_playList.entries[i] = rows[i];
  }
  BOOL Export(const char* name, UINT format, LONG zoom = 1, ExportBackdrop backdrop = {}) {
    PlayListExportOptions options;
    options.format = format;
    options.zoom = zoom;
    options.backdrop = backdrop;
    m_reason.clear();
    return ExportPlayList(m_state, options, Path(name).c_str(), &m_result, &m_reason);
  }
  QImage Written(int frame) const {
    char name[32];
    std::snprintf(name, sizeof name, "f_%03d.png", frame);
    return QImage(QString::fromStdString(Path(name))).convertToFormat(QImage::Format_ARGB32);
  }

  QTemporaryDir m_folder;
  LPDIRECTDRAW m_directDraw = nullptr;
  CSurfaceLoader m_loader;
  CAnimationState m_state;
  ANIMATIONEXPORTRESULT m_result;
  std::string m_reason;
};

TEST_F(LoadedExportTest, FrameFilesHoldTheEditedPlayListPingPongOnTheLargestCanvas) {
  Play({1, 0, 2});  // the frame edit dialog's order
  while (m_state.m_playOrder.Mode() != PlayMode::PingPong) m_state.m_playOrder.CycleMode();
  ASSERT_TRUE(Export("f.png", AEF_FRAMES)) << m_reason;
  EXPECT_EQ(m_result.frames, 4u);  // b a c a
  const QRgb expected[4][2] = {
      // At (1, 1), inside b (centred from 1, 1) and a (from 0, 1; its key column at 0); and at (0, 0).
      {qRgba(0x40, 0x50, 0x60, 255), 0},
      {qRgba(0x10, 0x20, 0x30, 255), 0},
      {qRgba(170, 85, 255, 192), qRgba(170, 85, 255, 192)},
      {qRgba(0x10, 0x20, 0x30, 255), 0},
  };
  for (int i = 0; i < 4; ++i) {
    const QImage frame = Written(i);
    ASSERT_EQ(frame.size(), QSize(4, 4)) << i;
    EXPECT_EQ(frame.pixel(1, 1), expected[i][0]) << i;
    EXPECT_EQ(frame.pixel(0, 0), expected[i][1]) << i;
  }
  EXPECT_EQ(Written(1).pixel(0, 1), 0u) << "the key column";
}

TEST_F(LoadedExportTest, ZoomAndBackgroundReachTheFile) {
  Play({0});
  ASSERT_TRUE(Export("f.png", AEF_FRAMES, 3, ExportBackdrop{1, RGB(255, 0, 255), 0, 0})) << m_reason;
  const QImage frame = Written(0);
  ASSERT_EQ(frame.size(), QSize(12, 6));
  EXPECT_EQ(frame.pixel(2, 5), qRgba(255, 0, 255, 255)) << "the key shows the background";
  EXPECT_EQ(frame.pixel(3, 0), qRgba(0x10, 0x20, 0x30, 255));
}

TEST_F(LoadedExportTest, AGifPlaysEveryFrameForTheDelay) {
  Play({0, 1, 2});
  while (m_state.m_playOrder.Mode() != PlayMode::Backward) m_state.m_playOrder.CycleMode();
  ASSERT_TRUE(Export("out.gif", AEF_GIF)) << m_reason;
  QProcess convert;
  convert.start("convert", {QString::fromStdString(Path("out.gif")), "-coalesce", "-format", "%T %w %h %[pixel:p{1,1}] %[fx:p{0,0}.a]\n", "info:"});
  ASSERT_TRUE(convert.waitForFinished(30000));
  // Backward: c, b, a; 40 ms is 4 hundredths; alpha 192 opaque in its own colour, around b and a nothing.
  EXPECT_EQ(QString::fromUtf8(convert.readAllStandardOutput()).toStdString(),
            "4 4 4 srgb(170,85,255) 1\n4 4 4 srgba(64,80,96,1) 0\n4 4 4 srgba(16,32,48,1) 0\n");
  EXPECT_EQ(m_result.frames, 3u);
}

TEST_F(LoadedExportTest, AnAnimatedPngReadsBackByThePlatform) {
  Play({0, 1, 2});
  while (m_state.m_playOrder.Mode() != PlayMode::PingPong) m_state.m_playOrder.CycleMode();
  ASSERT_TRUE(Export("out.png", AEF_APNG)) << m_reason;
  ANIMATIONINFO info;
  BOOL still = FALSE;
  std::string reason;
  HANIMATION file = OpenAnimationFile(Path("out.png").c_str(), 100, &info, &still, &reason);
  ASSERT_NE(file, nullptr) << reason;
  EXPECT_EQ(info.frames, 4u);
  EXPECT_EQ(info.width, 4);
  UINT milliseconds = 0;
  while (HBITMAP frame = ReadAnimationFrame(file, &milliseconds, &reason)) {
    EXPECT_EQ(milliseconds, 40u);
    DeleteObject(frame);
  }
  CloseAnimationFile(file);
}

TEST_F(LoadedExportTest, RefusesWhatItCannotWrite) {
  Play({});
  EXPECT_FALSE(Export("f.gif", AEF_GIF));
  EXPECT_NE(m_reason.find("nothing to export"), std::string::npos) << m_reason;
  Play({0});
  EXPECT_FALSE(Export("f.gif", AEF_GIF, 9));
  EXPECT_FALSE(m_reason.empty());
  EXPECT_FALSE(Export("no-such-folder/f.gif", AEF_GIF));
  EXPECT_FALSE(m_reason.empty());
}

// A sheet with its atlas, read back by the program's own atlas reading: every frame of the play list,
// in its order, each the frame files' picture cut out of the sheet, for the time it plays.
TEST_F(LoadedExportTest, ASheetIsReadBackByTheProgramsOwnAtlasReading) {
  Play({1, 0, 2});
  m_state.m_sprites[2].duration = 70;
  ASSERT_TRUE(Export("f.png", AEF_FRAMES)) << m_reason;
  ASSERT_TRUE(Export("s.json", AEF_SHEET)) << m_reason;
  QFile json(QString::fromStdString(Path("s.json")));
  ASSERT_TRUE(json.open(QIODevice::ReadOnly));
  const QByteArray text = json.readAll();
  AtlasDescription atlas;
  AtlasReadError error;
  ASSERT_TRUE(ReadAtlas(std::string_view(text.constData(), static_cast<std::size_t>(text.size())), Path("s.json"),
                        &atlas, &error))
      << error.what << " at " << error.line << ":" << error.column;
  const QImage sheet = QImage(QString::fromStdString(atlas.picture)).convertToFormat(QImage::Format_ARGB32);
  ASSERT_FALSE(sheet.isNull()) << atlas.picture;
  ASSERT_EQ(atlas.frames.size(), 3u);
  const LONG expectedMilliseconds[] = {m_state.FrameDelayOf(m_state.m_sprites[1]),
                                       m_state.FrameDelayOf(m_state.m_sprites[0]), 70};
  for (int i = 0; i < 3; ++i) {
    const AtlasFrame& frame = atlas.frames[static_cast<std::size_t>(i)];
    EXPECT_EQ(frame.milliseconds, expectedMilliseconds[i]) << i;
    ASSERT_FALSE(frame.rotated);
    EXPECT_EQ(QSize(frame.canvasWidth, frame.canvasHeight), QSize(4, 4)) << i;
    QImage restored(4, 4, QImage::Format_ARGB32);
    restored.fill(0);
    const QImage cut = sheet.copy(frame.packed.x, frame.packed.y, frame.packed.width, frame.packed.height);
    for (int y = 0; y < cut.height(); ++y) {
      for (int x = 0; x < cut.width(); ++x) restored.setPixel(frame.placeX + x, frame.placeY + y, cut.pixel(x, y));
    }
    EXPECT_EQ(restored, Written(i)) << i;
  }
}

// 100 frames of 4096 x 4096 (a 512 x 512 frame at zoom 8): a format that keeps every frame is refused
// by the budget before anything is written; a streamed one holds two canvases and is taken.
TEST_F(LoadedExportTest, AnExportBeyondTheBudgetIsRefusedBeforeItStarts) {
  bmp_bytes::Write(Path("large.bmp"), bmp_bytes::Make(512, 512, [](int x, int y) { return (x ^ y) & 1 ? 0x808080u : 0u; }));
  SpriteEntry& row = m_state.m_sprites[3];
  row.index = 3;
  row.name = Path("large.bmp");
  row.surface = m_loader.LoadSurface(m_directDraw, row.name.c_str());
  ASSERT_NE(row.surface, nullptr);
  row.width = row.height = 512;
  m_state.m_fileCount = 4;
  Play(std::vector<LONG>(100, 3));
  for (const UINT format : {AEF_WEBP, AEF_SHEET}) {
    EXPECT_FALSE(Export("big.webp", format, 8)) << format;
    EXPECT_NE(m_reason.find("too large to make at once"), std::string::npos) << m_reason;
    EXPECT_TRUE(QDir(QString::fromStdString(Path(""))).entryList({"big*"}, QDir::Files | QDir::Hidden).isEmpty());
  }
  PlayListExportOptions options;
  options.format = AEF_GIF;
  options.zoom = 8;
  PlayListExportPlan plan;
  std::string reason;
  const HANIMATIONEXPORT streamed = BeginPlayListExport(m_state, options, Path("big.gif").c_str(), &plan, &reason);
  EXPECT_NE(streamed, nullptr) << reason;
  CancelAnimationExport(streamed);
}

// Encoded on a worker, each single-file format holds exactly what the export on one thread writes,
// and the progress heard counts up to every frame.
TEST_F(LoadedExportTest, OnWorkerWritesWhatOneThreadWrites) {
  Play({0, 1, 2});
  while (m_state.m_playOrder.Mode() != PlayMode::PingPong) m_state.m_playOrder.CycleMode();
  const struct {
    UINT format;
    const char* alone;
    const char* onWorker;
  } cases[] = {{AEF_GIF, "a.gif", "w.gif"}, {AEF_WEBP, "a.webp", "w.webp"}, {AEF_APNG, "a.png", "w.png"}};
  for (const auto& c : cases) {
    ASSERT_TRUE(Export(c.alone, c.format, 2)) << m_reason;
    PlayListExportOptions options;
    options.format = c.format;
    options.zoom = 2;
    UINT heard = 0;
    ASSERT_TRUE(ExportPlayListOnWorker(m_state, options, Path(c.onWorker).c_str(), &m_result, &m_reason,
                                       [&heard](UINT written, UINT total) {
                                         EXPECT_GE(written, heard);
                                         EXPECT_EQ(total, 4u);
                                         heard = written;
                                         return true;
                                       }))
        << m_reason;
    EXPECT_EQ(m_result.frames, 4u) << c.onWorker;
    EXPECT_EQ(heard, 4u) << c.onWorker;
    QFile alone(QString::fromStdString(Path(c.alone)));
    QFile onWorker(QString::fromStdString(Path(c.onWorker)));
    ASSERT_TRUE(alone.open(QIODevice::ReadOnly) && onWorker.open(QIODevice::ReadOnly)) << c.onWorker;
    EXPECT_EQ(alone.readAll(), onWorker.readAll()) << c.onWorker;
  }
}

// A cancel from the first frame to after the last is encoded leaves nothing and says nothing; a
// name the writer refuses is said.
TEST_F(LoadedExportTest, OnWorkerACancelLeavesNothingAndARefusalIsSaid) {
  Play({0, 1, 2});
  PlayListExportOptions options;
  options.format = AEF_GIF;
  for (const UINT cancelAt : {0u, 1u, 3u}) {
    const std::string path = Path("c.gif");
    m_reason = "not cleared";
    EXPECT_FALSE(ExportPlayListOnWorker(m_state, options, path.c_str(), &m_result, &m_reason,
                                        [cancelAt](UINT written, UINT) { return written < cancelAt; }))
        << cancelAt;
    EXPECT_TRUE(m_reason.empty()) << cancelAt << ": " << m_reason;
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(path))) << cancelAt;
  }
  EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::Files).size(), 3);
  EXPECT_FALSE(ExportPlayListOnWorker(m_state, options, Path("no-such-folder/f.gif").c_str(), &m_result, &m_reason,
                                      [](UINT, UINT) { return true; }));
  EXPECT_FALSE(m_reason.empty());
}

}  // namespace
