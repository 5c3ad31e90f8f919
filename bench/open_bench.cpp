// Prints how long a user waits to see a set after choosing it: the time from Enter in the program's
// own file dialog to the first sprite on screen, for sets S (64 x 64), L (640 x 480) and X
// (1920 x 1080), 100 distinct 24-bit frames each, and P (the PNG set L, 100 640 x 480 frames with alpha,
// on request), median of 5 runs (with min and max). It acts as the
// user on the X server, through XTest: each run starts the program in the set's folder, opens the
// file dialog through the menu, types the 100 names and presses Enter, then watches a block at the
// middle of the view, every millisecond, until it shows the frames' marker colour (frame_sets.h).
// Watching for that colour, not for any change, keeps the file dialog, the progress window and the
// overlay's texts, which all cover or touch the middle at times, from passing for the sprite.
// Run it under Xvfb + openbox: bench/under_xvfb.sh build/bench/open_bench build/app/vanto [SET...]
// (default: S X L, set L last). Figures only; it never passes or fails on a clock, but it stops with
// an error when a window or the sprite does not show within the time-out. The machine's cores and
// load average come first.
// The frame sets come first: they write PNG frames with Qt, whose headers must precede Xlib's macros.
#include "bench/frame_sets.h"
#include "tests/support/ActiveWindow.h"

#include <X11/Xatom.h>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kRuns = 5;
constexpr auto kTimeOut = 20s;
constexpr char kMainTitle[] = "Vanto Version1.0";
constexpr char kDialogTitle[] = "File Open";
// The view fills the main window below its menu bar; the menu's places are those a user clicks.
constexpr int kViewHeight = 460;
constexpr int kFileMenuX = 20, kFileMenuY = 9;
constexpr int kOpenItemX = 40, kOpenItemY = 30;
constexpr int kProbe = 8;           // the side of the watched block, in pixels
constexpr int kColourSlack = 8;     // per channel, for screens that store fewer bits a colour

[[noreturn]] void Fail(const std::string& what) { throw std::runtime_error(what); }

// Windows come and go while the tree is read: a request about one that is gone fails, and that is all.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Polls until `done` holds, or fails with `what` after the time-out.
template <typename Done>
void WaitFor(const char* what, Done done, std::chrono::milliseconds pause = 20ms) {
  const auto deadline = Clock::now() + kTimeOut;
  while (!done()) {
    if (Clock::now() > deadline) Fail(std::string(what) + " after 20 s");
    std::this_thread::sleep_for(pause);
  }
}

