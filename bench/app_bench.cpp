// Prints what the real program costs, run as the entry point runs it: the time from the process's
// start to the first frame presented into the window, the frames per second of the idle loop while
// the samples play and while 100 frames of 640 x 480 play, and the peak memory (maximum resident set)
// with nothing loaded, with the samples and with 100 frames of 640 x 480. The figures count under Xvfb (QT_QPA_PLATFORM=xcb); offscreen
// works too. Figures only; it never passes or fails.
// Usage: app_bench SAMPLES_FOLDER [SECONDS_OF_PLAY]
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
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

// Milliseconds since this process started, from the kernel's start time (10 ms resolution).
double MillisecondsSinceProcessStart() {
  std::ifstream stat("/proc/self/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  for (int i = 3; i <= 22; ++i) fields >> field;  // field 22: start time in clock ticks after boot
  const double startSeconds = std::stod(field) / static_cast<double>(sysconf(_SC_CLK_TCK));
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  return (static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9 - startSeconds) * 1000.0;
}

long PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024;
}

CMainFrame* Frame() { return static_cast<CMainFrame*>(AfxGetMainWnd()); }
CVantoView* View() { return static_cast<CVantoView*>(Frame()->GetActiveView()); }

void Load(const std::vector<std::string>& names) { LoadChosenNames(*View(), names); }

// One 640 x 480 frame, distinct for each number and nowhere black (the colour key).
void WriteFrame(const std::string& path, int number) {
  bmp_bytes::Write(path, bmp_bytes::Make(640, 480, [number](int x, int y) {
    return 0x010101u * static_cast<std::uint32_t>(1 + (x + 3 * y + number) % 200);
  }));
}

}  // namespace

int main(int argc, char** argv) {
  QApplication qt(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s SAMPLES_FOLDER [SECONDS_OF_PLAY]\n", argv[0]);
    return 2;
  }
  const QString samples = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
  const int seconds = argc > 2 ? std::atoi(argv[2]) : 5;
  platform::RegisterProgramResources();
  AfxWinInit(&theApp, 1, argv);  // the bench's own arguments are not the program's
  if (!theApp.InitInstance()) return 1;

  double firstFrameMs = -1;
  long peakIdle = 0;
  long peakSamples = 0;
  long peakLarge = 0;
  double framesPerSecond = 0;
  double largeFramesPerSecond = 0;
  long presentedAtStart = 0;
  QTemporaryDir large;
  using Clock = std::chrono::steady_clock;
  Clock::time_point playStart;

  // The steps run from timers inside the program's own loop, so idle frames happen between them.
  std::function<void()> waitForFirstFrame;
  waitForFirstFrame = [&] {
    if (platform::testing::PresentedFrames() == 0) {
      QTimer::singleShot(1, waitForFirstFrame);
      return;
    }
    firstFrameMs = MillisecondsSinceProcessStart();
    QTimer::singleShot(500, [&] {
      peakIdle = PeakMegabytes();
      std::vector<std::string> names;
      for (const QString& name : QDir(samples).entryList({"*.bmp"}, QDir::Files, QDir::Name)) {
        names.push_back((samples + "/" + name).toStdString());
      }
      Load(names);
      View()->ApplyKey(VK_SPACE);
      presentedAtStart = platform::testing::PresentedFrames();
      playStart = Clock::now();
      QTimer::singleShot(seconds * 1000, [&] {
        const double elapsed = std::chrono::duration<double>(Clock::now() - playStart).count();
        framesPerSecond = static_cast<double>(platform::testing::PresentedFrames() - presentedAtStart) / elapsed;
        peakSamples = PeakMegabytes();
        std::vector<std::string> names;
        for (int i = 0; i < 100; ++i) {
          const std::string path = large.filePath(QString("large%1.bmp").arg(i, 3, 10, QChar('0'))).toStdString();
          WriteFrame(path, i);
          names.push_back(path);
        }
        Load(names);
        View()->ApplyKey(VK_SPACE);
        const long largeStart = platform::testing::PresentedFrames();
        const Clock::time_point largeStartTime = Clock::now();
        QTimer::singleShot(2000, [&, largeStart, largeStartTime] {
          largeFramesPerSecond = static_cast<double>(platform::testing::PresentedFrames() - largeStart) /
                                 std::chrono::duration<double>(Clock::now() - largeStartTime).count();
          peakLarge = PeakMegabytes();
          Frame()->m_hWnd->window->close();
        });
      });
    });
  };
  QTimer::singleShot(0, waitForFirstFrame);
  const int exitCode = theApp.Run();
  AfxWinTerm();

  std::printf("platform                          %s\n", qPrintable(QGuiApplication::platformName()));
  std::printf("process start to first frame      %.0f ms\n", firstFrameMs);
  std::printf("frames per second, samples playing %.0f (over %d s)\n", framesPerSecond, seconds);
  std::printf("frames per second, 640x480 playing %.0f (over 2 s)\n", largeFramesPerSecond);
  std::printf("peak memory, nothing loaded       %ld MB\n", peakIdle);
  std::printf("peak memory, 12 samples           %ld MB\n", peakSamples);
  std::printf("peak memory, 100 frames 640x480   %ld MB\n", peakLarge);
  std::printf("exit code                         %d\n", exitCode);
  return exitCode;
}
