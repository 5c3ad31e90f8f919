// Opening files of frames and reading them through the public calls: what is no file of frames is
// left to LoadImageA; the canvas and the frame count come from the headers before anything is
// decoded, a huge canvas and ten thousand frames included; the frame limit ends the reading; damaged
// files give a reason: an animated PNG whose chunks break the rules shows its default picture, a GIF
// whose picture data is damaged keeps the frames before, and so does a WebP cut short.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/gdi/animation_file.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/internal/gdi_testing.h"
#include "tests/platform/gdi/AnimationTestSupport.h"
#include "tests/platform/gdi/GdiTestSupport.h"
#include "tests/support/BmpBytes.h"

namespace {

using animation_test::ApngChunks;
using animation_test::ApngFrameLayout;
using animation_test::Chunks;
using animation_test::Frames;
using animation_test::GifPictureData;
using animation_test::Pattern;
using animation_test::PngFile;
using animation_test::ReadBytes;
using animation_test::ToolFolder;
using png_bytes::Bytes;

// A 16 x 12 picture that fills the canvas, then seven 4 x 3 frames, each one pixel further right
// and down. The last sits at (7, 7) and ends at column 10 and row 9, so each lies inside the
// canvas. The fault table below counts on these sizes and on there being exactly eight frames.
std::vector<ApngFrameLayout> EightFrames() {
  std::vector<ApngFrameLayout> frames = {{Pattern(16, 12, qRgb(250, 0, 0), 4, true)}};
  // The green part, 30 * i, tells the frames apart: frame index 3 has 90. The two ones at the end
  // are the APNG codes for clearing to transparent and for blending over.
  for (int i = 1; i < 8; ++i) frames.push_back({Pattern(4, 3, qRgb(0, 30 * i, 255), 0, true), i, i, 1, 1});
  return frames;
}

// The empty reason matters as much as the refusal: a file that is simply not animated sets `still`
// and says nothing, while a broken animated PNG sets `still` and gives a reason.
TEST(AnimationFileTest, WhatIsNoFileOfFramesIsLeftToLoadImageA) {
  const struct {
    const char* name;
    Bytes bytes;
  } cases[] = {
      {"a PNG without animation", animation_test::PngOf(Pattern(4, 4, qRgb(1, 2, 3)))},
      {"a BMP", bmp_bytes::Make(2, 2, [](int x, int y) { return qRgb(x * 100, y * 100, 7); })},
      {"bytes of no picture", Bytes{'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'}},
      {"nothing", Bytes{}},
  };
  for (const auto& c : cases) {
    const Frames frames = ReadBytes(c.bytes);
    EXPECT_FALSE(frames.opened) << c.name;
    EXPECT_EQ(frames.still, TRUE) << c.name;
    EXPECT_EQ(frames.openReason, "") << c.name;
  }
}

// Written to disk so that both path calls are covered: the dimensions call, which opens no
// animation for the caller, and the full reading, which must agree with it.
TEST(AnimationFileTest, AnimatedPngGivesItsCanvasFramesAndDurations) {
  const ToolFolder folder;
  ASSERT_TRUE(folder.Write(PngFile(ApngChunks(EightFrames())), "anim.png"));
  LONG width = 0;
  LONG height = 0;
  UINT count = 0;
  ASSERT_EQ(GetAnimationFileDimensions(folder.PathBytes("anim.png").c_str(), &width, &height, &count), TRUE);
  EXPECT_EQ(width, 16);
  EXPECT_EQ(height, 12);
  EXPECT_EQ(count, 8u);

  const Frames frames = animation_test::ReadFile(folder.PathBytes("anim.png"));
  ASSERT_TRUE(frames.opened) << frames.openReason;
  EXPECT_EQ(frames.info.defaultPicture, TRUE);
  ASSERT_EQ(frames.pictures.size(), 8u) << frames.readReason;
  // EightFrames sets no delay, so the 100 ms come from the layout's default.
  EXPECT_EQ(frames.milliseconds, std::vector<UINT>(8, 100));
  EXPECT_TRUE(frames.alpha[0]);
  EXPECT_EQ(frames.pictures[0], Pattern(16, 12, qRgb(250, 0, 0), 4, true).convertToFormat(
                                    QImage::Format_ARGB32_Premultiplied));
  // Each small frame blended over the default picture, and cleared again before the next.
  EXPECT_EQ(frames.pictures[3].pixel(3, 3), qRgb(0, 90, 255));
  // (2, 2) was covered by frame indexes 1 and 2, and (1, 2) by index 1 alone. Both are transparent
  // now because clearing removes the default picture beneath as well. (0, 5) lies left of every
  // small frame and so still shows the default picture.
  EXPECT_EQ(frames.pictures[3].pixel(2, 2), 0u);
  EXPECT_EQ(frames.pictures[3].pixel(1, 2), 0u);
  EXPECT_EQ(frames.pictures[3].pixel(0, 5), frames.pictures[0].pixel(0, 5));

  EXPECT_EQ(GetAnimationFileDimensions(folder.PathBytes("missing.png").c_str(), &width, &height, &count), FALSE);
}

// The limit of 3 stops the reading but not the count: `info.frames` still gives all eight frames
// the file holds.
TEST(AnimationFileTest, FrameLimitEndsTheReadingAndEveryFrameIsABitmapOfTheCanvas) {
  ANIMATIONINFO info;
  const Bytes file = PngFile(ApngChunks(EightFrames()));
  HANIMATION animation = OpenAnimationMemory(file.data(), file.size(), 3, &info, nullptr, nullptr);
  ASSERT_NE(animation, nullptr);
  EXPECT_EQ(info.frames, 8u);
  for (int i = 0; i < 3; ++i) {
    UINT milliseconds = 0;
    // Starts as "unset" so that the check below proves a successful read empties the string
    // instead of leaving it alone.
    std::string reason = "unset";
    HBITMAP bitmap = ReadAnimationFrame(animation, &milliseconds, &reason);
    ASSERT_NE(bitmap, nullptr) << reason;
    EXPECT_EQ(reason, "");
    BITMAP size;
    ASSERT_EQ(GetObjectA(bitmap, sizeof size, &size), static_cast<int>(sizeof size));
    EXPECT_EQ(size.bmWidth, 16);
    EXPECT_EQ(size.bmHeight, 12);
    // Each bitmap read belongs to the caller, which has to delete it; closing the animation does
    // not do so.
    EXPECT_TRUE(DeleteObject(bitmap));
  }
  std::string reason = "unset";
  // The fourth read meets the limit. Null with an empty reason means an ordinary end; null with a
  // reason means the reading failed. The duration pointer may be null.
  EXPECT_EQ(ReadAnimationFrame(animation, nullptr, &reason), nullptr);
  EXPECT_EQ(reason, "");
  CloseAnimationFile(animation);
}

// With `false`, the default picture stays in the file for plain PNG readers but is not counted,
// which leaves seven of the eight layouts. The first of those is replaced by an opaque blue
// picture of the whole canvas, so red at (0, 0) would show that the default picture was wrongly
// read as a frame, and no alpha may be reported.
TEST(AnimationFileTest, DefaultPictureBeforeTheFirstFrameControlIsNoFrame) {
  std::vector<ApngFrameLayout> layouts = EightFrames();
  layouts[1] = {Pattern(16, 12, qRgb(0, 0, 200)), 0, 0, 0, 0};
  const Frames frames = ReadBytes(PngFile(ApngChunks(layouts, false)));
  ASSERT_TRUE(frames.opened) << frames.openReason;
  EXPECT_EQ(frames.info.frames, 7u);
  ASSERT_EQ(frames.pictures.size(), 7u) << frames.readReason;
  EXPECT_EQ(frames.pictures[0].pixel(0, 0), qRgb(0, 0, 200));
  EXPECT_FALSE(frames.alpha[0]);
}

// A change to an animated PNG's chunks that breaks the format's rules.
struct ApngFault {
  const char* name;
  const char* reason;  // a part of what the refusal says
  // Works on the chunks before PngFile joins them into a file, so it deals with types and data
  // only.
  std::function<void(Chunks&)> apply;
};

// Finds the chunk of this type with the zero-based index `n`. The count goes down only on a
// matching type, because `&&` skips `n--` otherwise: "fcTL" with 2 passes over two frame controls
// and returns the third.
Chunks::iterator Nth(Chunks& chunks, const char* type, int n) {
  for (auto it = chunks.begin(); it != chunks.end(); ++it) {
    if (it->first == type && n-- == 0) return it;
  }
  // Marks the test as failed but still returns an iterator the caller can dereference, so the list
  // must not be empty.
  ADD_FAILURE() << "no such chunk";
  return chunks.begin();
}

// PNG stores its numbers with the high byte first. Overwrites four bytes in place, so `at + 3`
// must lie within the data.
void SetBigEndian(Bytes& data, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) data[at + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

TEST(AnimationFileTest, AnimatedPngThatBreaksTheRulesShowsItsDefaultPicture) {
  // Offsets are into the chunk data. A frame control holds its sequence number at 0, width at 4,
  // height at 8, left at 12, top at 16 and disposal at 24. Left 13 plus width 4 gives 17, one past
  // the canvas of 16. Top 0xFFFFFFF0 would be -16 if taken as signed and so slip under a plain
  // upper bound. Disposals run from 0 to 2, so 3 is unknown. Erasing "fdAT" 6 takes the data of
  // the eighth and last frame.
  const ApngFault faults[] = {
      {"a frame control's sequence number repeated", "sequence number",
       [](Chunks& c) { SetBigEndian(Nth(c, "fcTL", 2)->second, 0, 1); }},
      {"a frame data's sequence number skipped", "sequence number",
       [](Chunks& c) { SetBigEndian(Nth(c, "fdAT", 1)->second, 0, 9); }},
      {"a frame reaching past the canvas's right edge", "outside its canvas",
       [](Chunks& c) { SetBigEndian(Nth(c, "fcTL", 3)->second, 12, 13); }},
      {"a frame below the canvas", "outside its canvas",
       [](Chunks& c) { SetBigEndian(Nth(c, "fcTL", 3)->second, 16, 0xFFFFFFF0u); }},
      {"a frame of no width", "outside its canvas", [](Chunks& c) { SetBigEndian(Nth(c, "fcTL", 4)->second, 4, 0); }},
      {"a default picture as frame smaller than the canvas", "not the whole canvas",
       [](Chunks& c) { SetBigEndian(Nth(c, "fcTL", 0)->second, 4, 8); }},
      {"more frames announced than held", "announces 9 frames",
       [](Chunks& c) { SetBigEndian(Nth(c, "acTL", 0)->second, 0, 9); }},
      {"an unknown disposal", "unknown disposal", [](Chunks& c) { Nth(c, "fcTL", 2)->second[24] = 3; }},
      {"a frame control cut short", "wrong length", [](Chunks& c) { Nth(c, "fcTL", 2)->second.resize(20); }},
      {"a frame without data", "no data for frame", [](Chunks& c) { c.erase(Nth(c, "fdAT", 6)); }},
      {"frame data before any frame control after the picture", "frame data",
       [](Chunks& c) {
         // The iterators name places, not contents. After the swap `control` points at the frame
         // data and `data` at the frame control. Renumbering them 1 and 2 by place keeps the
         // sequence valid, so the refusal must come from the order of the chunks and not from
         // their numbers.
         const auto control = Nth(c, "fcTL", 1);
         const auto data = Nth(c, "fdAT", 0);
         std::swap(*control, *data);
         SetBigEndian(control->second, 0, 1);  // in order still
         SetBigEndian(data->second, 0, 2);
       }},
      {"an animation control after the picture", "animation control",
       [](Chunks& c) { c.insert(Nth(c, "fcTL", 1), *Nth(c, "acTL", 0)); }},
      {"no end chunk", "ends before", [](Chunks& c) { c.pop_back(); }},
  };
  for (const ApngFault& fault : faults) {
    // Built anew for each fault, so that no fault carries over into the next case.
    Chunks chunks = ApngChunks(EightFrames());
    fault.apply(chunks);
    const Bytes file = PngFile(chunks);
    const Frames frames = ReadBytes(file);
    EXPECT_FALSE(frames.opened) << fault.name;
    EXPECT_EQ(frames.still, TRUE) << fault.name;
    EXPECT_NE(frames.openReason.find(fault.reason), std::string::npos) << fault.name << ": " << frames.openReason;
  }

  // A damaged checksum, and what LoadImageA then shows: the default picture.
  const ToolFolder folder;
  Bytes file = PngFile(ApngChunks(EightFrames()));
  // The end chunk takes the last 12 bytes: length, type and checksum, with no data. The byte at
  // size - 13 is therefore the last one of the checksum before it, and one flipped bit is enough.
  file[file.size() - 13] ^= 1;  // the last fdAT's checksum
  ASSERT_TRUE(folder.Write(file, "damaged.png"));
  const Frames frames = animation_test::ReadFile(folder.PathBytes("damaged.png"));
  EXPECT_FALSE(frames.opened);
  EXPECT_EQ(frames.still, TRUE);
  EXPECT_EQ(frames.openReason, "the PNG has a damaged chunk");
  const QImage shown = gdi_test::LoadPicture(folder.PathBytes("damaged.png"));
  ASSERT_FALSE(shown.isNull());
  EXPECT_EQ(shown.size(), QSize(16, 12));
}

TEST(AnimationFileTest, AnimatedPngFrameThatCannotBeDecodedEndsTheReading) {
  Chunks chunks = ApngChunks(EightFrames());
  Bytes& data = Nth(chunks, "fdAT", 2)->second;
  // The first four bytes are the sequence number and stay, so the chunk order still holds and the
  // file opens. Only the compressed data is spoilt, which shows up when the frame is decoded.
  std::fill(data.begin() + 4, data.end(), 0xFF);
  const Frames frames = ReadBytes(PngFile(chunks));
  ASSERT_TRUE(frames.opened) << frames.openReason;
  EXPECT_EQ(frames.info.defaultPicture, TRUE);  // the caller shows the default picture instead
  // The first frame is the default picture and has no "fdAT", so "fdAT" 0 belongs to frame 2 and
  // "fdAT" 2 to frame 4. Three frames come before it.
  EXPECT_EQ(frames.pictures.size(), 3u);
  EXPECT_EQ(frames.readReason, "frame 4 of the animated PNG cannot be decoded");
}

TEST(AnimationFileTest, GifWithDamagedPictureDataKeepsTheFramesBefore) {
  ANIMATION_NEEDS_TOOLS("convert");
  const ToolFolder folder;
  ASSERT_TRUE(folder.Save(Pattern(16, 12, qRgb(255, 0, 0)), "a.png"));
  ASSERT_TRUE(folder.Save(Pattern(16, 12, qRgb(0, 0, 255), 3), "b.png"));
  ASSERT_TRUE(folder.Run("convert", {"-delay", "20", "a.png", "b.png", "a.png", "b.png", "anim.gif"}));
  const Bytes gif = folder.Read("anim.gif");
  ASSERT_FALSE(gif.empty());
  // Offset of the length byte of the third frame's first data block; the block's bytes start one
  // further on.
  const std::size_t third = GifPictureData(gif, 2);

  // The first damage overwrites just the bytes that the length byte covers, so the block structure
  // stays whole and all four frames can still be counted. The second keeps the length byte and
  // three bytes of data, and drops the fourth frame altogether.
  const struct {
    const char* name;
    std::function<void(Bytes&)> apply;
  } damages[] = {
      {"codes past the table", [third](Bytes& b) { std::fill_n(b.begin() + third + 1, b[third] , 0xFF); }},
      {"the file cut within the third frame", [third](Bytes& b) { b.resize(third + 4); }},
  };
  for (const auto& damage : damages) {
    Bytes damaged = gif;
    damage.apply(damaged);
    const Frames frames = ReadBytes(damaged);
    ASSERT_TRUE(frames.opened) << damage.name << ": " << frames.openReason;
    // Four frames when the size is unchanged, three after the cut: the frame that was cut into is
    // still counted, though it cannot be read.
    EXPECT_EQ(frames.info.frames, 3u + (damaged.size() == gif.size() ? 1u : 0u)) << damage.name;
    EXPECT_EQ(frames.pictures.size(), 2u) << damage.name;
    // `rfind` from position 0 asks whether the text starts with this; what follows the prefix is
    // left open.
    EXPECT_EQ(frames.readReason.rfind("frame 3 of the GIF cannot be read", 0), 0u) << damage.name << ": "
                                                                                    << frames.readReason;
    ASSERT_FALSE(frames.pictures.empty());
    EXPECT_EQ(frames.pictures[0].pixel(0, 0), qRgb(255, 0, 0)) << damage.name;
  }
}

TEST(AnimationFileTest, HugeCanvasIsAnnouncedButNotDecoded) {
  ANIMATION_NEEDS_TOOLS("convert");
  const ToolFolder folder;
  ASSERT_TRUE(folder.Save(Pattern(4, 4, qRgb(255, 0, 0)), "a.png"));
  ASSERT_TRUE(folder.Run("convert", {"a.png", "a.png", "anim.gif"}));
  Bytes gif = folder.Read("anim.gif");
  ASSERT_GT(gif.size(), 10u);
  // Bytes 6 to 9 of a GIF hold the canvas width and height, two bytes each. The frames themselves
  // stay 4 x 4.
  std::fill_n(gif.begin() + 6, 4, 0xFF);  // 65535 x 65535

  const long memoryBefore = platform::testing::LivePixelMemory();
  const Frames frames = ReadBytes(gif);
  ASSERT_TRUE(frames.opened) << frames.openReason;
  EXPECT_EQ(frames.info.width, 65535);
  EXPECT_EQ(frames.info.height, 65535);
  EXPECT_EQ(frames.info.frames, 2u);
  // The refusal comes at the first read and not at opening, so a caller can still learn the size.
  // A canvas like this would need about 17 GB at four bytes a pixel.
  EXPECT_TRUE(frames.pictures.empty());
  EXPECT_EQ(frames.readReason, "the canvas of 65535 x 65535 is larger than a picture may be");
  EXPECT_EQ(platform::testing::LivePixelMemory(), memoryBefore);
}

// The RIFF chunks of a WebP file after its header: four letters and the data.
using RiffChunks = std::vector<std::pair<std::string, Bytes>>;

// Expects a whole file: each chunk's stated length is used as it stands. The first 12 bytes are
// "RIFF", the size and "WEBP".
RiffChunks RiffChunksOf(const Bytes& webp) {
  RiffChunks chunks;
  for (std::size_t at = 12; at + 8 <= webp.size();) {
    // Low byte first. The top byte is widened before its shift, since a shift by 24 could overflow
    // an `int`.
    const std::size_t length = webp[at + 4] | (webp[at + 5] << 8) | (webp[at + 6] << 16) | (std::size_t{webp[at + 7]} << 24);
    chunks.emplace_back(std::string(webp.begin() + at, webp.begin() + at + 4),
                        Bytes(webp.begin() + at + 8, webp.begin() + at + 8 + length));
    // Chunks start at even offsets, so odd data is followed by a padding byte that its length
    // leaves out: 5 bytes of data move on by 8 + 5 + 1 = 14.
    at += 8 + length + (length & 1);
  }
  return chunks;
}

// The reverse of RiffChunksOf: puts back the header, the lengths and the padding, so chunks can be
// repeated or changed in between.
Bytes WebPFile(const RiffChunks& chunks) {
  Bytes out = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'E', 'B', 'P'};
  for (const auto& [type, data] : chunks) {
    out.insert(out.end(), type.begin(), type.end());
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(data.size() >> shift));
    out.insert(out.end(), data.begin(), data.end());
    if (data.size() & 1) out.push_back(0);
  }
  // The size can be filled in only now that all chunks are written. It leaves out the eight bytes
  // of "RIFF" and the size field itself.
  const std::size_t riff = out.size() - 8;
  for (int i = 0; i < 4; ++i) out[4 + i] = static_cast<std::uint8_t>(riff >> (8 * i));
  return out;
}

