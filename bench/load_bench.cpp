// Prints how long the open command takes to load a set of frames once the names are chosen: sets S
// (64 x 64), L (640 x 480) and X (1920 x 1080), 100 distinct 24-bit frames each, and P, the PNG set L
// of 100 frames with alpha (frame_sets.h), written into a
// temporary folder, each loaded through the view's own loading on 1 decoding worker and on all,
// median of 5. One line a set, set L last; the peak memory (VmHWM) after each set goes to standard
// error. Run it under Xvfb (bench/under_xvfb.sh) or offscreen. Figures only; it never passes or fails.
// With R, it loads instead one RLE8 file of 1 KB that announces 16384 x 16384 pixels and prints how
// much the peak memory grew, against the size of the one surface it makes. With B, it chooses two PNG
// files of 45 bytes whose headers announce 30000 x 30000 pixels and prints the time until the memory
// budget's message and how much the peak memory grew. With G, it makes one GIF of the frames of set P
// (ImageMagick's convert) and prints how long opening it takes against the same frames as 100 PNG files,
// and the peak memory after each, the GIF first.
// Usage: load_bench [SET...]   (default: S X L; one set alone gives that set's own peak memory; P, R, B
// and G on request)
#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "app/MainFrame.h"
#include "app/VantoApp.h"
#include "bench/frame_sets.h"
#include "bench/peak_memory.h"
#include "platform/framework/resources/resources.h"
#include "platform/gdi/decode_ahead.h"
#include "tests/support/MessageBoxCapture.h"
#include "viewer/VantoView.h"

namespace {

constexpr int kRuns = 5;

CVantoView& View() { return *static_cast<CVantoView*>(static_cast<CMainFrame*>(AfxGetMainWnd())->GetActiveView()); }

// 16384 x 16384, 8 bits, RLE8: a palette of black and one end-of-picture code.
void WriteLargeRle(const std::string& path) {
  constexpr int kSide = 16384;
  constexpr std::uint32_t kOffset = 14 + 40 + 1024;
  std::vector<unsigned char> file(kOffset + 2, 0);
  const auto put32 = [&](int at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) file[at + i] = static_cast<unsigned char>(v >> (8 * i));
  };
  file[0] = 'B';
  file[1] = 'M';
  put32(2, kOffset + 2);
  put32(10, kOffset);
  put32(14, 40);
  put32(18, kSide);
  put32(22, kSide);
  file[26] = 1;
  file[28] = 8;
  put32(30, 1);  // RLE8
  put32(34, 2);
  put32(46, 256);
  file[kOffset + 1] = 1;  // end of picture
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), static_cast<long>(file.size()));
}

// The signature, a header chunk announcing 30000 x 30000 RGBA pixels, and the end: a PNG bomb.
void WritePngBomb(const std::string& path) {
  const unsigned char file[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                0, 0, 0x75, 0x30, 0, 0, 0x75, 0x30, 8, 6, 0, 0, 0, 0x66, 0x27, 0xF8, 0xBA,
                                0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file), sizeof file);
}

