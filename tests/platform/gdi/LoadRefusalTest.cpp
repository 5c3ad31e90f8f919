// LoadImageA names on the debug output each file that a decoder refuses, with the reason: the 90-byte
// PNG whose text chunk announces 2 GiB is refused by the chunk walk as truncated before any decoder
// sees it; a wrong checksum, a picture larger than the loader takes and an unsupported header say so;
// a file that is no bitmap at all, or loads, says nothing. Decoded ahead on workers, a set says the
// same lines in the same order.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "platform/gdi/decode_ahead.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/internal/gdi_testing.h"
#include "platform/win32/internal/win32_testing.h"
#include "tests/platform/gdi/GdiTestSupport.h"
#include "tests/support/BmpBytes.h"
#include "tests/support/PngBytes.h"

namespace {

using png_bytes::Bytes;
using png_bytes::PngStart;
using png_bytes::PutBigEndian;
using png_bytes::PutChunk;

Bytes TextBomb() {
  Bytes file = PngStart(64, 64);
  PutBigEndian(file, 0x7FFFFFFFu);
  for (char c : std::string("tEXtComment")) file.push_back(static_cast<std::uint8_t>(c));
  file.resize(90, 'x');
  return file;
}

// A whole 16 x 16 RGBA file; with `damaged`, its picture data's checksum is wrong.
Bytes Rgba16x16(bool damaged) {
  Bytes file = PngStart(16, 16);
  QByteArray raw;
  for (int y = 0; y < 16; ++y) raw += '\0' + QByteArray(16 * 4, '\x80');
  PutChunk(file, "IDAT", png_bytes::Zlib(raw));
  if (damaged) file.back() ^= 1;
  PutChunk(file, "IEND", {});
  return file;
}

Bytes HugePng() {
  Bytes file = PngStart(30000, 30000);
  PutChunk(file, "IEND", {});
  return file;
}

// A palette picture of 16 bits per index, which the format does not have.
Bytes SixteenBitPalette() {
  Bytes file = PngStart(1, 1, 3);
  file[24] = 16;
  file[29] = 0;  // the header's checksum is not what the header check reads
  PutChunk(file, "IEND", {});
  return file;
}

std::vector<std::uint8_t> Bmp(int width, int height) {
  return bmp_bytes::Make(width, height, [](int, int) { return 0x336699u; });
}

class LoadRefusalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::testing::SetDebugOutputSink([this](const std::string& text) { m_debugOutput += text; });
    const std::vector<std::uint8_t> whole = Bmp(8, 8);
    struct File {
      const char* name;
      std::vector<std::uint8_t> bytes;
      const char* reason;  // nullptr: nothing said
    };
    const File files[] = {
        {"bomb.png", TextBomb(), "truncated"},
        {"checksum.png", Rgba16x16(true), "checksum"},
        {"fine.png", Rgba16x16(false), nullptr},
        {"huge.png", HugePng(), "too large for the budget"},
        {"palette16.png", SixteenBitPalette(), "unsupported"},
        {"short.bmp", std::vector<std::uint8_t>(whole.begin(), whole.end() - 1), "truncated"},
        {"wide.bmp", Bmp(16385, 1), "too large for the budget"},
        {"notes.bmp", {'n', 'o', 't', 'e', 's'}, nullptr},
        {"fine.bmp", whole, nullptr},
    };
    for (const File& file : files) {
      m_paths.push_back(QDir(m_dir.path()).filePath(file.name).toStdString());
      bmp_bytes::Write(m_paths.back(), file.bytes);
      if (file.reason != nullptr) m_expected += "LoadImageA refused " + m_paths.back() + ": " + file.reason + "\n";
    }
  }
  void TearDown() override {
    platform::testing::SetDebugOutputSink(nullptr);
    platform::testing::SetSmallBitmapSetBytes(std::nullopt);
    SetBitmapDecodeWorkers(0);
  }

  // Loads every file; how many loaded.
  int LoadAll() {
    int loaded = 0;
    for (const std::string& path : m_paths) {
      HBITMAP bitmap = gdi_test::LoadBitmapFile(path);
      if (bitmap == nullptr) continue;
      ++loaded;
      DeleteObject(bitmap);
    }
    return loaded;
  }

  QTemporaryDir m_dir;
  std::vector<std::string> m_paths;
  std::string m_expected;
  std::string m_debugOutput;
};

TEST_F(LoadRefusalTest, ARefusedFileIsNamedWithItsReason) {
  EXPECT_EQ(LoadAll(), 2);
  EXPECT_EQ(m_debugOutput, m_expected);
}

TEST_F(LoadRefusalTest, ASetDecodedAheadNamesTheSameRefusalsInTheSameOrder) {
  platform::testing::SetSmallBitmapSetBytes(0);
  for (int workers : {1, 4}) {
    SCOPED_TRACE(workers);
    m_debugOutput.clear();
    SetBitmapDecodeWorkers(workers);
    BeginBitmapDecodeAhead(m_paths, true);
    platform::testing::WaitForBitmapDecodeAhead();
    EXPECT_EQ(LoadAll(), 2);
    EndBitmapDecodeAhead();
    EXPECT_EQ(m_debugOutput, m_expected);
  }
}

}  // namespace
