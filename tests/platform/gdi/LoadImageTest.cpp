// LoadImageA: BMP files and the program's bitmap resources, and everything that must give null.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/gdi/bitmap_resources.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/internal/gdi_testing.h"
#include "platform/gdi/internal/rgb565.h"
#include "tests/platform/gdi/GdiTestSupport.h"
#include "tests/support/BmpBytes.h"

namespace {

using gdi_test::LoadBitmapFile;
using gdi_test::ReadBitmap;

// A 3 x 2 picture whose pixels all differ, so that order of rows, columns and channels shows.
std::uint32_t Picture(int x, int y) { return 0x102030u * (1 + x + 3 * y) + (x == 0 ? 0x800000u : 0u); }

// A null bitmap or a wrong size ends this helper before any pixel is read. The mask drops the
// alpha byte, which Picture leaves at zero and ReadBitmap sets to 0xFF.
void ExpectPicture(HBITMAP bitmap) {
  ASSERT_NE(bitmap, nullptr);
  const QImage pixels = ReadBitmap(bitmap);
  ASSERT_EQ(pixels.size(), QSize(3, 2));
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) EXPECT_EQ(pixels.pixel(x, y) & 0xFFFFFFu, Picture(x, y)) << x << "," << y;
  }
}

class LoadImageTest : public ::testing::Test {
 protected:
  std::string Path(const char* name) const { return QDir(m_dir.path()).filePath(name).toStdString(); }
  std::string Write(const char* name, const std::vector<std::uint8_t>& bytes) const {
    bmp_bytes::Write(Path(name), bytes);
    return Path(name);
  }

  QTemporaryDir m_dir;
  // Taken when the fixture is built, which gtest does anew for each test, so the tests that
  // compare against it at their end count just their own leaks.
  const int m_handlesBefore = platform::testing::LiveGdiHandles();
};

// At 24 bits a row of 3 pixels is 9 bytes padded to 12, at 32 bits it is 12 with no padding, so a
// wrong row length shows in one depth or the other. The height reported stays 2 even when the
// file's rows run top-down.
TEST_F(LoadImageTest, LoadsBmpFilesUprightWhicheverWayTheRowsRun) {
  struct Variant {
    const char* name;
    int bits;
    bool topDown;
  };
  for (const Variant& v : {Variant{"bottom-up 24", 24, false}, Variant{"top-down 24", 24, true},
                           Variant{"bottom-up 32", 32, false}, Variant{"top-down 32", 32, true}}) {
    SCOPED_TRACE(v.name);
    HBITMAP bitmap = LoadBitmapFile(Write("picture.bmp", bmp_bytes::Make(3, 2, Picture, v.bits, v.topDown)));
    ExpectPicture(bitmap);
    BITMAP info;
    ASSERT_EQ(GetObjectA(bitmap, sizeof info, &info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.bmWidth, 3);
    EXPECT_EQ(info.bmHeight, 2);
    EXPECT_TRUE(DeleteObject(bitmap));
  }
  EXPECT_EQ(platform::testing::LiveGdiHandles(), m_handlesBefore);
}

TEST_F(LoadImageTest, GivesNullForAnythingButAWholeBitmap) {
  const std::vector<std::uint8_t> good = bmp_bytes::Make(3, 2, Picture);
  std::vector<std::uint8_t> random(600);
  // A fixed seed gives the same bytes on every run. The two letters set below make the signature
  // right, so the refusal has to come from what follows it.
  std::mt19937 generator(7);
  for (auto& byte : random) byte = static_cast<std::uint8_t>(generator());
  random[0] = 'B';
  random[1] = 'M';
  QImage picture(3, 2, QImage::Format_RGB32);
  picture.fill(Qt::red);
  // Whole pictures that Qt can read, under a .bmp name: the loader must go by the content and
  // accept no other format.
  ASSERT_TRUE(picture.save(QString::fromStdString(Path("png.bmp")), "PNG"));
  ASSERT_TRUE(picture.save(QString::fromStdString(Path("jpeg.bmp")), "JPEG"));

  ASSERT_EQ(mkfifo(Path("pipe.bmp").c_str(), 0600), 0);  // opening it would wait for a writer

  // The good file appears here without its last byte, and again cut to 54 bytes, which is the
  // 14-byte file header and the 40-byte info header with no pixels. The folder itself is asked for
  // as well.
  const std::string files[] = {
      Write("empty.bmp", {}),
      Write("short.bmp", std::vector<std::uint8_t>(good.begin(), good.end() - 1)),
      Write("headers-only.bmp", std::vector<std::uint8_t>(good.begin(), good.begin() + 54)),
      Write("random.bmp", random),
      Path("png.bmp"),
      Path("jpeg.bmp"),
      Path("missing.bmp"),
      m_dir.path().toStdString(),
      Path("pipe.bmp"),
  };
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    EXPECT_EQ(LoadBitmapFile(file), nullptr);
  }
  EXPECT_EQ(platform::testing::LiveGdiHandles(), m_handlesBefore);
}

