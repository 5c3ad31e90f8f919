// The PNG conformance set: every valid file loads at its size with the pixels of an independent decode
// made now (ImageMagick, composited over black), every interlaced file gives the pixels of its
// non-interlaced twin, and every corrupt file is refused without a crash. Prints a summary line.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <cstdio>
#include <optional>
#include <string>

#include "platform/gdi/gdi.h"
#include "tests/platform/gdi/GdiTestSupport.h"
#include "tests/support/test_paths.h"

namespace {

using gdi_test::LoadPicture;

// ImageMagick's decode over black at 8 bits per channel, through a binary PPM, which carries the size.
// ImageMagick takes a file whose gAMA chunk says 1.0 for linear light and would convert it on output:
// the colour space is set, not converted, so that the stored values come out as they are.
std::optional<QImage> ReferenceDecode(const QString& convert, const QString& file) {
  QProcess process;
  process.start(convert,
                {file, "-set", "colorspace", "sRGB", "-background", "black", "-flatten", "-depth", "8", "ppm:-"});
  if (!process.waitForFinished(60000) || process.exitCode() != 0) return std::nullopt;
  QImage picture;
  if (!picture.loadFromData(process.readAllStandardOutput(), "PPM")) return std::nullopt;
  return picture.convertToFormat(QImage::Format_RGB32);
}

// "basi0g01.png" -> "basn0g01.png"; a file whose own name has no twin ("bgai4a08.png") is the basic
// file of its colour type and depth ("basn4a08.png").
QString TwinOf(const QDir& suite, const QString& interlaced) {
  QString twin = interlaced;
  twin[3] = 'n';
  return suite.exists(twin) ? twin : "basn" + interlaced.mid(4);
}

bool Interlaced(const QString& name) { return name.size() > 3 && name[3] == 'i'; }

int DifferentPixels(const QImage& actual, const QImage& expected) {
  int different = 0;
  for (int y = 0; y < expected.height(); ++y) {
    for (int x = 0; x < expected.width(); ++x)
      different += (actual.pixel(x, y) & 0xFFFFFF) != (expected.pixel(x, y) & 0xFFFFFF);
  }
  return different;
}

class PngSuiteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_suite = QDir(QString::fromStdString(test_paths::PngSuiteDir()));
    if (!m_suite.exists("basn0g01.png")) {
      GTEST_SKIP() << "no PNG conformance set in " << m_suite.path().toStdString()
                   << " (CMake's VANTO_PNGSUITE_DIR names it)";
    }
    m_convert = QStandardPaths::findExecutable("convert");
    if (m_convert.isEmpty()) GTEST_SKIP() << "no ImageMagick convert for the reference decodes";
  }
  std::string PathOf(const QString& file) const { return m_suite.filePath(file).toStdString(); }

  QDir m_suite;
  QString m_convert;
};

TEST_F(PngSuiteTest, ValidFilesGiveTheReferencePixelsAndCorruptOnesAreRefused) {
  const QStringList files = m_suite.entryList({"*.png"}, QDir::Files, QDir::Name);
  int compared = 0, equal = 0, corrupt = 0, refused = 0;
  for (const QString& file : files) {
    SCOPED_TRACE(file.toStdString());
    const QImage actual = LoadPicture(PathOf(file));
    if (file.startsWith('x')) {
      ++corrupt;
      refused += actual.isNull();
      EXPECT_TRUE(actual.isNull());
      continue;
    }
    ++compared;
    const std::optional<QImage> expected = ReferenceDecode(m_convert, m_suite.filePath(file));
    ASSERT_TRUE(expected.has_value());
    ASSERT_EQ(actual.size(), expected->size());
    const int different = DifferentPixels(actual, *expected);
    equal += different == 0;
    EXPECT_EQ(different, 0);
    if (Interlaced(file)) {
      const QString twin = TwinOf(m_suite, file);
      SCOPED_TRACE("twin " + twin.toStdString());
      const QImage twinPixels = LoadPicture(PathOf(twin));
      ASSERT_EQ(twinPixels.size(), actual.size());
      EXPECT_EQ(DifferentPixels(actual, twinPixels), 0);
    }
  }
  std::printf("PngSuite: %d files compared, %d equal; %d corrupt files, %d refused\n", compared, equal, corrupt,
              refused);
  EXPECT_GT(compared, 0);
  EXPECT_GT(corrupt, 0);
}

}  // namespace
