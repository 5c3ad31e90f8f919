// Prints how long a frame saved on disk takes to reach the window while the program is active: the
// real program plays a copy of the samples, paused on the first frame, and that frame's file is
// rewritten 20 times with another colour; each time counts from the file's close to the first
// presentation that shows the new colour in the middle of the window. Then how long a key press
// takes to show while 80 frames of 1920 x 1080 reload: a set of them is loaded, Right is pressed
// every 50 ms, first with the files left alone and then while another thread writes all 80 again,
// and each press counts from its moment to the first presentation after the cursor moved. Medians
// and worst, with the machine's load. With `gif` or `atlas` the set is instead one animated GIF, or one
// sheet with its atlas, of 10 frames of 48 x 48 written by the program's own export, rewritten whole
// each round with its first frame in another colour, which reloads the whole set; the key presses are
// then left out. Run it under Xvfb (bench/under_xvfb.sh) or offscreen. Figures only; it never passes
// or fails.
// Usage: reload_bench SAMPLES_FOLDER [gif|atlas]
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTimer>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/MainFrame.h"
#include "app/VantoApp.h"
#include "bench/chosen_names.h"
#include "platform/ddraw/internal/ddraw_testing.h"
#include "platform/ddraw/internal/presenter.h"
#include "platform/gdi/animation_export.h"
#include "platform/framework/resources/resources.h"
#include "platform/win32/internal/window_qt.h"
#include "tests/support/BmpBytes.h"
#include "viewer/VantoView.h"

namespace {

constexpr int kRounds = 20;
constexpr int kSide = 48;
constexpr int kLargeFrames = 80;
constexpr int kLargeWidth = 1920;
constexpr int kLargeHeight = 1080;
constexpr int kKeyPresses = 20;
constexpr int kKeyIntervalMs = 50;

CMainFrame* Frame() { return static_cast<CMainFrame*>(AfxGetMainWnd()); }
CVantoView* View() { return static_cast<CVantoView*>(Frame()->GetActiveView()); }

// Channels in steps of 8, so that a 16-bit display shows the colour unchanged too; never black.
QRgb ColourOf(int round) { return qRgb(248, 8 * (round % 30) + 8, 8 * ((round * 7) % 30) + 8); }

// One 24-bit frame of a single colour, written in one go.
void WriteFrame(const std::string& path, QRgb colour) {
  bmp_bytes::Write(path, bmp_bytes::Make(kSide, kSide, [colour](int, int) { return colour & 0xFFFFFFu; }));
}

void WriteLargeFrame(const std::string& path, QRgb colour) {
  bmp_bytes::Write(path, bmp_bytes::Make(kLargeWidth, kLargeHeight, [colour](int x, int) {
                     return (colour + static_cast<QRgb>(x % 8)) & 0xFFFFFFu;
                   }));
}

// One file of kSetFrames frames of one colour each, the first in `first`, the others grey, written
// as the program exports them (into a file beside it, renamed over it).
constexpr UINT kSetFrames = 10;
bool WriteSet(const std::string& path, UINT format, QRgb first) {
  ANIMATIONEXPORTOPTIONS options;
  options.format = format;
  options.width = kSide;
  options.height = kSide;
  std::string reason;
  HANIMATIONEXPORT exporter = BeginAnimationExport(path.c_str(), &options, &reason);
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kSide) * kSide * 4);
  for (UINT frame = 0; frame < kSetFrames && exporter != nullptr; ++frame) {
    const QRgb colour = frame == 0 ? first : qRgb(96, 96, 96);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
      rgba[i] = static_cast<std::uint8_t>(qRed(colour));
      rgba[i + 1] = static_cast<std::uint8_t>(qGreen(colour));
      rgba[i + 2] = static_cast<std::uint8_t>(qBlue(colour));
      rgba[i + 3] = 255;
    }
    if (AddAnimationExportFrame(exporter, rgba.data(), kSide * 4, 100, &reason) == FALSE) exporter = nullptr;
  }
  ANIMATIONEXPORTRESULT result;
  if (exporter == nullptr || FinishAnimationExport(exporter, &result, &reason) == FALSE) {
    std::fprintf(stderr, "%s not written: %s\n", path.c_str(), reason.c_str());
    return false;
  }
  return true;
}