// An 8-bit file of 5 x 2 pixels whose palette has 3 colours: indexes 0, 1, 2 and 7 (past the palette).
std::vector<std::uint8_t> PaletteFile() {
  // The pixels start at 66, after the two headers and three 4-byte colours. A row of 5 indexes is
  // padded to 8 bytes, so the file has 82 bytes in all.
  constexpr std::size_t kOffset = 14 + 40 + 3 * 4;
  std::vector<std::uint8_t> out(kOffset + 2 * 8, 0);
  out[0] = 'B';
  out[1] = 'M';
  bmp_bytes::PutLE(out, 2, static_cast<std::uint32_t>(out.size()), 4);
  bmp_bytes::PutLE(out, 10, kOffset, 4);
  bmp_bytes::PutLE(out, 14, 40, 4);
  bmp_bytes::PutLE(out, 18, 5, 4);
  // A positive height means the rows are stored from the bottom up.
  bmp_bytes::PutLE(out, 22, 2, 4);
  bmp_bytes::PutLE(out, 26, 1, 2);
  bmp_bytes::PutLE(out, 28, 8, 2);
  // Zero here would mean a full palette of 256 colours, which would run on past the pixels'
  // offset.
  bmp_bytes::PutLE(out, 46, 3, 4);  // colours used
  const std::uint32_t palette[] = {0x102030, 0xA0B0C0, 0xFFFFFF};
  // Stored low byte first, 0x102030 becomes 30 20 10 00, the blue, green, red order a BMP palette
  // has.
  for (int i = 0; i < 3; ++i) bmp_bytes::PutLE(out, 54 + 4 * i, palette[i], 4);
  const std::uint8_t rows[2][5] = {{0, 1, 2, 7, 1}, {2, 2, 0, 1, 7}};  // bottom row first
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 5; ++x) out[kOffset + y * 8 + x] = rows[y][x];
  }
  return out;
}