// The program under test, in its own process, started in the set's folder.
class Program {
 public:
  Program(const std::string& binary, const std::string& folder) {
    m_pid = fork();
    if (m_pid < 0) Fail("cannot start the program");
    if (m_pid == 0) {
      const int null = open("/dev/null", O_WRONLY);
      if (null >= 0) {
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
      }
      if (chdir(folder.c_str()) == 0) execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~Program() {
    kill(m_pid, SIGTERM);
    const auto deadline = Clock::now() + 5s;
    while (waitpid(m_pid, nullptr, WNOHANG) == 0) {
      if (Clock::now() > deadline) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
        return;
      }
      std::this_thread::sleep_for(10ms);
    }
  }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  pid_t Pid() const { return m_pid; }
  bool Running() const { return waitpid(m_pid, nullptr, WNOHANG) == 0; }

  // User and system time so far, in clock ticks.
  long CpuTicks() const {
    std::ifstream stat("/proc/" + std::to_string(m_pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const std::size_t after = text.rfind(')');
    if (after == std::string::npos) return -1;
    // Fields after the name: state is the 3rd of the line, utime the 14th and stime the 15th.
    std::istringstream fields(text.substr(after + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
      if (i == 14) utime = std::stol(field);
      if (i == 15) stime = std::stol(field);
    }
    return utime + stime;
  }

 private:
  pid_t m_pid = -1;
};

class XUser {
 public:
  XUser() {
    m_display = XOpenDisplay(nullptr);
    if (m_display == nullptr) Fail("cannot open the X display (run under bench/under_xvfb.sh)");
    int event, error, major, minor;
    if (!XTestQueryExtension(m_display, &event, &error, &major, &minor)) Fail("the X server lacks XTest");
    m_root = DefaultRootWindow(m_display);
    XSetErrorHandler(IgnoreError);
  }
  ~XUser() { XCloseDisplay(m_display); }
  XUser(const XUser&) = delete;
  XUser& operator=(const XUser&) = delete;

  // The viewable window of the process named exactly `title`, anywhere in the tree (the window
  // manager puts each top-level window into a frame of its own).
  std::optional<Window> FindWindow(const char* title, pid_t pid) {
    XSync(m_display, False);
    return Find(m_root, title, pid);
  }

  struct Rect {
    int x, y, width, height;
  };
  Rect Geometry(Window window) {
    XWindowAttributes attributes;
    XGetWindowAttributes(m_display, window, &attributes);
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(m_display, window, m_root, 0, 0, &x, &y, &child);
    return {x, y, attributes.width, attributes.height};
  }

  // As a pager asks the window manager to, then until it has.
  void Activate(Window window) {
    AskToActivate(m_display, window);
    WaitFor("the main window was not activated", [&] { return ActiveWindow(m_display) == window; });
  }

  void Click(int x, int y) {
    XTestFakeMotionEvent(m_display, DefaultScreen(m_display), x, y, CurrentTime);
    XTestFakeButtonEvent(m_display, 1, True, CurrentTime);
    XTestFakeButtonEvent(m_display, 1, False, CurrentTime);
    XSync(m_display, False);
  }

  void Type(const std::string& text) {
    const KeyCode shift = XKeysymToKeycode(m_display, XK_Shift_L);
    for (const char c : text) {
      const KeySym symbol = static_cast<unsigned char>(c);  // Latin-1 key symbols are the characters
      const KeyCode code = XKeysymToKeycode(m_display, symbol);
      if (code == 0) Fail(std::string("no key types '") + c + "'");
      const bool shifted = XkbKeycodeToKeysym(m_display, code, 0, 0) != symbol;
      if (shifted) XTestFakeKeyEvent(m_display, shift, True, CurrentTime);
      XTestFakeKeyEvent(m_display, code, True, CurrentTime);
      XTestFakeKeyEvent(m_display, code, False, CurrentTime);
      if (shifted) XTestFakeKeyEvent(m_display, shift, False, CurrentTime);
      XFlush(m_display);
    }
    XSync(m_display, False);
  }

  void PressEnter() {
    const KeyCode enter = XKeysymToKeycode(m_display, XK_Return);
    XTestFakeKeyEvent(m_display, enter, True, CurrentTime);
    XTestFakeKeyEvent(m_display, enter, False, CurrentTime);
    XFlush(m_display);
  }

  // Whether every pixel of the block at (x, y) on the screen shows `colour` (0xRRGGBB).
  bool Shows(int x, int y, std::uint32_t colour) {
    XImage* image = XGetImage(m_display, m_root, x, y, kProbe, kProbe, AllPlanes, ZPixmap);
    if (image == nullptr) Fail("cannot read the screen");
    bool all = true;
    for (int row = 0; row < kProbe && all; ++row) {
      for (int column = 0; column < kProbe && all; ++column) {
        all = Near(Rgb(image, XGetPixel(image, column, row)), colour);
      }
    }
    XDestroyImage(image);
    return all;
  }

 private:
  Atom Intern(const char* name) { return XInternAtom(m_display, name, False); }

  std::optional<long> Cardinal(Window window, const char* property) {
    Atom type;
    int format;
    unsigned long count, left;
    unsigned char* data = nullptr;
    std::optional<long> value;
    if (XGetWindowProperty(m_display, window, Intern(property), 0, 1, False, XA_CARDINAL, &type, &format, &count, &left,
                           &data) == Success &&
        data != nullptr && count == 1) {
      value = *reinterpret_cast<long*>(data);
    }
    if (data != nullptr) XFree(data);
    return value;
  }

  std::string Title(Window window) {
    Atom type;
    int format;
    unsigned long count, left;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(m_display, window, Intern("_NET_WM_NAME"), 0, 256, False, Intern("UTF8_STRING"), &type,
                           &format, &count, &left, &data) == Success &&
        data != nullptr) {
      title.assign(reinterpret_cast<char*>(data), count);
    }
    if (data != nullptr) XFree(data);
    if (title.empty()) {
      char* name = nullptr;
      if (XFetchName(m_display, window, &name) && name != nullptr) title = name;
      if (name != nullptr) XFree(name);
    }
    return title;
  }

  std::optional<Window> Find(Window window, const char* title, pid_t pid) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(m_display, window, &attributes) && attributes.map_state == IsViewable &&
        Title(window) == title && Cardinal(window, "_NET_WM_PID").value_or(pid) == pid) {
      return window;
    }
    Window root, parent, *children = nullptr;
    unsigned int count = 0;
    std::optional<Window> found;
    if (XQueryTree(m_display, window, &root, &parent, &children, &count)) {
      for (unsigned int i = 0; i < count && !found; ++i) found = Find(children[i], title, pid);
    }
    if (children != nullptr) XFree(children);
    return found;
  }

  static std::uint32_t Rgb(const XImage* image, unsigned long pixel) {
    const auto channel = [pixel](unsigned long mask) {
      if (mask == 0) return 0u;
      int shift = 0;
      while (((mask >> shift) & 1) == 0) ++shift;
      const unsigned long value = (pixel & mask) >> shift, top = mask >> shift;
      return static_cast<std::uint32_t>(value * 255 / top);
    };
    return channel(image->red_mask) << 16 | channel(image->green_mask) << 8 | channel(image->blue_mask);
  }

  static bool Near(std::uint32_t a, std::uint32_t b) {
    for (int shift = 0; shift < 24; shift += 8) {
      const int difference = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
      if (difference > kColourSlack || difference < -kColourSlack) return false;
    }
    return true;
  }

  Display* m_display = nullptr;
  Window m_root = None;
};

// Once the program has used no processor time for a while, it has handled every key it was sent:
// while its file dialog is open, it renders nothing.
void WaitUntilIdle(const Program& program) {
  long last = program.CpuTicks();
  int quiet = 0;
  WaitFor("the program kept busy with the typed names", [&] {
    const long now = program.CpuTicks();
    quiet = now == last ? quiet + 1 : 0;
    last = now;
    return quiet >= 3;
  }, 100ms);
}

// One run: from Enter in the file dialog to the marker at the middle of the view.
double OpenOnce(XUser& user, const std::string& binary, const std::string& folder, const std::string& names) {
  Program program(binary, folder);
  std::optional<Window> main;
  WaitFor("no window named 'Vanto Version1.0'", [&] {
    if (!program.Running()) Fail("the program ended before showing its window");
    return (main = user.FindWindow(kMainTitle, program.Pid())).has_value();
  });
  user.Activate(*main);
  std::this_thread::sleep_for(300ms);  // the window manager places the window; then its menu bar takes clicks
  const XUser::Rect placed = user.Geometry(*main);
  user.Click(placed.x + kFileMenuX, placed.y + kFileMenuY);
  std::this_thread::sleep_for(300ms);
  user.Click(placed.x + kOpenItemX, placed.y + kOpenItemY);
  WaitFor("no window named 'File Open'", [&] { return user.FindWindow(kDialogTitle, program.Pid()).has_value(); });
  std::this_thread::sleep_for(300ms);  // the name field takes keys once the dialog has its focus
  user.Type(names);
  WaitUntilIdle(program);

  // Where the window is now, long after it was shown: a window just shown may still change its size.
  const XUser::Rect window = user.Geometry(*main);
  const int probeX = window.x + window.width / 2 - kProbe / 2;
  const int probeY = window.y + window.height - kViewHeight / 2 - kProbe / 2;
  if (user.Shows(probeX, probeY, frame_sets::kMarker)) Fail("the marker colour shows before any set is loaded");

  const auto start = Clock::now();
  user.PressEnter();
  const auto deadline = start + kTimeOut;
  while (!user.Shows(probeX, probeY, frame_sets::kMarker)) {
    if (Clock::now() > deadline) {
      Fail("no sprite on screen 20 s after Enter (watched " + std::to_string(kProbe) + " x " + std::to_string(kProbe) +
           " at " + std::to_string(probeX) + "," + std::to_string(probeY) + ")");
    }
    // A watcher that never rests, and the X server answering it, would take two cores from the
    // program's decoding workers; a millisecond's rest costs a millisecond of resolution at most.
    std::this_thread::sleep_for(1ms);
  }
  return Milliseconds(Clock::now() - start);
}

// The set's frames in a folder of their own, gone again with this object.
class SetFolder {
 public:
  SetFolder(const std::string& parent, const frame_sets::SetSize& set) : m_path(parent + "/" + set.name) {
    if (mkdir(m_path.c_str(), 0700) != 0) Fail("cannot make " + m_path);
    for (int i = 0; i < frame_sets::kFrames; ++i) {
      m_names.push_back(frame_sets::FrameName(set.name, i));
      frame_sets::WriteFrame(m_path + "/" + m_names.back(), set, i);
    }
  }
  ~SetFolder() {
    for (const std::string& name : m_names) std::remove((m_path + "/" + name).c_str());
    rmdir(m_path.c_str());
  }
  SetFolder(const SetFolder&) = delete;
  SetFolder& operator=(const SetFolder&) = delete;