// The chosen names into the table, then the loading, as a confirmed file dialog leads to.
double LoadMilliseconds(const std::vector<std::string>& names) {
  CVantoView& view = View();
  view.m_fileCount = 0;
  for (SpriteEntry& row : view.m_sprites) row.name.clear();
  for (const std::string& name : names) view.m_sprites[view.m_fileCount++].name = name;
  const auto start = std::chrono::steady_clock::now();
  view.LoadSprites();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double MedianLoad(const std::vector<std::string>& names, int workers) {
  SetBitmapDecodeWorkers(workers);
  std::vector<double> times;
  for (int run = 0; run < kRuns; ++run) times.push_back(LoadMilliseconds(names));
  std::sort(times.begin(), times.end());
  return times[kRuns / 2];
}

// Opening these files as the open command does once they are chosen, median of 5.
double MedianOpen(const std::vector<std::string>& names) {
  std::vector<double> times;
  for (int run = 0; run < kRuns; ++run) {
    const auto start = std::chrono::steady_clock::now();
    View().OpenSpriteFiles(names);
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[kRuns / 2];
}

}  // namespace

int main(int argc, char** argv) {
  QApplication qt(argc, argv);
  std::string order = "SXL";
  if (argc > 1) {
    order.clear();
    for (int i = 1; i < argc; ++i) order += argv[i][0];
  }
  platform::RegisterProgramResources();
  AfxWinInit(&theApp, 1, argv);  // the bench's own arguments are not the program's
  if (!theApp.InitInstance()) return 1;

  SetBitmapDecodeWorkers(0);
  const int allWorkers = BitmapDecodeWorkers();
  QTemporaryDir folder;
  if (order == "R") {
    const std::string path = folder.filePath("large-rle8.bmp").toStdString();
    WriteLargeRle(path);
    const long before = peak_memory::Megabytes();
    const double ms = LoadMilliseconds({path});
    const long after = peak_memory::Megabytes();
    const long surface = View().m_sprites[0].surface != nullptr ? 16384L * 16384 * 4 / (1024 * 1024) : 0;
    std::printf("large RLE8 picture: %.0f ms, peak memory grew by %ld MB, its surface %ld MB, ratio %.2f\n", ms,
                after - before, surface, surface > 0 ? static_cast<double>(after - before) / surface : 0.0);
    AfxWinTerm();
    return 0;
  }
  if (order == "B") {
    const std::vector<std::string> bombs = {folder.filePath("bomb1.png").toStdString(),
                                            folder.filePath("bomb2.png").toStdString()};
    for (const std::string& bomb : bombs) WritePngBomb(bomb);
    std::chrono::steady_clock::time_point shown;
    MessageBoxCapture boxes(IDOK, [&](const MessageBoxCapture::Call&) { shown = std::chrono::steady_clock::now(); });
    const long before = peak_memory::Megabytes();
    const auto start = std::chrono::steady_clock::now();
    const LONG taken = View().TakeSpriteNames(bombs);
    const long after = peak_memory::Megabytes();
    std::printf("two PNG bombs of 30000 x 30000: %s after %.2f ms, peak memory grew by %ld MB: %s\n",
                taken == 0 ? "refused" : "taken", std::chrono::duration<double, std::milli>(shown - start).count(),
                after - before, boxes.empty() ? "no message" : boxes[0].text.c_str());
    boxes.Stop();
    AfxWinTerm();
    return 0;
  }
  if (order == "G") {
    const frame_sets::SetSize& set = *frame_sets::FindSet('P');
    QStringList arguments = {"-delay", "4"};
    std::vector<std::string> names;
    for (int i = 0; i < frame_sets::kFrames; ++i) {
      const QString path = folder.filePath(QString::fromStdString(frame_sets::FrameName(set.name, i)));
      frame_sets::WriteFrame(path.toStdString(), set, i);
      names.push_back(path.toStdString());
      arguments << path;
    }
    const std::string gif = folder.filePath("frames.gif").toStdString();
    if (QProcess::execute("convert", arguments << QString::fromStdString(gif)) != 0) {
      std::fprintf(stderr, "load_bench: ImageMagick's convert could not make the GIF\n");
      return 1;
    }
    const double gifMs = MedianOpen({gif});
    std::fprintf(stderr, "peak memory after the GIF: VmHWM %ld MB\n", peak_memory::Megabytes());
    const LONG gifFrames = View().m_fileCount;
    const double filesMs = MedianOpen(names);
    std::fprintf(stderr, "peak memory after the PNG files: VmHWM %ld MB\n", peak_memory::Megabytes());
    std::printf("100 frames of 640 x 480: one GIF (%d frames) %.1f ms, 100 PNG files %.1f ms, ratio %.2f\n",
                static_cast<int>(gifFrames), gifMs, filesMs, gifMs / filesMs);
    AfxWinTerm();
    return 0;
  }
  for (char wanted : order) {
    const frame_sets::SetSize* set = frame_sets::FindSet(wanted);
    if (set == nullptr) continue;
    std::vector<std::string> names;
    for (int i = 0; i < frame_sets::kFrames; ++i) {
      const std::string path = folder.filePath(QString::fromStdString(frame_sets::FrameName(set->name, i))).toStdString();
      frame_sets::WriteFrame(path, *set, i);
      names.push_back(path);
    }
    const double one = MedianLoad(names, 1);
    const double all = MedianLoad(names, allWorkers);
    std::fprintf(stderr, "peak memory after set %c: VmHWM %ld MB\n", set->name, peak_memory::Megabytes());
    std::printf("load %c: 1 worker %.1f ms, %d workers %.1f ms, ratio %.2f\n", set->name, one, allWorkers, all,
                all / one);
    std::fflush(stdout);
    for (const std::string& name : names) std::remove(name.c_str());
  }
  AfxWinTerm();
  return 0;
}
