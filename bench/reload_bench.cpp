// Prints how long a frame saved on disk takes to reach the window while the program is active: the
// real program plays a copy of the samples, paused on the first frame, and that frame's file is
// rewritten 20 times with another colour; each time counts from the file's close to the first
// presentation that shows the new colour in the middle of the window. Median and worst, with the
// machine's load. Run it under Xvfb (bench/under_xvfb.sh) or offscreen. Figures only; it never
// passes or fails.
// Usage: reload_bench SAMPLES_FOLDER
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/MainFrame.h"
#include "app/VantoApp.h"
#include "platform/ddraw/internal/ddraw_testing.h"
#include "platform/framework/resources/resources.h"
#include "platform/win32/internal/window_qt.h"
#include "tests/support/BmpBytes.h"
#include "viewer/VantoView.h"

namespace {

constexpr int kRounds = 20;
constexpr int kSide = 48;

CMainFrame* Frame() { return static_cast<CMainFrame*>(AfxGetMainWnd()); }
CVantoView* View() { return static_cast<CVantoView*>(Frame()->GetActiveView()); }

// Channels in steps of 8, so that a 16-bit display shows the colour unchanged too; never black.
QRgb ColourOf(int round) { return qRgb(248, 8 * (round % 30) + 8, 8 * ((round * 7) % 30) + 8); }

// One 24-bit frame of a single colour, written in one go.
void WriteFrame(const std::string& path, QRgb colour) {
  bmp_bytes::Write(path, bmp_bytes::Make(kSide, kSide, [colour](int, int) { return colour & 0xFFFFFFu; }));
}

bool MiddleShows(QRgb colour) {
  const QWidget& client = *Frame()->m_hWnd->client;
  const QImage middle =
      platform::PresentedPicture(*Frame()->m_hWnd, QRect(client.width() / 2, client.height() / 2, 1, 1));
  return !middle.isNull() && (middle.pixel(0, 0) & 0xFFFFFFu) == (colour & 0xFFFFFFu);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication qt(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s SAMPLES_FOLDER\n", argv[0]);
    return 2;
  }
  const QDir samples(QString::fromLocal8Bit(argv[1]));
  QTemporaryDir folder;
  std::vector<std::string> names;
  for (const QString& name : samples.entryList({"*.bmp"}, QDir::Files, QDir::Name)) {
    QFile::copy(samples.filePath(name), folder.filePath(name));
    names.push_back(folder.filePath(name).toStdString());
  }
  if (names.empty()) {
    std::fprintf(stderr, "no samples in %s\n", argv[1]);
    return 2;
  }
  platform::RegisterProgramResources();
  AfxWinInit(&theApp, 1, argv);
  if (!theApp.InitInstance()) return 1;

  using Clock = std::chrono::steady_clock;
  std::vector<double> latencies;
  int round = 0;
  Clock::time_point written;
  std::function<void()> nextRound;
  std::function<void()> waitForColour;
  waitForColour = [&] {
    if (!MiddleShows(ColourOf(round))) {
      if (Clock::now() - written > std::chrono::seconds(10)) {
        std::fprintf(stderr, "round %d: the new colour never showed\n", round);
        Frame()->m_hWnd->window->close();
        return;
      }
      QTimer::singleShot(1, waitForColour);  // a 0 ms timer would keep the loop from its idle frames
      return;
    }
    latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - written).count());
    if (++round == kRounds) {
      Frame()->m_hWnd->window->close();
      return;
    }
    QTimer::singleShot(300, nextRound);  // quiet in between, as between an artist's saves
  };
  nextRound = [&] {
    WriteFrame(names.front(), ColourOf(round));
    written = Clock::now();
    QTimer::singleShot(1, waitForColour);
  };
  std::function<void()> start;
  start = [&] {
    if (Frame()->m_appActive == 0 || platform::testing::PresentedFrames() == 0) {
      Frame()->m_hWnd->window->activateWindow();
      QTimer::singleShot(50, start);
      return;
    }
    // The set is loaded from frames of the bench's own colour, so that each round's colour is new.
    WriteFrame(names.front(), qRgb(8, 8, 8));
    CVantoView& view = *View();
    view.m_fileCount = 0;
    for (SpriteEntry& row : view.m_sprites) row.name.clear();
    for (const std::string& name : names) view.m_sprites[view.m_fileCount++].name = name;
    view.LoadSprites();
    QTimer::singleShot(500, nextRound);
  };
  QTimer::singleShot(0, start);
  const int exitCode = theApp.Run();
  AfxWinTerm();

  std::vector<double> sorted = latencies;
  std::sort(sorted.begin(), sorted.end());
  double load[3] = {};
  if (FILE* file = std::fopen("/proc/loadavg", "r")) {
    if (std::fscanf(file, "%lf %lf %lf", &load[0], &load[1], &load[2]) != 3) load[0] = -1;
    std::fclose(file);
  }
  std::printf("platform                       %s\n", qPrintable(QGuiApplication::platformName()));
  std::printf("reloads measured               %zu of %d\n", sorted.size(), kRounds);
  if (!sorted.empty()) {
    const std::size_t n = sorted.size();
    const double median = n % 2 == 1 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
    std::printf("save to screen, median         %.1f ms\n", median);
    std::printf("save to screen, best / worst   %.1f / %.1f ms\n", sorted.front(), sorted.back());
  }
  std::printf("load average, cores            %.2f %.2f %.2f, %ld\n", load[0], load[1], load[2],
              sysconf(_SC_NPROCESSORS_ONLN));
  std::printf("exit code                      %d\n", exitCode);
  return exitCode;
}
