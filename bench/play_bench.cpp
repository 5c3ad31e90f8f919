// Prints how the real program plays sets L (640 x 480) and X (1920 x 1080) on a real X server: the
// frames composed per second (the overlay's FPS figure, counted the same way: one reading a second,
// median and range of 10), the pacing (over 10 s of play, the median and the longest time between
// two frames of the play list, seen within a millisecond, against the frame delay, and how many
// play-list positions were never on screen), and the processor time the program takes while another
// X client holds the focus.
// Run it under Xvfb + openbox: bench/under_xvfb.sh build/bench/play_bench [SET...] (default: L X).
// Figures only; it never passes or fails.
#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <X11/Xlib.h>
#include <sys/resource.h>

#include <algorithm>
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
#include "bench/frame_sets.h"
#include "platform/ddraw/internal/ddraw_testing.h"
#include "platform/framework/resources/resources.h"
#include "platform/win32/internal/window_qt.h"
#include "viewer/VantoView.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kReadings = 10;
constexpr double kPacingSeconds = 10.0;

CMainFrame* Frame() { return static_cast<CMainFrame*>(AfxGetMainWnd()); }
CVantoView& View() { return *static_cast<CVantoView*>(Frame()->GetActiveView()); }

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double ProcessorSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// A window of another X client that takes the focus, so that the program is no longer active.
class FocusThief {
 public:
  bool Take() {
    m_display = XOpenDisplay(nullptr);
    if (m_display == nullptr) return false;
    m_window = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 800, 600, 100, 100, 0, 0, 0);
    XMapRaised(m_display, m_window);
    XSync(m_display, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // mapped by the window manager
    XSetInputFocus(m_display, m_window, RevertToParent, CurrentTime);
    XSync(m_display, False);
    return true;
  }
  ~FocusThief() {
    if (m_display != nullptr) XCloseDisplay(m_display);
  }

 private:
  Display* m_display = nullptr;
  Window m_window = 0;
};

struct SetFigures {
  char set;
  std::vector<double> fps;
  double medianInterval = 0;
  double longestInterval = 0;
  long intervals = 0;
  long unseen = 0;
};

// The steps, each started from a timer inside the program's own loop, so that idle frames run between.
class Script {
 public:
  Script(std::vector<char> sets, const QTemporaryDir& folder) : m_sets(std::move(sets)), m_folder(folder) {
    QObject::connect(&m_watch, &QTimer::timeout, [this] { WatchCursor(); });
  }

  void Start() { WaitForFirstFrame(); }
  const std::vector<SetFigures>& Figures() const { return m_figures; }
  double InactiveLoad() const { return m_inactiveLoad; }

 private:
  void WaitForFirstFrame() {
    if (platform::testing::PresentedFrames() == 0 || Frame()->m_appActive == 0) {
      QTimer::singleShot(10, [this] { WaitForFirstFrame(); });
      return;
    }
    NextSet();
  }

  void NextSet() {
    if (m_next == m_sets.size()) {
      MeasureInactive();
      return;
    }
    const char set = m_sets[m_next++];
    CVantoView& view = View();
    view.m_fileCount = 0;
    for (SpriteEntry& row : view.m_sprites) row.name.clear();
    for (int i = 0; i < frame_sets::kFrames; ++i) {
      view.m_sprites[view.m_fileCount++].name =
          m_folder.filePath(QString::fromStdString(frame_sets::FrameName(set, i))).toStdString();
    }
    view.LoadSprites();
    view.ApplyKey(VK_SPACE);
    m_figures.push_back({set, {}, 0, 0, 0, 0});
    QTimer::singleShot(1000, [this] { ReadFps(); });  // settled
  }

  // One reading a second, as the overlay counts it.
  void ReadFps() {
    const long presented = platform::testing::PresentedFrames();
    const Clock::time_point now = Clock::now();
    if (m_readingStart != Clock::time_point{}) {
      m_figures.back().fps.push_back(static_cast<double>(presented - m_readingFrames) /
                                     std::chrono::duration<double>(now - m_readingStart).count());
    }
    m_readingFrames = presented;
    m_readingStart = now;
    if (static_cast<int>(m_figures.back().fps.size()) < kReadings) {
      QTimer::singleShot(1000, [this] { ReadFps(); });
      return;
    }
    m_readingStart = {};
    m_changes.clear();
    m_lastCursor = View().m_playList.cursor;
    m_pacingStart = Clock::now();
    // Every millisecond: a zero timer would keep the loop from ever going idle. A change is seen up to
    // a millisecond late, alike at both ends of an interval, so the median interval is not shifted.
    m_watch.setTimerType(Qt::PreciseTimer);
    m_watch.start(1);
  }