// A palette picture is held as indexes until something draws into it; reading it, stretching it into a
// 32- or 16-bit memory, and drawing into it (pixels, a stretch, text) all see the colours a 32-bit
// picture would have.
TEST_F(LoadImageTest, APalettePictureReadsAndDrawsAsA32BitOne) {
  const std::string file = Write("palette.bmp", PaletteFile());
  HBITMAP bitmap = LoadBitmapFile(file);
  ASSERT_NE(bitmap, nullptr);
  // Qt's own BMP reader gives the colours to compare with, so the loader is not checked against
  // itself.
  const QImage expected = QImage(QString::fromStdString(file), "bmp").convertToFormat(QImage::Format_RGB32);
  const QImage read = ReadBitmap(bitmap);
  ASSERT_EQ(read.size(), QSize(5, 2));
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 5; ++x) EXPECT_EQ(read.pixel(x, y) & 0xFFFFFFu, expected.pixel(x, y) & 0xFFFFFFu) << x;
  }
  // The top row is the second one stored, {2, 2, 0, 1, 7}, so its last pixel has index 7. Black is
  // checked on its own here, not through Qt's answer.
  EXPECT_EQ(read.pixel(4, 0) & 0xFFFFFFu, 0u);  // an index past the palette is black
  BITMAP info;
  ASSERT_EQ(GetObjectA(bitmap, sizeof info, &info), static_cast<int>(sizeof info));
  // The bitmap describes itself as the 32-bit picture it stands for: 5 pixels of 4 bytes make 20
  // bytes a row, where rows of indexes would take 8.
  EXPECT_EQ(info.bmBitsPixel, 32);
  EXPECT_EQ(info.bmWidthBytes, 20);

  for (int bits : {32, 16}) {
    gdi_test::SurfaceBuffer target(5, 2, bits);
    HDC from = CreateCompatibleDC(nullptr);
    SelectObject(from, bitmap);
    ASSERT_TRUE(StretchBlt(target.dc(), 0, 0, 5, 2, from, 0, 0, 5, 2, SRCCOPY));
    // Row 1 is the bottom row, {0, 1, 2, 7, 1}, which has all three colours and the index past the
    // palette.
    for (int x = 0; x < 5; ++x) {
      const COLORREF c = GetPixel(target.dc(), x, 1);
      const QRgb want = expected.pixel(x, 1);
      const QRgb got = qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
      if (bits == 32) {
        EXPECT_EQ(got & 0xFFFFFFu, want & 0xFFFFFFu) << x;
      } else {
        // 16-bit memory loses the low bits of each channel. Packing both sides compares the bits
        // that are kept, however GetPixel fills in the others.
        EXPECT_EQ(platform::PackRgb565(got), platform::PackRgb565(want)) << x;
      }
    }
    // The same bitmap is selected again in the next round and once more below, and Windows allows
    // a bitmap in one device context at a time.
    DeleteDC(from);
  }

  // Drawing into it: text first (the overlay's font, drawn from its glyph cache straight into the pixels,
  // 4 bytes each), then a pixel.
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, bitmap);
  HFONT font = CreateFontA(16, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                           NONANTIALIASED_QUALITY, VARIABLE_PITCH | FF_DONTCARE, "\xEA\xB5\xB4\xEB\xA6\xBC\xEC\xB2\xB4");
  ASSERT_NE(font, nullptr);
  SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(255, 0, 0));
  // With the top of a 16-row cell at -6, its rows 6 and 7 fall on the picture's two rows, where
  // the upright strokes of the letters cross them.
  EXPECT_TRUE(TextOutA(dc, 0, -6, "MMMM", 4));
  int inked = 0;
  for (int y = 0; y < 2; ++y) {
    // Pure red is neither in the palette nor black, so a red pixel can come from the text alone.
    for (int x = 0; x < 5; ++x) inked += GetPixel(dc, x, y) == RGB(255, 0, 0) ? 1 : 0;
  }
  EXPECT_GT(inked, 0);
  // This colour is not in the palette either, so it reads back exactly only if the picture now
  // holds full colours and no longer indexes.
  EXPECT_EQ(SetPixel(dc, 4, 1, RGB(1, 2, 3)), RGB(1, 2, 3));
  EXPECT_EQ(GetPixel(dc, 4, 1), RGB(1, 2, 3));
  // The device context goes first, so that neither the font nor the bitmap is still selected when
  // it is deleted.
  DeleteDC(dc);
  DeleteObject(font);
  DeleteObject(bitmap);
}

