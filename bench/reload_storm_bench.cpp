// Prints the resident memory of the real program before and after a storm of reloads: a set of 100
// frames of 1920 x 1080 is loaded and played, and another thread rewrites one of its files every
// 100 ms (10 rewrites a second, in turn, each with a new colour) for the storm's length; once the last
// reloads are in, the resident size (VmRSS) is compared with the one after the set was first loaded.
// Run it under Xvfb (bench/under_xvfb.sh) or offscreen. Figures only; it never passes or fails.
// Usage: reload_storm_bench [--seconds SECONDS]   (default 300)
#include <QApplication>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTimer>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/MainFrame.h"
#include "app/VantoApp.h"
#include "bench/chosen_names.h"
#include "platform/ddraw/internal/ddraw_testing.h"
#include "platform/framework/resources/resources.h"
#include "platform/win32/internal/window_qt.h"
#include "tests/support/BmpBytes.h"
#include "viewer/VantoView.h"

namespace {

// At one rewrite every 100 ms, a given file comes round again every 10 seconds, so the default 300
// seconds rewrite each file about 30 times if the writer keeps pace.
constexpr int kFrames = 100;
constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr auto kRewriteInterval = std::chrono::milliseconds(100);
// Waited out before both memory readings, so that loading, or the last reloads, can finish first.
constexpr int kSettleMs = 3000;

CMainFrame* Frame() { return static_cast<CMainFrame*>(AfxGetMainWnd()); }
CVantoView* View() { return static_cast<CVantoView*>(Frame()->GetActiveView()); }

void WriteFrame(const std::string& path, int round) {
  // Green and blue rise together by one per round: round 1 gives 0x400111. The largest step, 199,
  // plus 0x10 and the 7 from the column stays at 222, so no channel carries into the next. A
  // file's successive rewrites are 100 rounds apart, so its new colour differs from the one it
  // holds.
  const std::uint32_t colour = 0x400000u + static_cast<std::uint32_t>(round % 200) * 0x000101u + 0x10u;
  bmp_bytes::Write(path, bmp_bytes::Make(kWidth, kHeight, [colour](int x, int) {
                     return (colour + static_cast<std::uint32_t>(x % 8)) & 0xFFFFFFu;
                   }));
}

// Finds the line starting with `field`, colon included, and converts its kB figure: 2048000 kB
// gives 2000. std::stol skips the padding and stops at the unit. Returns -1 when no line matches.
long StatusMegabytes(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::strlen(field))) / 1024;
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication qt(argc, argv);
  int seconds = 300;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--seconds") == 0) seconds = std::stoi(argv[i + 1]);
  }
  QTemporaryDir folder;
  std::vector<std::string> names;
  for (int i = 0; i < kFrames; ++i) {
    names.push_back(folder.filePath(QString("frame%1.bmp").arg(i, 3, 10, QChar('0'))).toStdString());
    WriteFrame(names.back(), 0);
  }
  platform::RegisterProgramResources();
  // The count of 1 keeps the bench's own --seconds out of the arguments handed on.
  AfxWinInit(&theApp, 1, argv);
  if (!theApp.InitInstance()) return 1;

  long loadedRss = 0;
  long afterRss = 0;
  std::atomic<long> rewrites{0};
  std::atomic<bool> storming{true};
  std::thread writer;
  // Polls from a timer instead of joining the writer, because a blocked event loop could not go on
  // handling reloads and presenting frames during the storm.
  std::function<void()> waitForStorm = [&] {
    if (storming) {
      QTimer::singleShot(200, waitForStorm);
      return;
    }
    QTimer::singleShot(kSettleMs, [&] {
      afterRss = StatusMegabytes("VmRSS:");
      Frame()->m_hWnd->window->close();
    });
  };
  std::function<void()> start;
  start = [&] {
    // Tries again every 50 ms until the program is active and has presented a frame; only then
    // does the set load.
    if (Frame()->m_appActive == 0 || platform::testing::PresentedFrames() == 0) {
      Frame()->m_hWnd->window->activateWindow();
      QTimer::singleShot(50, start);
      return;
    }
    LoadChosenNames(*View(), names);
    QWidget* widget = View()->m_hWnd->window.data();
    QCoreApplication::postEvent(widget, new QKeyEvent(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier));
    QCoreApplication::postEvent(widget, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier));
    QTimer::singleShot(kSettleMs, [&] {
      loadedRss = StatusMegabytes("VmRSS:");
      // The thread uses main's locals by reference, so it has to be joined before they go out of
      // scope.
      writer = std::thread([&] {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        auto next = std::chrono::steady_clock::now();
        // Round 0 was the initial writing, so the storm starts at 1 with names[1] and reaches
        // names[0] at round 100.
        for (long round = 1; std::chrono::steady_clock::now() < end; ++round) {
          WriteFrame(names[static_cast<std::size_t>(round % kFrames)], static_cast<int>(round));
          ++rewrites;
          // The deadline advances by a fixed step, not from the end of the write. After a write of
          // 130 ms the sleep returns at once and the next round starts 30 ms late, catching up if
          // it can.
          next += kRewriteInterval;
          std::this_thread::sleep_until(next);
        }
        storming = false;
      });
      QTimer::singleShot(200, waitForStorm);
    });
  };
  QTimer::singleShot(0, start);
  const int exitCode = theApp.Run();
  // If the window is closed early, this waits for the storm's full length; destroying a joinable
  // thread would terminate the process.
  if (writer.joinable()) writer.join();
  const long peak = StatusMegabytes("VmHWM:");
  const long frames = platform::testing::PresentedFrames();
  AfxWinTerm();

  std::printf("platform                       %s\n", qPrintable(QGuiApplication::platformName()));
  std::printf("storm                          %d s, %ld rewrites of %d frames of %d x %d\n", seconds, rewrites.load(),
              kFrames, kWidth, kHeight);
  std::printf("resident after the first load  %ld MB\n", loadedRss);
  // A first reading that was never taken (0) or failed (-1) prints a ratio of 0.00 instead of
  // dividing by it.
  std::printf("resident after the storm       %ld MB, ratio %.2f\n", afterRss,
              loadedRss > 0 ? static_cast<double>(afterRss) / loadedRss : 0.0);
  std::printf("peak resident                  %ld MB\n", peak);
  std::printf("frames presented               %ld\n", frames);
  std::printf("cores                          %ld\n", sysconf(_SC_NPROCESSORS_ONLN));
  std::printf("exit code                      %d\n", exitCode);
  return exitCode;
}