  void WatchCursor() {
    const LONG cursor = View().m_playList.cursor;
    const Clock::time_point now = Clock::now();
    if (cursor != m_lastCursor) {
      const LONG count = View().m_playList.count;
      const LONG step = (cursor - m_lastCursor + count) % count;
      m_figures.back().unseen += step - 1;
      m_changes.push_back(now);
      m_lastCursor = cursor;
    }
    if (std::chrono::duration<double>(now - m_pacingStart).count() < kPacingSeconds) return;
    m_watch.stop();
    std::vector<double> intervals;
    for (std::size_t i = 1; i < m_changes.size(); ++i) {
      intervals.push_back(std::chrono::duration<double, std::milli>(m_changes[i] - m_changes[i - 1]).count());
    }
    SetFigures& figures = m_figures.back();
    figures.intervals = static_cast<long>(intervals.size());
    figures.medianInterval = Median(intervals);
    figures.longestInterval = intervals.empty() ? 0 : *std::max_element(intervals.begin(), intervals.end());
    View().ApplyKey(VK_SPACE);
    NextSet();
  }

  void MeasureInactive() {
    if (!m_thief.Take()) {
      Frame()->m_hWnd->window->close();
      return;
    }
    WaitUntilInactive();
  }

  void WaitUntilInactive() {
    if (Frame()->m_appActive != 0) {
      QTimer::singleShot(10, [this] { WaitUntilInactive(); });
      return;
    }
    View().ApplyKey(VK_SPACE);  // playing, as far as the view knows
    QTimer::singleShot(500, [this] {
      const double processor = ProcessorSeconds();
      const Clock::time_point start = Clock::now();
      QTimer::singleShot(3000, [this, processor, start] {
        m_inactiveLoad = (ProcessorSeconds() - processor) / std::chrono::duration<double>(Clock::now() - start).count();
        Frame()->m_hWnd->window->close();
      });
    });
  }

  std::vector<char> m_sets;
  const QTemporaryDir& m_folder;
  std::size_t m_next = 0;
  std::vector<SetFigures> m_figures;
  long m_readingFrames = 0;
  Clock::time_point m_readingStart;
  Clock::time_point m_pacingStart;
  LONG m_lastCursor = 0;
  std::vector<Clock::time_point> m_changes;
  QTimer m_watch;
  FocusThief m_thief;
  double m_inactiveLoad = -1;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication qt(argc, argv);
  std::vector<char> sets;
  for (int i = 1; i < argc; ++i) {
    if (frame_sets::FindSet(argv[i][0]) == nullptr || argv[i][1] != '\0') {
      std::fprintf(stderr, "usage: %s [SET...]   (sets S, L, X; default L X)\n", argv[0]);
      return 2;
    }
    sets.push_back(argv[i][0]);
  }
  if (sets.empty()) sets = {'L', 'X'};
  QTemporaryDir folder;
  for (const char set : sets) {
    for (int i = 0; i < frame_sets::kFrames; ++i) {
      frame_sets::WriteFrame(folder.filePath(QString::fromStdString(frame_sets::FrameName(set, i))).toStdString(),
                             *frame_sets::FindSet(set), i);
    }
  }
  std::ifstream loadFile("/proc/loadavg");
  std::string load;
  std::getline(loadFile, load);

  platform::RegisterProgramResources();
  AfxWinInit(&theApp, 1, argv);  // the bench's own arguments are not the program's
  if (!theApp.InitInstance()) return 1;
  Script script(sets, folder);
  QTimer::singleShot(0, [&] { script.Start(); });
  const int exitCode = theApp.Run();
  AfxWinTerm();

  std::printf("machine: %u cores, load average %s; platform %s\n", std::thread::hardware_concurrency(),
              load.c_str(), qPrintable(QGuiApplication::platformName()));
  for (const SetFigures& figures : script.Figures()) {
    std::vector<double> sorted = figures.fps;
    std::sort(sorted.begin(), sorted.end());
    std::printf("set %c: %.0f frames/s (median of %zu readings, %.0f to %.0f)\n", figures.set, Median(figures.fps),
                figures.fps.size(), sorted.empty() ? 0 : sorted.front(), sorted.empty() ? 0 : sorted.back());
    std::printf("set %c: over %.0f s, %ld frame changes, median interval %.2f ms, longest %.2f ms (delay %d ms), %ld positions never shown\n",
                figures.set, kPacingSeconds, figures.intervals, figures.medianInterval, figures.longestInterval,
                static_cast<int>(CAnimationState::kInitialFrameDelay), figures.unseen);
  }
  std::printf("while inactive: %.1f %% of a core\n", 100.0 * script.InactiveLoad());
  return exitCode;
}