TEST(AnimationFileTest, WebPFramesAreCountedFromTheChunks) {
  ANIMATION_NEEDS_TOOLS("img2webp");
  const ToolFolder folder;
  ASSERT_TRUE(folder.Save(Pattern(16, 12, qRgb(255, 0, 0)), "a.png"));
  ASSERT_TRUE(folder.Save(Pattern(16, 12, qRgb(0, 0, 255), 3), "b.png"));
  ASSERT_TRUE(folder.Run("img2webp", {"-lossless", "-d", "70", "a.png", "b.png", "-o", "anim.webp"}));
  const Bytes webp = folder.Read("anim.webp");
  ASSERT_FALSE(webp.empty());

  // Ten thousand frames: the last frame again and again.
  RiffChunks chunks = RiffChunksOf(webp);
  ASSERT_EQ(chunks.back().first, "ANMF");
  // A copy, because growing the vector may move its elements and leave a reference dangling.
  const auto frame = chunks.back();
  while (chunks.size() < 10001) chunks.push_back(frame);
  // Reads no more than three frames, so the test checks the count over all chunks without decoding
  // thousands of pictures.
  const Frames many = ReadBytes(WebPFile(chunks), 3);
  ASSERT_TRUE(many.opened) << many.openReason;
  EXPECT_EQ(many.info.frames, chunks.size() - 2);  // all but the VP8X and ANIM chunks
  EXPECT_EQ(many.info.width, 16);
  EXPECT_EQ(many.pictures.size(), 3u);
  EXPECT_EQ(many.readReason, "");
}

