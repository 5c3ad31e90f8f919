// Writing frames out without harm, for every format: an export under way shows no file of its names,
// a cancelled or failed one leaves nothing and an existing file as it was, a symlink of the name is
// replaced and what it pointed to kept, a folder, a FIFO or a device is refused, as is a folder that
// cannot be written in, and a full disk is named in the reason. Besides, the options and frames that
// are refused, and the names a format writes.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/platform/gdi/ExportTestSupport.h"

namespace {

using export_test::Export;
using export_test::Frame;
using export_test::Outcome;

// One run of the suite: the name shown for it, the AEF_ value, and the file name asked for, which
// is not always a name that gets written.
struct Format {
  const char* name;
  UINT format;
  const char* file;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Format; without it a failure would print the struct's raw bytes.
void PrintTo(const Format& format, std::ostream* out) { *out << format.name; }

// Both frames have the 6 x 4 size that Options() sets for the canvas, and they differ in place,
// colour and alpha.
std::vector<Frame> TwoFrames() {
  std::vector<Frame> frames(2, Frame(6, 4));
  frames[0].Fill(0, 0, 3, 2, 200, 10, 10, 255);
  frames[1].Fill(2, 1, 3, 3, 10, 10, 200, 160);
  return frames;
}

// Every TEST_P below runs once per format, each time with a new fixture and so a new, empty
// folder.
class ExportSafetyTest : public ::testing::TestWithParam<Format> {
 protected:
  std::string Path(const char* name) const { return QDir(m_dir.path()).filePath(name).toStdString(); }
  std::string Target() const { return Path(GetParam().file); }
  ANIMATIONEXPORTOPTIONS Options() const {
    ANIMATIONEXPORTOPTIONS options;
    options.format = GetParam().format;
    options.width = 6;
    options.height = 4;
    return options;
  }
  // The names the export of `frames` frames writes, in the folder.
  std::vector<std::string> Names(UINT frames) const {
    // The expected names come from the library itself; ExportNamesTest checks them against literal
    // ones.
    return AnimationExportFileNames(Target().c_str(), GetParam().format, frames);
  }
  // Every name in the folder, hidden ones too.
  QStringList Listing() const {
    // Hidden shows leftovers whose names start with a dot, and System shows FIFOs, which one test
    // counts.
    return QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                        QDir::Name);
  }
  // A file that cannot be opened reads as empty, so comparing with a non-empty text also fails
  // when the file is gone.
  static QByteArray Contents(const std::string& path) {
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  // A failed ASSERT leaves only this helper; the calling test is marked as failed but goes on.
  static void Put(const std::string& path, const QByteArray& bytes) {
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
  }
  // Returns an export that is still open: the caller has to finish or cancel it. The checks are
  // EXPECT because ASSERT cannot be used in a function that returns a value.
  HANIMATIONEXPORT BeginWithFrames(const std::vector<Frame>& frames) {
    const ANIMATIONEXPORTOPTIONS options = Options();
    std::string reason;
    HANIMATIONEXPORT exporter = BeginAnimationExport(Target().c_str(), &options, &reason);
    EXPECT_NE(exporter, nullptr) << reason;
    for (const Frame& frame : frames) {
      EXPECT_TRUE(AddAnimationExportFrame(exporter, frame.rgba.data(), frame.width * 4, 50, &reason)) << reason;
    }
    return exporter;
  }

  QTemporaryDir m_dir;
};

TEST_P(ExportSafetyTest, AnExportUnderWayShowsNoneOfItsNames) {
  HANIMATIONEXPORT exporter = BeginWithFrames(TwoFrames());
  for (const std::string& name : Names(2)) EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(name))) << name;
  // For separate frame files only the final names are checked at this point; the other formats
  // must show nothing in the folder, not even a hidden temporary file.
  if (GetParam().format != AEF_FRAMES) {
    EXPECT_EQ(Listing(), QStringList()) << "the file has no name until it is complete";
  }
  ANIMATIONEXPORTRESULT result;
  std::string reason;
  ASSERT_TRUE(FinishAnimationExport(exporter, &result, &reason)) << reason;
  QStringList names;
  for (const std::string& name : Names(2)) names << QFileInfo(QString::fromStdString(name)).fileName();
  // Listing() is sorted by name, while a sheet reports sheet.png before sheet.json.
  names.sort();
  EXPECT_EQ(Listing(), names) << "nothing else is left";
  EXPECT_EQ(result.frames, 2u);
  EXPECT_EQ(result.files, names.size());
  std::uint64_t bytes = 0;
  // The byte count covers all files of the export, so for a sheet it is the picture and the JSON
  // together.
  for (const std::string& name : Names(2)) bytes += QFileInfo(QString::fromStdString(name)).size();
  EXPECT_EQ(result.bytes, bytes);
}

