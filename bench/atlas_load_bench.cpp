// Prints how long opening a texture atlas takes against the same frames as files: the PNG set L of
// 100 frames of 640 x 480 with alpha (frame_sets.h, set P), loaded once as 100 files through the view's
// own loading (on all decoding workers) and once packed into one 6400 x 4800 atlas picture with its
// JSON, taken and loaded as opening the .json does; median of 5 each, and the ratio. With F or A alone
// it loads only the files or only the atlas, so that the peak memory (VmHWM) it prints to standard
// error is that one's own. Run it offscreen or under Xvfb. Figures only; it never passes or fails.
// Usage: atlas_load_bench [F|A]
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "app/MainFrame.h"
#include "app/VantoApp.h"
#include "bench/frame_sets.h"
#include "bench/peak_memory.h"
#include "platform/framework/resources/resources.h"
#include "tests/support/MessageBoxCapture.h"
#include "viewer/VantoView.h"

namespace {

constexpr int kRuns = 5;
constexpr int kColumns = 10;

CVantoView& View() { return *static_cast<CVantoView*>(static_cast<CMainFrame*>(AfxGetMainWnd())->GetActiveView()); }

template <typename Load>
double MedianMilliseconds(Load load) {
  std::vector<double> times;
  for (int run = 0; run < kRuns; ++run) {
    const auto start = std::chrono::steady_clock::now();
    load();
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[kRuns / 2];
}

// The frames packed row by row into one picture, and the JSON of a packer's hash layout.
void WriteAtlas(const std::vector<std::string>& frames, const std::string& picture, const std::string& json) {
  const frame_sets::SetSize& set = *frame_sets::FindSet('P');
  QImage packed(set.width * kColumns, set.height * ((static_cast<int>(frames.size()) + kColumns - 1) / kColumns),
                QImage::Format_ARGB32);
  packed.fill(0);
  QPainter painter(&packed);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  std::string entries;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const int x = static_cast<int>(i % kColumns) * set.width;
    const int y = static_cast<int>(i / kColumns) * set.height;
    painter.drawImage(x, y, QImage(QString::fromStdString(frames[i])));
    entries += std::string(i == 0 ? "" : ",\n") + "\"frame" + std::to_string(i) + "\": {\"frame\": {\"x\":" +
               std::to_string(x) + ",\"y\":" + std::to_string(y) + ",\"w\":" + std::to_string(set.width) +
               ",\"h\":" + std::to_string(set.height) + "}}";
  }
  painter.end();
  packed.save(QString::fromStdString(picture), "PNG");
  std::ofstream(json) << "{\"frames\": {" << entries << "}, \"meta\": {\"image\": \"atlas.png\"}}";
}

}  // namespace

int main(int argc, char** argv) {
  QApplication qt(argc, argv);
  const char only = argc > 1 ? argv[1][0] : '\0';
  platform::RegisterProgramResources();
  AfxWinInit(&theApp, 1, argv);  // the bench's own arguments are not the program's
  if (!theApp.InitInstance()) return 1;

  QTemporaryDir folder;
  const frame_sets::SetSize& set = *frame_sets::FindSet('P');
  std::vector<std::string> names;
  for (int i = 0; i < frame_sets::kFrames; ++i) {
    names.push_back(folder.filePath(QString::fromStdString(frame_sets::FrameName(set.name, i))).toStdString());
    frame_sets::WriteFrame(names.back(), set, i);
  }
  const std::string json = folder.filePath("atlas.json").toStdString();
  WriteAtlas(names, folder.filePath("atlas.png").toStdString(), json);

  MessageBoxCapture boxes;
  double files = 0;
  double atlas = 0;
  if (only != 'A') {
    files = MedianMilliseconds([&] {
      if (View().TakeSpriteNames(names) == 1) View().LoadSprites();
    });
    std::fprintf(stderr, "peak memory after the files: VmHWM %ld MB\n", peak_memory::Megabytes());
    std::printf("100 PNG files of 640 x 480: %.1f ms\n", files);
  }
  if (only != 'F') {
    atlas = MedianMilliseconds([&] {
      if (View().TakeSpriteNames({json}) == 1) View().LoadSprites();
    });
    std::fprintf(stderr, "peak memory after the atlas: VmHWM %ld MB\n", peak_memory::Megabytes());
    std::printf("an atlas of the same 100 frames: %.1f ms, %d frames loaded\n", atlas, View().m_fileCount);
  }
  if (files > 0 && atlas > 0) std::printf("atlas / files: %.2f\n", atlas / files);
  if (!boxes.empty()) std::printf("said: %s\n", boxes[0].text.c_str());
  boxes.Stop();
  AfxWinTerm();
  return 0;
}