void PrintSpread(const char* what, std::vector<double> values) {
  if (values.empty()) {
    std::printf("%-30s none measured\n", what);
    return;
  }
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  const double median = n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
  std::printf("%-30s median %.1f ms, worst %.1f ms (%zu presses)\n", what, median, values.back(), n);
}

// Presses Right every 50 ms for as long as `more` says, and measures each press from its moment to
// the first presentation after the cursor moved; `done` then runs.
class KeyPresses {
 public:
  using Clock = std::chrono::steady_clock;

  KeyPresses() {
    m_poll.setInterval(1);
    m_poll.callOnTimeout([this] { Poll(); });
  }

  void Start(std::function<bool()> more, std::function<void()> done) {
    m_more = std::move(more);
    m_done = std::move(done);
    m_latencies.clear();
    m_next = Clock::now();
    m_poll.start();
  }
  const std::vector<double>& Latencies() const { return m_latencies; }

 private:
  void Poll() {
    const Clock::time_point now = Clock::now();
    CVantoView& view = *View();
    if (m_pressed && m_cursorMoved && platform::testing::PresentedFrames() > m_presentedAtMove) {
      m_latencies.push_back(std::chrono::duration<double, std::milli>(now - m_pressedAt).count());
      m_pressed = false;
    }
    if (m_pressed && !m_cursorMoved && view.m_playList.cursor != m_cursorBefore) {
      m_cursorMoved = true;
      m_presentedAtMove = platform::testing::PresentedFrames();
    }
    if (m_pressed || now < m_next) return;
    if (!m_more()) {
      m_poll.stop();
      const std::function<void()> done = std::move(m_done);  // it may start the next presses
      done();
      return;
    }
    // The press is due at its moment, however late this poll comes to it.
    m_pressedAt = m_next;
    m_next += std::chrono::milliseconds(kKeyIntervalMs);
    m_pressed = true;
    m_cursorMoved = false;
    m_cursorBefore = view.m_playList.cursor;
    QWidget* widget = view.m_hWnd->window.data();
    QCoreApplication::postEvent(widget, new QKeyEvent(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier));
    QCoreApplication::postEvent(widget, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier));
  }

  QTimer m_poll;
  std::function<bool()> m_more;
  std::function<void()> m_done;
  std::vector<double> m_latencies;
  Clock::time_point m_next;
  Clock::time_point m_pressedAt;
  bool m_pressed = false;
  bool m_cursorMoved = false;
  LONG m_cursorBefore = 0;
  long m_presentedAtMove = 0;
};