TEST_P(ExportSafetyTest, ACancelledOrFailedExportLeavesTheOldFilesAsTheyWere) {
  // Each old file contains its own name, so files swapped with each other would be noticed as well
  // as files overwritten.
  for (const std::string& name : Names(2)) Put(name, "old " + QByteArray::fromStdString(name));
  const QStringList before = Listing();
  CancelAnimationExport(BeginWithFrames(TwoFrames()));
  EXPECT_EQ(Listing(), before);

  // An export without frames begins normally and fails only when finished, which gives a failure
  // at the last step for every format.
  HANIMATIONEXPORT empty = BeginWithFrames({});
  std::string reason;
  EXPECT_FALSE(FinishAnimationExport(empty, nullptr, &reason));
  EXPECT_EQ(reason, "there are no frames to export");
  EXPECT_EQ(Listing(), before);
  for (const std::string& name : Names(2)) EXPECT_EQ(Contents(name), "old " + QByteArray::fromStdString(name));
}

TEST_P(ExportSafetyTest, ASymlinkOfTheNameIsReplacedAndWhatItPointedToKept) {
  const std::vector<std::string> names = Names(2);
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Every name the export writes becomes a link to a file of its own, so a write through any of
    // the links would change a text checked below.
    const std::string pointed = Path(("pointed-" + std::to_string(i)).c_str());
    Put(pointed, "pointed");
    ASSERT_EQ(::symlink(pointed.c_str(), names[i].c_str()), 0);
  }
  const Outcome outcome = Export(Target(), Options(), TwoFrames());
  ASSERT_TRUE(outcome.finished) << outcome.reason;
  for (std::size_t i = 0; i < names.size(); ++i) {
    struct stat info {};
    // lstat looks at the name itself. stat would follow a link left in place and report the
    // regular file behind it.
    ASSERT_EQ(::lstat(names[i].c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode)) << names[i];
    EXPECT_EQ(Contents(Path(("pointed-" + std::to_string(i)).c_str())), "pointed");
  }
}

TEST_P(ExportSafetyTest, AFolderAFifoOrADeviceIsRefused) {
  // The obstacle must stand on a name that is really written, not on Target(): for sheet.json the
  // first one is sheet.png, and for walk.png it is a numbered file.
  const std::string first = Names(1).front();
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(first)));
  Outcome outcome = Export(Target(), Options(), TwoFrames());
  EXPECT_FALSE(outcome.began);
  EXPECT_EQ(outcome.reason, first + " is a folder, not a file to write");
  // Frees the name for the FIFO. rmdir takes only an empty folder, so this also shows that the
  // refused export put nothing inside.
  ASSERT_TRUE(QDir().rmdir(QString::fromStdString(first)));

  // Opening a FIFO for writing normally blocks until a reader comes, so an export that simply
  // opened the name could hang here.
  ASSERT_EQ(::mkfifo(first.c_str(), 0600), 0);
  outcome = Export(Target(), Options(), TwoFrames());
  EXPECT_FALSE(outcome.began);
  EXPECT_EQ(outcome.reason, first + " is a FIFO, not a file to write");
  // The one entry is the FIFO itself.
  EXPECT_EQ(Listing().size(), 1);

  // Sheets and frame files write to names derived from the target, so the device itself would not
  // be among them.
  if (GetParam().format != AEF_SHEET && GetParam().format != AEF_FRAMES) {
    ANIMATIONEXPORTOPTIONS options = Options();
    std::string reason;
    EXPECT_EQ(BeginAnimationExport("/dev/null", &options, &reason), nullptr);
    EXPECT_EQ(reason, "/dev/null is a device, not a file to write");
  }
}