TEST_F(LoadImageTest, RefusesWhatItDoesNotSupport) {
  // The file itself is a good bitmap, so each null below comes from the one thing that call asks
  // for differently: the type, a flag, a negative width or no name.
  const std::string file = Write("picture.bmp", bmp_bytes::Make(3, 2, Picture));
  constexpr UINT kImageIcon = 1;
  constexpr UINT kLoadTransparent = 0x20;
  EXPECT_EQ(LoadImageA(nullptr, file.c_str(), kImageIcon, 0, 0, LR_LOADFROMFILE), nullptr);
  EXPECT_EQ(LoadImageA(nullptr, file.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | kLoadTransparent), nullptr);
  EXPECT_EQ(LoadImageA(nullptr, file.c_str(), IMAGE_BITMAP, -1, 0, LR_LOADFROMFILE), nullptr);
  EXPECT_EQ(LoadImageA(nullptr, nullptr, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
  EXPECT_EQ(GetModuleHandleA("other.dll"), nullptr);
}

TEST_F(LoadImageTest, StretchesToAGivenSize) {
  const std::string file = Write("picture.bmp", bmp_bytes::Make(3, 2, Picture));
  // A size of 0 keeps the file's own, so the picture goes from 3 x 2 to 6 x 2.
  auto bitmap = static_cast<HBITMAP>(LoadImageA(nullptr, file.c_str(), IMAGE_BITMAP, 6, 0, LR_LOADFROMFILE));
  ASSERT_NE(bitmap, nullptr);
  const QImage pixels = ReadBitmap(bitmap);
  ASSERT_EQ(pixels.size(), QSize(6, 2));
  // Each source column is repeated, not blended with its neighbour: columns 0 and 1 show source
  // column 0, and columns 4 and 5 show column 2.
  for (int x = 0; x < 6; ++x) EXPECT_EQ(pixels.pixel(x, 1) & 0xFFFFFFu, Picture(x / 2, 1)) << x;
  DeleteObject(bitmap);
}

TEST_F(LoadImageTest, FindsRegisteredResourcesByNameInTheProgramsModule) {
  // The bytes and tables are static because nothing here takes the registration back, so they must
  // stay valid after this test ends. The older picture is 1 x 1, so finding it by mistake fails
  // the size check in ExpectPicture.
  static const std::vector<std::uint8_t> older = bmp_bytes::Make(1, 1, [](int, int) { return 0x0000FFu; });
  static const std::vector<std::uint8_t> newer = bmp_bytes::Make(3, 2, Picture);
  static const std::vector<std::uint8_t> broken(newer.begin(), newer.end() - 1);
  static const platform::BitmapResource kOlder[] = {{"IDB_SPRITE", older.data(), older.size()}};
  static const platform::BitmapResource kNewer[] = {{"IDB_SPRITE", newer.data(), newer.size()},
                                                    {"IDB_BROKEN", broken.data(), broken.size()}};
  // The order matters: both tables have IDB_SPRITE, and the one registered last must win.
  platform::RegisterBitmapResources(kOlder);
  platform::RegisterBitmapResources(kNewer);

  HMODULE program = GetModuleHandleA(nullptr);
  ASSERT_NE(program, nullptr);
  EXPECT_EQ(GetModuleHandleA(nullptr), program);
  auto bitmap = static_cast<HBITMAP>(LoadImageA(program, "idb_Sprite", IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  ExpectPicture(bitmap);  // the newer table hides the older one; case does not matter
  DeleteObject(bitmap);

  // The name is found, but its data lacks the last byte, so a resource must be as whole as a file
  // has to be.
  EXPECT_EQ(LoadImageA(program, "IDB_BROKEN", IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION), nullptr);
  EXPECT_EQ(LoadImageA(program, "IDB_MISSING", IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION), nullptr);
  // A resource is no file, and without a module there are no resources.
  EXPECT_EQ(LoadImageA(nullptr, "IDB_SPRITE", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
  EXPECT_EQ(LoadImageA(nullptr, "IDB_SPRITE", IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION), nullptr);
  // Neither the module handle nor the refused loads may count as a live GDI handle.
  EXPECT_EQ(platform::testing::LiveGdiHandles(), m_handlesBefore);
}

}  // namespace