bool MiddleShows(QRgb colour) {
  const QWidget& client = *Frame()->m_hWnd->client;
  const QImage middle =
      platform::ddraw::PresentedPicture(Frame()->m_hWnd, QRect(client.width() / 2, client.height() / 2, 1, 1));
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
  const std::string setKind = argc > 2 ? argv[2] : "";
  const UINT setFormat = setKind == "gif" ? AEF_GIF : setKind == "atlas" ? AEF_SHEET : 0;
  if (!setKind.empty() && setFormat == 0) {
    std::fprintf(stderr, "usage: %s SAMPLES_FOLDER [gif|atlas]\n", argv[0]);
    return 2;
  }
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
  std::function<void()> keyPhase;
  KeyPresses keys;
  int quietPresses = 0;
  std::vector<double> quietKeys;
  std::vector<double> reloadingKeys;
  double reloadAllMs = 0;
  std::thread writer;
  keyPhase = [&] {
    std::vector<std::string> large;
    for (int i = 0; i < kLargeFrames; ++i) {
      large.push_back(folder.filePath(QString("large%1.bmp").arg(i, 3, 10, QChar('0'))).toStdString());
      WriteLargeFrame(large.back(), qRgb(40, 40, 40));
    }
    LoadChosenNames(*View(), large);
    QTimer::singleShot(500, [&, large] {
      keys.Start([&presses = quietPresses] { return presses++ < kKeyPresses; },
                 [&, large] {
                   quietKeys = keys.Latencies();
                   std::vector<LPDIRECTDRAWSURFACE> before;
                   for (int i = 0; i < kLargeFrames; ++i) before.push_back(View()->m_sprites[i].surface);
                   auto allReloaded = [before] {
                     for (int i = 0; i < kLargeFrames; ++i) {
                       if (View()->m_sprites[i].surface == before[i]) return false;
                     }
                     return true;
                   };
                   const auto start = Clock::now();
                   writer = std::thread([large] {
                     for (const std::string& name : large) WriteLargeFrame(name, qRgb(200, 200, 40));
                   });
                   keys.Start(
                       [allReloaded, start] {
                         return !allReloaded() && Clock::now() - start < std::chrono::seconds(60);
                       },
                       [&, start] {
                         reloadAllMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                         reloadingKeys = keys.Latencies();
                         Frame()->m_hWnd->window->close();
                       });
                 });
    });
  };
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
      if (setFormat != 0) {
        Frame()->m_hWnd->window->close();
        return;
      }
      QTimer::singleShot(0, keyPhase);
      return;
    }
    QTimer::singleShot(300, nextRound);  // quiet in between, as between an artist's saves
  };
  const std::string setFile = folder.filePath(setFormat == AEF_GIF ? "walk.gif" : "walk.json").toStdString();
  const auto rewrite = [&](QRgb colour) {
    if (setFormat == 0) {
      WriteFrame(names.front(), colour);
    } else if (!WriteSet(setFile, setFormat, colour)) {
      Frame()->m_hWnd->window->close();
    }
  };
  nextRound = [&] {
    rewrite(ColourOf(round));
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
    rewrite(qRgb(8, 8, 8));
    if (setFormat == 0) {
      LoadChosenNames(*View(), names);
    } else if (View()->TakeSpriteNames({setFile}) == 1) {
      View()->LoadSprites();
    }
    QTimer::singleShot(500, nextRound);
  };
  QTimer::singleShot(0, start);
  const int exitCode = theApp.Run();
  if (writer.joinable()) writer.join();
  AfxWinTerm();

  std::vector<double> sorted = latencies;
  std::sort(sorted.begin(), sorted.end());
  double load[3] = {};
  if (FILE* file = std::fopen("/proc/loadavg", "r")) {
    if (std::fscanf(file, "%lf %lf %lf", &load[0], &load[1], &load[2]) != 3) load[0] = -1;
    std::fclose(file);
  }
  std::printf("platform                       %s\n", qPrintable(QGuiApplication::platformName()));
  if (setFormat != 0) std::printf("set                            one %s of %u frames\n", setKind.c_str(), kSetFrames);
  std::printf("reloads measured               %zu of %d\n", sorted.size(), kRounds);
  if (!sorted.empty()) {
    const std::size_t n = sorted.size();
    const double median = n % 2 == 1 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
    std::printf("save to screen, median         %.1f ms\n", median);
    std::printf("save to screen, best / worst   %.1f / %.1f ms\n", sorted.front(), sorted.back());
  }
  if (setFormat == 0) {
    PrintSpread("key press, files left alone", quietKeys);
    PrintSpread("key press, 80 frames reload", reloadingKeys);
    std::printf("80 frames of 1920 x 1080 reloaded in %.0f ms\n", reloadAllMs);
  }
  std::printf("load average, cores            %.2f %.2f %.2f, %ld\n", load[0], load[1], load[2],
              sysconf(_SC_NPROCESSORS_ONLN));
  std::printf("exit code                      %d\n", exitCode);
  return exitCode;
}