TEST_P(ExportSafetyTest, AFolderThatCannotBeWrittenInIsRefused) {
  // The folder in this path is never created, so the reason must carry the system's text for a
  // missing one.
  const std::string missing = Path("missing/") + GetParam().file;
  const ANIMATIONEXPORTOPTIONS options = Options();
  std::string reason;
  EXPECT_EQ(BeginAnimationExport(missing.c_str(), &options, &reason), nullptr);
  EXPECT_NE(reason.find("cannot be written in its folder: No such file or directory"), std::string::npos) << reason;

  // Root writes in any folder, but not on a file system mounted read-only.
  const QByteArray folder = m_dir.path().toLocal8Bit();
  const bool root = ::geteuid() == 0;
  // The mount covers the temporary folder with an empty read-only file system until it is detached
  // below. Where mounting is refused the test counts as skipped, though the missing folder above
  // has been checked by then.
  if (root && ::mount("tmpfs", folder.constData(), "tmpfs", MS_RDONLY, "size=64k") != 0) {
    GTEST_SKIP() << "root may write in any folder, and mounting one read-only is refused here";
  }
  if (!root) {
    // Read and search permission without write: files in the folder can be looked up but none
    // created.
    ASSERT_EQ(::chmod(folder.constData(), 0555), 0);
  }
  const Outcome outcome = Export(Target(), Options(), TwoFrames());
  // Undone before the results are checked, so that QTemporaryDir can remove its folder whatever
  // they are.
  if (root) {
    ::umount2(folder.constData(), MNT_DETACH);
  } else {
    ::chmod(folder.constData(), 0755);
  }
  EXPECT_FALSE(outcome.began);
  // Root meets the read-only mount and other users the missing write permission, so the system
  // gives a different error text to each.
  EXPECT_NE(outcome.reason.find(root ? "Read-only file system" : "Permission denied"), std::string::npos)
      << outcome.reason;
}

// A file system of 64 KiB, mounted over the folder for the test: only root can.
TEST_P(ExportSafetyTest, AFullDiskIsNamedAndLeavesNothing) {
  if (::geteuid() != 0 || ::mount("tmpfs", m_dir.path().toLocal8Bit().constData(), "tmpfs", 0, "size=64k") != 0) {
    GTEST_SKIP() << "mounting a small file system needs root";
  }
  // The pixels of one frame are 128 * 128 * 4 = 65536 bytes, as much as the whole file system
  // holds, and there are six frames.
  std::vector<Frame> frames(6, Frame(128, 128));
  // The noise hardly compresses, so the output outgrows the disk; flat colours could shrink until
  // they fit. The fixed seed gives the same pixels on every run.
  std::uint32_t noise = 12345;
  for (Frame& frame : frames) {
    for (std::uint8_t& byte : frame.rgba) {
      noise = noise * 1103515245u + 12345u;
      // Takes the top byte because the low bits of such a generator repeat after a few steps. The
      // unsigned product above wraps modulo 2^32, which is well defined.
      byte = static_cast<std::uint8_t>(noise >> 24);
    }
  }
  const Outcome outcome = Export(Target(), Options(), frames);
  // Has to be read before the unmount: afterwards the path shows the folder underneath, which is
  // empty in any case, and the check for leftovers would prove nothing.
  const QStringList left = Listing();
  ::umount2(m_dir.path().toLocal8Bit().constData(), MNT_DETACH);
  EXPECT_FALSE(outcome.finished);
  // Matches up to the slash after the folder, leaving open which file in it ran out of space.
  EXPECT_NE(outcome.reason.find("the disk is full: " + m_dir.path().toStdString() + "/"), std::string::npos)
      << outcome.reason;
  EXPECT_EQ(left, QStringList());
}