// Where each frame's ANMF chunk ends in the file.
std::vector<std::size_t> FrameChunkEnds(const Bytes& webp) {
  std::vector<std::size_t> ends;
  std::size_t at = 12;
  // Adds up the same steps as RiffChunksOf, so an end includes the padding byte and is where the
  // next chunk would start.
  for (const auto& [type, data] : RiffChunksOf(webp)) {
    at += 8 + data.size() + (data.size() & 1);
    if (type == "ANMF") ends.push_back(at);
  }
  return ends;
}

// Cut within a frame or right after one, the file gives the whole frames before the cut, as the
// whole file composes them, and then says the next is cut short; cut before its first frame is
// whole, it is refused.
TEST(AnimationFileTest, WebPCutShortKeepsTheWholeFramesBeforeTheCut) {
  ANIMATION_NEEDS_TOOLS("img2webp");
  const ToolFolder folder;
  // Lossless and lossy frames, with transparency (lossy: an alpha chunk of its own) and without,
  // parts alike from frame to frame so that later frames cover only part of the canvas.
  ASSERT_TRUE(folder.Save(Pattern(16, 12, qRgb(255, 0, 0), 0, true), "a.png"));
  ASSERT_TRUE(folder.Save(Pattern(16, 12, qRgb(0, 0, 255), 3), "b.png"));
  ASSERT_TRUE(folder.Save(Pattern(16, 12, qRgb(0, 200, 40)), "c.png"));
  QImage d = Pattern(16, 12, qRgb(0, 200, 40));
  for (int y = 4; y < 8; ++y) {
    for (int x = 6; x < 10; ++x) d.setPixel(x, y, qRgb(250, 250, 0));
  }
  ASSERT_TRUE(folder.Save(d, "d.png"));
  ASSERT_TRUE(folder.Run("img2webp", {"-loop", "0", "-lossless", "-d", "40", "a.png", "-lossy", "-d", "50", "b.png",
                                      "-d", "60", "c.png", "-lossless", "-d", "70", "d.png", "-o", "anim.webp"}));
  const Bytes webp = folder.Read("anim.webp");
  const Frames whole = ReadBytes(webp);
  ASSERT_TRUE(whole.opened) << whole.openReason;
  ASSERT_EQ(whole.pictures.size(), 4u);
  const std::vector<std::size_t> ends = FrameChunkEnds(webp);
  ASSERT_EQ(ends.size(), 4u);
  // Nothing follows the last frame's chunk, so cutting even one byte off the file damages frame 4.
  ASSERT_EQ(ends.back(), webp.size());

  // 20 is the 12-byte file header plus the first chunk's 8-byte header, with none of its data.
  // `ends[1]` falls exactly between two frames, so frame 3 is missing entirely. `ends[2] + 9`
  // leaves frame 4 its chunk header and one byte.
  const struct {
    std::size_t cut;
    std::size_t wholeFrames;
  } cuts[] = {
      {20, 0},  // within the extended header
      {ends[0] - 1, 0},
      {(ends[0] + ends[1]) / 2, 1},
      {ends[1], 2},
      {ends[2] + 9, 3},
      {webp.size() - 1, 3},
  };
  for (const auto& c : cuts) {
    SCOPED_TRACE(c.cut);
    const Frames frames = ReadBytes(Bytes(webp.begin(), webp.begin() + static_cast<std::ptrdiff_t>(c.cut)));
    // Unlike a broken animated PNG, a cut WebP is not passed on as a still picture, not even when
    // it is refused.
    EXPECT_EQ(frames.still, FALSE);
    if (c.wholeFrames == 0) {
      EXPECT_FALSE(frames.opened);
      EXPECT_EQ(frames.openReason, "the WebP is not whole or its chunks are damaged");
      continue;
    }
    ASSERT_TRUE(frames.opened) << frames.openReason;
    EXPECT_EQ(frames.info.width, 16);
    EXPECT_EQ(frames.info.height, 12);
    // One more than the whole frames, at a clean cut between two frames as well: cut at `ends[1]`,
    // the file announces 3 although the uncut one has 4. The extra frame is the one whose reading
    // then fails.
    EXPECT_EQ(frames.info.frames, c.wholeFrames + 1);
    ASSERT_EQ(frames.pictures.size(), c.wholeFrames);
    for (std::size_t i = 0; i < c.wholeFrames; ++i) {
      // Compared with the uncut file's pictures and not with the sources, since lossy frames do
      // not give back the exact pixels.
      EXPECT_EQ(frames.pictures[i], whole.pictures[i]) << i;
      EXPECT_EQ(frames.alpha[i], whole.alpha[i]) << i;
    }
    EXPECT_EQ(frames.milliseconds,
              std::vector<UINT>(whole.milliseconds.begin(), whole.milliseconds.begin() + c.wholeFrames));
    EXPECT_EQ(frames.readReason,
              "frame " + std::to_string(c.wholeFrames + 1) + " of the WebP is cut short: the file ends before it");
  }
}

}  // namespace
