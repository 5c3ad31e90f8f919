// Frames written out and read back by other programs: GIF and WebP files coalesced by ImageMagick,
// animated PNG files decoded by ffmpeg (and their default picture by ImageMagick, as any PNG reader
// shows it), WebP frames counted and timed by webpmux, sheets and frame files by ImageMagick. Every
// lossless format gives back every frame exactly, alpha included; a GIF gives back every frame of at
// most 256 colours exactly, alpha cut at 128. Each case runs over a table of small sets: frames of one
// pixel, mixed content with translucent pixels, and wholly transparent frames, one after the other.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <array>
#include <cmath>

#include "tests/platform/gdi/ExportTestSupport.h"

namespace {

using animation_test::ToolFolder;
using export_test::Cut;
using export_test::ExpectSameFrames;
using export_test::Export;
using export_test::Frame;
using export_test::Output;
using export_test::Outcome;

// One row of the table the parameterised tests run over. The frames must not be empty, because the
// fixture takes the canvas size from the first one, and they must share that size. The name
// becomes part of the test's name.
struct FrameSet {
  const char* name;
  std::vector<Frame> frames;
};

// Five frames of 16 x 12, each changing the one before in another way: pixels appear, vanish, all
// vanish at once, come back, and a single one vanishes. Delays are multiples of 10 ms and 20 ms at
// least, so that a GIF can hold them unchanged; a new set has to keep to that too.
std::vector<Frame> Mixed() {
  Frame a(16, 12, 100);
  a.Fill(2, 2, 6, 5, 220, 30, 30, 255);
  a.Fill(9, 1, 3, 3, 30, 200, 90, 192);  // translucent, in its own colour
  a.Set(0, 11, 10, 20, 250, 100);        // under 128: transparent in a GIF
  Frame b = a;
  b.milliseconds = 40;
  // The clearing goes before the blue block: both cover columns 5 to 7 of row 6, and the other
  // order would punch a hole in the blue.
  b.Fill(2, 2, 6, 5, 0, 0, 0, 0);  // turns transparent
  b.Fill(5, 6, 7, 4, 20, 40, 240, 255);
  // Left wholly transparent, so everything b showed has to go and d has to be drawn again from
  // nothing.
  Frame c(16, 12, 250);
  Frame d = b;
  d.milliseconds = 70;
  // A lone pixel in the far corner, which the last frame, b again, has to turn transparent.
  d.Set(15, 0, 255, 255, 0, 255);
  return {a, b, c, d, b};
}

// The smallest canvas there is: red, nothing, the same red again, then translucent green. Frame 1
// keeps its zeroed pixel, and frames 2 and 3 keep the default 100 ms.
std::vector<Frame> OnePixel() {
  std::vector<Frame> frames(4, Frame(1, 1));
  frames[0].Set(0, 0, 255, 0, 0, 255);
  frames[2].Set(0, 0, 255, 0, 0, 255);
  frames[3].Set(0, 0, 0, 255, 0, 192);
  frames[0].milliseconds = 20;
  frames[1].milliseconds = 30;
  return frames;
}

// Frames 0 and 1 are identical and wholly transparent, so an export that merged or dropped empty
// frames would come back with too few. Frame 2 shows a block and frame 3 must remove it again.
std::vector<Frame> Transparent() {
  std::vector<Frame> frames(4, Frame(8, 8));
  frames[2].Fill(2, 2, 4, 4, 90, 90, 200, 255);
  return frames;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in FrameSet's namespace.
// Without it a failure would print the struct's raw bytes.
void PrintTo(const FrameSet& set, std::ostream* out) { *out << set.name; }

std::vector<FrameSet> Sets() { return {{"Mixed", Mixed()}, {"OnePixel", OnePixel()}, {"Transparent", Transparent()}}; }

// What a GIF is expected to give back. In Mixed the pixel of alpha 100 becomes transparent and the
// block of alpha 192 opaque.
std::vector<Frame> AsGif(const std::vector<Frame>& frames) {
  std::vector<Frame> gif;
  for (const Frame& frame : frames) gif.push_back(frame.AsGif());
  return gif;
}

// The durations as text, to be compared with what the tools print: divisor 1 for milliseconds, 10
// for a GIF's hundredths. The division drops any remainder, so 250 gives "25" but 33 would give
// "3" without complaint.
QStringList Durations(const std::vector<Frame>& frames, unsigned divisor) {
  QStringList durations;
  for (const Frame& frame : frames) durations << QString::number(frame.milliseconds / divisor);
  return durations;
}

// Only the format is set here; Export fills in width and height from the first frame.
ANIMATIONEXPORTOPTIONS Format(UINT format) {
  ANIMATIONEXPORTOPTIONS options;
  options.format = format;
  return options;
}

// GoogleTest makes a new fixture object for each test and parameter, so each has its own
// ToolFolder and the tests can use the same file names.
class ExportToolsTest : public ::testing::TestWithParam<FrameSet> {
 protected:
  const std::vector<Frame>& Frames() const { return GetParam().frames; }
  int Width() const { return Frames().front().width; }
  int Height() const { return Frames().front().height; }
  // The file's frames coalesced by ImageMagick, as raw RGBA.
  std::vector<Frame> Coalesced(const char* name) const {
    // A GIF may store only the changed rectangle of a frame; coalescing makes each one a full
    // canvas. Without it Cut would slice the stream at wrong places, since raw RGBA carries no
    // sizes.
    return Cut(Output(m_folder, "convert", {name, "-coalesce", "-depth", "8", "rgba:-"}), Width(), Height());
  }
  std::string Path(const char* name) const { return m_folder.PathBytes(name); }

  ToolFolder m_folder;
};

TEST_P(ExportToolsTest, GifGivesBackEveryFrameAndDelay) {
  ANIMATION_NEEDS_TOOLS("convert", "identify");
  const Outcome outcome = Export(Path("anim.gif"), Format(AEF_GIF), Frames());
  ASSERT_TRUE(outcome.finished) << outcome.reason;
  EXPECT_EQ(outcome.result.frames, Frames().size());
  // Holds only because the delays in the sets are whole hundredths and not below 2.
  EXPECT_EQ(outcome.result.timingChanged, FALSE);
  ExpectSameFrames(Coalesced("anim.gif"), AsGif(Frames()));
  // The format prints each frame's delay followed by a space, so the empty piece after the last
  // one is skipped. Mixed reads 10 4 25 7 4.
  EXPECT_EQ(QString::fromUtf8(Output(m_folder, "identify", {"-format", "%T ", "anim.gif"})).split(' ', Qt::SkipEmptyParts),
            Durations(Frames(), 10));
  // An iteration count of 0 means the animation loops for ever.
  EXPECT_TRUE(Output(m_folder, "identify", {"-verbose", "anim.gif[0]"}).contains("Iterations: 0"));
}

// A WebP file's frames as the format composes them, from what webpmux says of each (place, duration,
// disposal, blending) and its picture decoded by ImageMagick; the durations beside them.
std::vector<Frame> ComposedWebP(const ToolFolder& folder, const char* name, int width, int height,
                                QStringList& durations) {
  const QString info = QString::fromUtf8(Output(folder, "webpmux", {"-info", name}));
  EXPECT_TRUE(info.contains("Loop Count : 0")) << info.toStdString();
  std::vector<Frame> frames;
  // Starts wholly transparent and is carried from frame to frame, since a frame's rectangle may
  // cover only part of it.
  Frame canvas(width, height);
  QStringList before;  // the frame before's columns
  for (const QString& line : info.split('\n')) {
    const QStringList sides = line.split(':');
    // Only the lines of the frame table have a positive number before the colon. Headings and
    // lines such as the loop count turn into 0 and are skipped below.
    const int number = sides.value(0).trimmed().toInt();
    if (sides.size() != 2 || number <= 0) continue;
    // width height alpha x y duration dispose blend size compression
    const QStringList columns = sides[1].split(' ', Qt::SkipEmptyParts);
    // Disposal belongs to the moment after a frame was shown, so it is applied only when the next
    // one comes, after the canvas was already saved. For the first frame the list is empty and
    // value(6) gives an empty string.
    if (before.value(6) == "background") {
      canvas.Fill(before[3].toInt(), before[4].toInt(), before[0].toInt(), before[1].toInt(), 0, 0, 0, 0);
    }
    const QString piece = QStringLiteral("piece-%1.webp").arg(number);
    // Called for the file it writes; the output is dropped, but Output still fails the test when
    // the tool does.
    Output(folder, "webpmux", {"-get", "frame", QString::number(number), name, "-o", piece});
    const std::vector<Frame> pixels =
        Cut(Output(folder, "convert", {piece, "-depth", "8", "rgba:-"}), columns[0].toInt(), columns[1].toInt());
    // An unreadable piece ends the reading early, and the caller then sees too few frames.
    if (pixels.size() != 1) return frames;
    for (int y = 0; y < pixels[0].height; ++y) {
      for (int x = 0; x < pixels[0].width; ++x) {
        const std::uint8_t* p = pixels[0].At(x, y);
        if (columns[7] == "yes" && p[3] == 0) continue;  // over what was there
        // With blending on, a pixel of alpha 0 leaves the canvas and one of 255 replaces it, so
        // copying is enough. Anything between would need real mixing, which this function doesn't
        // do; frames with such pixels are expected to be written with blending off.
        EXPECT_TRUE(columns[7] == "no" || p[3] == 255) << "a blend of translucent pixels";
        canvas.Set(columns[3].toInt() + x, columns[4].toInt() + y, p[0], p[1], p[2], p[3]);
      }
    }
    frames.push_back(canvas);
    durations << columns[5];
    before = columns;
  }
  return frames;
}

TEST_P(ExportToolsTest, WebPGivesBackEveryFrameAndDuration) {
  ANIMATION_NEEDS_TOOLS("convert", "webpmux");
  const Outcome outcome = Export(Path("anim.webp"), Format(AEF_WEBP), Frames());
  ASSERT_TRUE(outcome.finished) << outcome.reason;
  QStringList durations;
  // Fills durations as it reads, so it has to run before they are compared.
  ExpectSameFrames(ComposedWebP(m_folder, "anim.webp", Width(), Height(), durations), Frames());
  EXPECT_EQ(durations, Durations(Frames(), 1));
}

TEST_P(ExportToolsTest, LossyWebPKeepsFramesDurationsAndAlpha) {
  ANIMATION_NEEDS_TOOLS("convert", "webpmux");
  ANIMATIONEXPORTOPTIONS options = Format(AEF_WEBP);
  options.webpQuality = 90;
  const Outcome outcome = Export(Path("anim.webp"), options, Frames());
  ASSERT_TRUE(outcome.finished) << outcome.reason;
  QStringList durations;
  const std::vector<Frame> read = ComposedWebP(m_folder, "anim.webp", Width(), Height(), durations);
  ASSERT_EQ(read.size(), Frames().size());
  EXPECT_EQ(durations, Durations(Frames(), 1));
  // Makes sure the quality setting took effect; a lossless file would pass the alpha check below
  // without proving anything.
  EXPECT_TRUE(QString::fromUtf8(Output(m_folder, "webpmux", {"-info", "anim.webp"})).contains("lossy"));
  for (std::size_t i = 0; i < read.size(); ++i) {
    // Every fourth byte from 3 on is an alpha: byte 7 is the alpha of pixel 1. Colours are left
    // out, as lossy coding may change them.
    for (std::size_t at = 3; at < read[i].rgba.size(); at += 4) {
      ASSERT_EQ(read[i].rgba[at], Frames()[i].rgba[at]) << "frame " << i << ", pixel " << at / 4;
    }
  }
}

TEST_P(ExportToolsTest, AnimatedPngGivesBackEveryFrameAndDelay) {
  ANIMATION_NEEDS_TOOLS("ffmpeg", "ffprobe", "convert");
  const Outcome outcome = Export(Path("anim.png"), Format(AEF_APNG), Frames());
  ASSERT_TRUE(outcome.finished) << outcome.reason;
  // Passthrough hands over each decoded frame once; a constant frame rate would repeat or drop
  // frames to even out the unequal delays.
  ExpectSameFrames(Cut(Output(m_folder, "ffmpeg",
                              {"-v", "error", "-i", "anim.png", "-fps_mode", "passthrough", "-f", "rawvideo",
                               "-pix_fmt", "rgba", "-"}),
                       Width(), Height()),
                   Frames());
  QStringList durations;
  for (const QByteArray& line : Output(m_folder, "ffprobe",
                                       {"-v", "error", "-select_streams", "v:0", "-show_entries",
                                        "frame=pkt_duration_time", "-of", "csv=p=0", "anim.png"})
                                    .split('\n')) {
    // ffprobe gives seconds, such as 0.070000. The product with 1000 may miss the whole number by
    // a hair, so it is rounded, not cut.
    if (!line.isEmpty()) durations << QString::number(std::lround(line.toDouble() * 1000));
  }
  EXPECT_EQ(durations, Durations(Frames(), 1));
  // A reader without animation shows the first frame.
  ExpectSameFrames(Cut(Output(m_folder, "convert", {"anim.png", "-depth", "8", "rgba:-"}), Width(), Height()),
                   {Frames().front()});
}

TEST_P(ExportToolsTest, FrameFilesGiveBackEveryFrame) {
  ANIMATION_NEEDS_TOOLS("convert");
  const Outcome outcome = Export(Path("walk.png"), Format(AEF_FRAMES), Frames());
  ASSERT_TRUE(outcome.finished) << outcome.reason;
  EXPECT_EQ(outcome.result.files, Frames().size());
  std::vector<Frame> read;
  for (std::size_t i = 0; i < Frames().size(); ++i) {
    // Numbers start at 0 and are padded to three digits: walk_000.png, walk_001.png.
    const QString name = QStringLiteral("walk_%1.png").arg(i, 3, 10, QChar('0'));
    const std::vector<Frame> one = Cut(Output(m_folder, "convert", {name, "-depth", "8", "rgba:-"}), Width(), Height());
    // A file that doesn't decode to one full canvas is left out, which the count in
    // ExpectSameFrames then shows.
    if (one.size() == 1) read.push_back(one.front());
  }
  ExpectSameFrames(read, Frames());
}

// The sheet cut up again by the atlas gives back every frame, trimmed or not.
class SheetToolsTest : public ExportToolsTest {
 protected:
  // Returns void because the ASSERT macros leave the function with a plain return.
  void ExpectSheet(bool trim, UINT columns) {
    ANIMATIONEXPORTOPTIONS options = Format(AEF_SHEET);
    options.sheetTrim = trim ? TRUE : FALSE;
    options.sheetColumns = columns;
    // The tag's last frame is included in it: 0 to 4 for the five frames of Mixed.
    options.frameTags = {{"all", 0, static_cast<UINT>(Frames().size() - 1), "pingpong"}};
    const Outcome outcome = Export(Path("sheet.json"), options, Frames());
    ASSERT_TRUE(outcome.finished) << outcome.reason;
    EXPECT_EQ(outcome.result.files, 2u);
    QFile file(QString::fromStdString(Path("sheet.json")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject atlas = QJsonDocument::fromJson(file.readAll()).object();
    const QJsonObject meta = atlas["meta"].toObject();
    EXPECT_EQ(meta["image"].toString(), "sheet.png");
    EXPECT_EQ(meta["scale"].toString(), "1");
    EXPECT_EQ(meta["frameTags"].toArray().at(0).toObject()["direction"].toString(), "pingpong");
    const int sheetWidth = meta["size"].toObject()["w"].toInt();
    const int sheetHeight = meta["size"].toObject()["h"].toInt();
    const std::vector<Frame> sheet =
        Cut(Output(m_folder, "convert", {"sheet.png", "-depth", "8", "rgba:-"}), sheetWidth, sheetHeight);
    ASSERT_EQ(sheet.size(), 1u);
    const QJsonArray entries = atlas["frames"].toArray();
    // Fatal, because the loop below uses the entry's index to look into Frames().
    ASSERT_EQ(entries.size(), qsizetype(Frames().size()));
    std::vector<Frame> read;
    for (qsizetype i = 0; i < entries.size(); ++i) {
      const QJsonObject entry = entries[i].toObject();
      const QJsonObject place = entry["frame"].toObject();
      const QJsonObject source = entry["spriteSourceSize"].toObject();
      // The default is true so that a missing key fails as well.
      EXPECT_EQ(entry["rotated"].toBool(true), false);
      EXPECT_EQ(entry["duration"].toInt(), int(Frames()[std::size_t(i)].milliseconds));
      EXPECT_EQ(entry["sourceSize"].toObject()["w"].toInt(), Width());
      EXPECT_EQ(entry["sourceSize"].toObject()["h"].toInt(), Height());
      // The flag has to agree with the rectangle: set exactly when the stored piece is smaller
      // than the canvas in either direction.
      EXPECT_EQ(entry["trimmed"].toBool(),
                place["w"].toInt() != Width() || place["h"].toInt() != Height());
      if (!trim) {
        EXPECT_FALSE(entry["trimmed"].toBool());
      }
      if (columns > 0 && !trim) {
        EXPECT_EQ(place["x"].toInt(), int(i % columns) * Width());
      }
      // Begins transparent, so whatever trimming cut away reads back as transparent; had a visible
      // pixel been cut off, the comparison at the end would find it.
      Frame frame(Width(), Height(), 0);
      for (int y = 0; y < place["h"].toInt(); ++y) {
        for (int x = 0; x < place["w"].toInt(); ++x) {
          const std::uint8_t* p = sheet[0].At(place["x"].toInt() + x, place["y"].toInt() + y);
          frame.Set(source["x"].toInt() + x, source["y"].toInt() + y, p[0], p[1], p[2], p[3]);
        }
      }
      read.push_back(frame);
    }
    ExpectSameFrames(read, Frames());
  }
};

TEST_P(SheetToolsTest, WholeFramesInChosenColumns) { ExpectSheet(false, 0); }
TEST_P(SheetToolsTest, TrimmedFramesInChosenColumns) { ExpectSheet(true, 0); }
TEST_P(SheetToolsTest, TrimmedFramesInTwoColumns) { ExpectSheet(true, 2); }

// A GIF's delays: hundredths of a second, rounded to the nearest, and 2 at least.
TEST(GifExportTest, DelaysAreRoundedToHundredthsAndTheExportSaysSo) {
  ANIMATION_NEEDS_TOOLS("identify");
  const ToolFolder folder;
  std::vector<Frame> frames;
  // 33 becomes 3, 5 rounds to 1 and is raised to 2, 16 rounds to 2, 100 stays 10, and 1004 becomes
  // 100. Four of the five change, which is the count in the notice, and 33 is the first of them.
  for (const UINT milliseconds : {33u, 5u, 16u, 100u, 1004u}) {
    frames.emplace_back(4, 4, milliseconds);
    // The cast wraps 1004 to 236, so the five frames still have five different colours.
    frames.back().Fill(0, 0, 4, 4, std::uint8_t(milliseconds), 0, 0, 255);
  }
  const Outcome outcome = Export(folder.PathBytes("anim.gif"), Format(AEF_GIF), frames);
  ASSERT_TRUE(outcome.finished) << outcome.reason;
  EXPECT_EQ(outcome.result.timingChanged, TRUE);
  EXPECT_EQ(outcome.result.notice,
            "a GIF counts time in hundredths of a second, 2 at least: 4 frames changed duration (33 ms is written as "
            "30 ms)");
  EXPECT_EQ(QString::fromUtf8(Output(folder, "identify", {"-format", "%T ", "anim.gif"})), "3 2 2 10 100 ");
}

// 256 colours in a frame are written exactly, also where leaving the unchanged pixels transparent
// would take a 257th entry.
TEST(GifExportTest, AFrameOf256ColoursIsWrittenExactly) {
  ANIMATION_NEEDS_TOOLS("convert");
  const ToolFolder folder;
  // 272 pixels, so all 256 values of k occur and the first 16 come twice.
  std::vector<Frame> frames(2, Frame(16, 17));
  // The red channel alone tells the 256 colours apart; the green one wraps.
  const auto colour = [](int k) { return std::array<std::uint8_t, 3>{std::uint8_t(k), std::uint8_t(k * 3), 200}; };
  for (int i = 0; i < 16 * 17; ++i) {
    const auto a = colour(i % 256);
    frames[0].Set(i % 16, i / 16, a[0], a[1], a[2], 255);
    const int k = i % 256;
    // Pixel 0 keeps its colour from frame 0 and is the only unchanged one. Pixels 1 and 257 change
    // to that same colour, so it needs its entry even if pixel 0 is left transparent. With k = 0
    // from pixel 256 and k = 2 to 255 that makes 256 colours, and a transparent entry would be the
    // 257th.
    const auto b = i == 0 || k == 1 ? colour(0) : std::array<std::uint8_t, 3>{std::uint8_t(k), std::uint8_t(255 - k), 77};
    frames[1].Set(i % 16, i / 16, b[0], b[1], b[2], 255);
  }
  const Outcome outcome = Export(folder.PathBytes("anim.gif"), Format(AEF_GIF), frames);
  ASSERT_TRUE(outcome.finished) << outcome.reason;
  ExpectSameFrames(Cut(Output(folder, "convert", {"anim.gif", "-coalesce", "-depth", "8", "rgba:-"}), 16, 17), frames);
}

// The mean difference of the colour channels of the opaque pixels, the alpha required to be the same.
double MeanError(const Frame& read, const Frame& written) {
  double error = 0;
  int opaque = 0;
  for (int y = 0; y < written.height; ++y) {
    for (int x = 0; x < written.width; ++x) {
      const std::uint8_t* p = read.At(x, y);
      const std::uint8_t* q = written.At(x, y);
      // Not fatal, as ASSERT can't be used in a function that returns a value.
      EXPECT_EQ(p[3], q[3]) << "at " << x << ", " << y;
      if (q[3] == 0) continue;
      ++opaque;
      for (int c = 0; c < 3; ++c) error += std::abs(int(p[c]) - int(q[c]));
    }
  }
  // The mean over three channels of each opaque pixel: one pixel off by 3 in red alone gives 1.
  // The written frame needs at least one opaque pixel, or this divides zero by zero.
  return error / (3.0 * opaque);
}

// More than 256 colours go through the quantiser: the alpha stays exact, and the colours come as
// close as in ImageMagick's own GIF of the same frames.
TEST(GifExportTest, AFrameOfManyColoursIsQuantisedAsCloselyAsImageMagickDoes) {
  ANIMATION_NEEDS_TOOLS("convert");
  const ToolFolder folder;
  std::vector<Frame> frames(2, Frame(64, 64));
  // Raw RGBA has no header, so the size and depth have to stand before the files they apply to.
  QStringList sources = {"-size", "64x64", "-depth", "8"};
  for (int f = 0; f < 2; ++f) {
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 64; ++x) {
        // No channel wraps, so the gradients are smooth. Red follows x and green follows y, so the
        // 4060 opaque pixels all differ in colour; the 36 with x + y below 8 are transparent. The
        // second frame's green is shifted by 27.
        frames[f].Set(x, y, std::uint8_t(x * 4), std::uint8_t((y + f * 9) * 3), std::uint8_t((x + y) * 2),
                      x + y < 8 ? 0 : 255);
      }
    }
    const QString name = QStringLiteral("frame-%1.rgba").arg(f);
    ASSERT_TRUE(folder.Write(frames[f].rgba, name));
    sources << "rgba:" + name;
  }
  ASSERT_TRUE(folder.Run("convert", sources << "theirs.gif"));
  const Outcome outcome = Export(folder.PathBytes("ours.gif"), Format(AEF_GIF), frames);
  ASSERT_TRUE(outcome.finished) << outcome.reason;
  const std::vector<Frame> ours =
      Cut(Output(folder, "convert", {"ours.gif", "-coalesce", "-depth", "8", "rgba:-"}), 64, 64);
  const std::vector<Frame> theirs =
      Cut(Output(folder, "convert", {"theirs.gif", "-coalesce", "-depth", "8", "rgba:-"}), 64, 64);
  ASSERT_EQ(ours.size(), 2u);
  ASSERT_EQ(theirs.size(), 2u);
  for (int f = 0; f < 2; ++f) {
    const double error = MeanError(ours[std::size_t(f)], frames[std::size_t(f)]);
    const double imageMagicks = MeanError(theirs[std::size_t(f)], frames[std::size_t(f)]);
    // The bound is measured on the spot, not a fixed number, so it moves with the ImageMagick
    // installed.
    EXPECT_LE(error, imageMagicks) << "frame " << f;
  }
}

// GoogleTest accepts only letters, digits and underscores in these names, and they must be unique,
// so a set's name has to follow that.
const auto kSetName = [](const ::testing::TestParamInfo<FrameSet>& info) { return std::string(info.param.name); };
INSTANTIATE_TEST_SUITE_P(Sets, ExportToolsTest, ::testing::ValuesIn(Sets()), kSetName);
// A derived fixture doesn't take over its base's TEST_P cases or their instantiation, so the sheet
// tests need this line of their own to run.
INSTANTIATE_TEST_SUITE_P(Sets, SheetToolsTest, ::testing::ValuesIn(Sets()), kSetName);

}  // namespace