// The last argument turns the name into the test's suffix, as in
// AFullDiskIsNamedAndLeavesNothing/Gif, so the names must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Formats, ExportSafetyTest,
                         ::testing::Values(Format{"Gif", AEF_GIF, "anim.gif"}, Format{"WebP", AEF_WEBP, "anim.webp"},
                                           Format{"Apng", AEF_APNG, "anim.png"},
                                           Format{"Sheet", AEF_SHEET, "sheet.json"},
                                           Format{"FrameFiles", AEF_FRAMES, "walk.png"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ExportOptionsTest, ShortRowsAreRefused) {
  const QTemporaryDir dir;
  const std::string path = QDir(dir.path()).filePath("out.gif").toStdString();
  ANIMATIONEXPORTOPTIONS options;
  options.format = AEF_GIF;
  options.width = 2;
  options.height = 2;
  std::string reason;
  HANIMATIONEXPORT exporter = BeginAnimationExport(path.c_str(), &options, &reason);
  ASSERT_NE(exporter, nullptr) << reason;
  const std::uint8_t pixels[16] = {};
  // A row of two RGBA pixels takes 8 bytes, so a stride of 7 is one byte short.
  EXPECT_FALSE(AddAnimationExportFrame(exporter, pixels, 7, 100, &reason));
  EXPECT_EQ(reason, "the frame's pixels are missing or their rows too short");
  EXPECT_FALSE(AddAnimationExportFrame(exporter, nullptr, 8, 100, &reason));
  CancelAnimationExport(exporter);
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(path)));
}

TEST(ExportOptionsTest, RefusedOptionsSayWhy) {
  struct Case {
    UINT format;
    LONG width, height;
    UINT quality;
    const char* reason;
  };
  // Most values lie one step outside what is allowed: 0 and AEF_FRAMES + 1 around the formats,
  // 65536 against 65535 for GIF, 16384 against 16383 for WebP, and quality 101 against 100.
  const Case cases[] = {
      {0, 4, 4, 0, "the export format is unknown"},
      {AEF_FRAMES + 1, 4, 4, 0, "the export format is unknown"},
      {AEF_APNG, 0, 4, 0, "a canvas of 0 x 4 cannot be written in this format (1 to 65535 pixels a side)"},
      {AEF_GIF, 65536, 4, 0, "a canvas of 65536 x 4 cannot be written in this format (1 to 65535 pixels a side)"},
      {AEF_WEBP, 4, 16384, 0, "a canvas of 4 x 16384 cannot be written in this format (1 to 16383 pixels a side)"},
      {AEF_WEBP, 4, 4, 101, "the WebP quality is 1 to 100, or 0 for lossless"},
  };
  const QTemporaryDir dir;
  const std::string path = QDir(dir.path()).filePath("out").toStdString();
  for (const Case& c : cases) {
    ANIMATIONEXPORTOPTIONS options;
    options.format = c.format;
    options.width = c.width;
    options.height = c.height;
    options.webpQuality = c.quality;
    std::string reason;
    EXPECT_EQ(BeginAnimationExport(path.c_str(), &options, &reason), nullptr) << c.reason;
    EXPECT_EQ(reason, c.reason);
  }
  std::string reason;
  EXPECT_EQ(BeginAnimationExport(nullptr, nullptr, &reason), nullptr);
  EXPECT_EQ(reason, "no file name or options to export with");
  // No refusal above may leave even a hidden file behind.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

TEST(ExportOptionsTest, ARefusedFrameSpoilsTheExport) {
  const QTemporaryDir dir;
  const std::string path = QDir(dir.path()).filePath("out.png").toStdString();
  ANIMATIONEXPORTOPTIONS options;
  options.format = AEF_APNG;
  options.width = 2;
  options.height = 2;
  std::string reason;
  HANIMATIONEXPORT exporter = BeginAnimationExport(path.c_str(), &options, &reason);
  ASSERT_NE(exporter, nullptr) << reason;
  const std::uint8_t pixels[16] = {};
  EXPECT_TRUE(AddAnimationExportFrame(exporter, pixels, 8, 100, &reason)) << reason;
  // A duration of 0 is below the minimum of 1 ms; the pixels and stride are the same ones that
  // were just taken.
  EXPECT_FALSE(AddAnimationExportFrame(exporter, pixels, 8, 0, &reason));
  EXPECT_EQ(reason, "a frame shows for 1 ms at least");
  // The play order has lost a frame: what follows is refused for the same reason.
  EXPECT_FALSE(AddAnimationExportFrame(exporter, pixels, 8, 100, &reason));
  EXPECT_EQ(reason, "a frame shows for 1 ms at least");
  // Finishing fails with the first reason instead of writing the one good frame as if it were the
  // whole animation.
  EXPECT_FALSE(FinishAnimationExport(exporter, nullptr, &reason));
  EXPECT_EQ(reason, "a frame shows for 1 ms at least");
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(path)));
}