  const std::string& Path() const { return m_path; }
  // As the file dialog's name field takes several: each in double quotes, a space after each.
  std::string TypedNames() const {
    std::string typed;
    for (const std::string& name : m_names) typed += "\"" + name + "\" ";
    return typed;
  }

 private:
  std::string m_path;
  std::vector<std::string> m_names;
};

void PrintMachine() {
  std::ifstream loadavg("/proc/loadavg");
  std::string load;
  std::getline(loadavg, load);
  std::printf("machine: %u cores, load average %s\n", std::thread::hardware_concurrency(), load.c_str());
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: open_bench PROGRAM [SET...]   (sets S, L, X; default S X L)\n");
    return 2;
  }
  // The program starts in each set's folder: its path must not depend on this one.
  char* resolved = realpath(argv[1], nullptr);
  if (resolved == nullptr) {
    std::fprintf(stderr, "open_bench: no program at %s\n", argv[1]);
    return 1;
  }
  const std::string binary = resolved;
  std::free(resolved);
  std::string order = "SXL";
  if (argc > 2) {
    order.clear();
    for (int i = 2; i < argc; ++i) order += argv[i][0];
  }
  PrintMachine();

  const char* tmp = std::getenv("TMPDIR");
  std::string folder = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/open_bench.XXXXXX";
  if (mkdtemp(folder.data()) == nullptr) {
    std::fprintf(stderr, "open_bench: cannot make a temporary folder\n");
    return 1;
  }
  int status = 0;
  try {
    XUser user;
    for (const char wanted : order) {
      const frame_sets::SetSize* set = frame_sets::FindSet(wanted);
      if (set == nullptr) continue;
      const SetFolder frames(folder, *set);
      const std::string names = frames.TypedNames();
      std::vector<double> times;
      for (int run = 0; run < kRuns; ++run) times.push_back(OpenOnce(user, binary, frames.Path(), names));
      std::sort(times.begin(), times.end());
      std::printf("open %c: median %.0f ms (min %.0f, max %.0f) over %d runs, Enter → first sprite on screen\n",
                  set->name, times[kRuns / 2], times.front(), times.back(), kRuns);
      std::fflush(stdout);
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "open_bench: %s\n", error.what());
    status = 1;
  }
  rmdir(folder.c_str());
  return status;
}
