// The BMP conformance set: good files decode to their reference renderings; questionable and bad
// files never crash and never hand back pixels that the file does not define.
#include <gtest/gtest.h>
#include <malloc.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTextStream>

#include <cstdlib>
#include <map>
#include <string>

#include "platform/gdi/gdi.h"
#include "tests/platform/gdi/GdiTestSupport.h"
#include "tests/support/test_paths.h"

namespace {

using gdi_test::LoadPicture;

// How far a channel may be from the reference: 16-bit sources are widened from 5 and 6 bits by a
// shift, the references by repeating the top bits (0x1F gives 248 against 255).
struct Tolerance {
  int red = 0, green = 0, blue = 0;
};
const std::map<std::string, Tolerance> kTolerances = {
    {"g/rgb16.bmp", {7, 7, 7}},
    {"g/rgb16bfdef.bmp", {7, 7, 7}},
    {"g/rgb16-565.bmp", {7, 3, 7}},
    {"g/rgb16-565pal.bmp", {7, 3, 7}},
};

// Files that must give null: the pixel data is cut short, the sizes are beyond the limit, or the
// headers contradict the file.
const char* const kMustRefuse[] = {
    "b/shortfile.bmp",   "b/reallybig.bmp",     "b/rletopdown.bmp",     "b/badwidth.bmp",  "b/badplanes.bmp",
    "b/badbitcount.bmp", "b/badheadersize.bmp", "b/badpalettesize.bmp", "q/pal8os2sp.bmp",
};

// "g/pal8rle.bmp" -> "pal8.png", from the set's own mapping.
std::map<std::string, std::string> ReadMapping(const QString& suite) {
  std::map<std::string, std::string> mapping;
  QFile file(QDir(suite).filePath("reference/mapping.txt"));
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return mapping;
  QTextStream lines(&file);
  while (!lines.atEnd()) {
    const QStringList fields = lines.readLine().split(' ', Qt::SkipEmptyParts);
    if (fields.size() == 2) mapping[fields[0].toStdString()] = fields[1].toStdString();
  }
  return mapping;
}

QStringList FilesIn(const QString& suite, const QStringList& folders) {
  QStringList files;
  for (const QString& folder : folders) {
    for (const QString& name : QDir(QDir(suite).filePath(folder)).entryList({"*.bmp"}, QDir::Files, QDir::Name)) {
      files << folder + "/" + name;
    }
  }
  return files;
}

class BmpSuiteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_suite = QString::fromStdString(test_paths::BmpSuiteDir());
    if (!QDir(m_suite).exists("g")) {
      GTEST_SKIP() << "no BMP conformance set in " << m_suite.toStdString() << " (CMake's VANTO_BMPSUITE_DIR names it)";
    }
  }
  std::string PathOf(const QString& file) const { return QDir(m_suite).filePath(file).toStdString(); }

  QString m_suite;
};

TEST_F(BmpSuiteTest, GoodFilesMatchTheirReferences) {
  const std::map<std::string, std::string> mapping = ReadMapping(m_suite);
  const QStringList files = FilesIn(m_suite, {"g"});
  ASSERT_FALSE(files.isEmpty());
  for (const QString& file : files) {
    SCOPED_TRACE(file.toStdString());
    const auto reference = mapping.find(file.toStdString());
    ASSERT_NE(reference, mapping.end());
    const QImage expected = QImage(QDir(m_suite).filePath("reference/" + QString::fromStdString(reference->second)))
                                .convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(expected.isNull());
    const QImage actual = LoadPicture(PathOf(file));
    ASSERT_EQ(actual.size(), expected.size());
    const auto tolerance = kTolerances.find(file.toStdString());
    const Tolerance allowed = tolerance == kTolerances.end() ? Tolerance{} : tolerance->second;
    int wrong = 0;
    for (int y = 0; y < expected.height(); ++y) {
      for (int x = 0; x < expected.width(); ++x) {
        const QRgb a = actual.pixel(x, y), e = expected.pixel(x, y);
        if (std::abs(qRed(a) - qRed(e)) > allowed.red || std::abs(qGreen(a) - qGreen(e)) > allowed.green ||
            std::abs(qBlue(a) - qBlue(e)) > allowed.blue) {
          ++wrong;
        }
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

TEST_F(BmpSuiteTest, OddFilesNeverHandBackUndefinedPixels) {
  const QStringList files = FilesIn(m_suite, {"q", "b", "x"});
  ASSERT_FALSE(files.isEmpty());
  for (const QString& file : files) {
    SCOPED_TRACE(file.toStdString());
    // Fresh memory is filled with one pattern and then another: a pixel that the decoder never wrote
    // would show the difference.
    mallopt(M_PERTURB, 0x5A);
    const QImage first = LoadPicture(PathOf(file));
    mallopt(M_PERTURB, 0xA5);
    const QImage second = LoadPicture(PathOf(file));
    mallopt(M_PERTURB, 0);
    EXPECT_EQ(first.isNull(), second.isNull());
    EXPECT_TRUE(first == second);
  }
}

TEST_F(BmpSuiteTest, RefusesFilesThatDoNotHoldTheirPicture) {
  for (const char* file : kMustRefuse) {
    SCOPED_TRACE(file);
    EXPECT_TRUE(LoadPicture(PathOf(file)).isNull());
  }
}

}  // namespace