TEST(ExportNamesTest, FormatsFromExtensionsAndTheNamesWritten) {
  // The extension is compared without regard to case, and a name with no known extension gives 0.
  EXPECT_EQ(AnimationExportFormatFromName("a/b.GIF"), AEF_GIF);
  EXPECT_EQ(AnimationExportFormatFromName("b.webp"), AEF_WEBP);
  EXPECT_EQ(AnimationExportFormatFromName("b.png"), AEF_APNG);
  EXPECT_EQ(AnimationExportFormatFromName("b.apng"), AEF_APNG);
  EXPECT_EQ(AnimationExportFormatFromName("b.json"), AEF_SHEET);
  EXPECT_EQ(AnimationExportFormatFromName("b.bmp"), 0u);
  // The dot belongs to the folder here, and in the next name it begins the file name, so neither
  // has an extension.
  EXPECT_EQ(AnimationExportFormatFromName("dir.gif/b"), 0u);
  EXPECT_EQ(AnimationExportFormatFromName(".gif"), 0u);

  using Names = std::vector<std::string>;
  // A sheet is always a pair, picture first, whether the name given ends in .json, .png or
  // nothing.
  EXPECT_EQ(AnimationExportFileNames("d/s.json", AEF_SHEET, 3), (Names{"d/s.png", "d/s.json"}));
  EXPECT_EQ(AnimationExportFileNames("d/s.png", AEF_SHEET, 3), (Names{"d/s.png", "d/s.json"}));
  EXPECT_EQ(AnimationExportFileNames("d/s", AEF_SHEET, 3), (Names{"d/s.png", "d/s.json"}));
  EXPECT_EQ(AnimationExportFileNames("d/w.png", AEF_FRAMES, 2), (Names{"d/w_000.png", "d/w_001.png"}));
  // The last index of 1001 frames is 1000, which needs four digits, so the first is padded to
  // 0000; two frames above still get three digits.
  EXPECT_EQ(AnimationExportFileNames("d/w.png", AEF_FRAMES, 1001).back(), "d/w_1000.png");
  EXPECT_EQ(AnimationExportFileNames("d/w.png", AEF_FRAMES, 1001).front(), "d/w_0000.png");
  EXPECT_EQ(AnimationExportFileNames("d/a.gif", AEF_GIF, 9), (Names{"d/a.gif"}));
}

// Carries out the export that the test above only asks names for, so the files on disk are known
// to follow the same numbering.
TEST(ExportNamesTest, FrameFilesTakeAsManyDigitsAsTheCountNeeds) {
  const QTemporaryDir dir;
  const std::string path = QDir(dir.path()).filePath("w.png").toStdString();
  ANIMATIONEXPORTOPTIONS options;
  options.format = AEF_FRAMES;
  // 1001 is the smallest count whose last index has four digits; 1 x 1 frames keep that many files
  // cheap.
  const Outcome outcome = Export(path, options, std::vector<Frame>(1001, Frame(1, 1)));
  ASSERT_TRUE(outcome.finished) << outcome.reason;
  // Sorting by name gives the play order only if all numbers have the same width: with three
  // digits w_1000.png would come between w_100.png and w_101.png, and w_999.png would be last.
  const QStringList names = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
  ASSERT_EQ(names.size(), 1001);
  EXPECT_EQ(names.front(), "w_0000.png");
  EXPECT_EQ(names.back(), "w_1000.png");
}

}  // namespace
