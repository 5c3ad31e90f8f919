// Prints how fast the viewer's whole frame runs on a real X server, against the bare work of the same
// frame measured in the same run. Run it under Xvfb (bench/under_xvfb.sh build/bench/frame_bench).
// A frame, through the program's own code: ClearBackSurface, a centred 640 x 480 sprite through
// BltClipped, the 19 overlay texts through COverlayFont::PutText on the back surface's device context,
// and Present into a 638 x 460 client area of a window on the X server. The ceiling, with plain memory
// operations and Xlib: a memset of the back surface, the sprite's rows copied in, a nearest-neighbour
// scale into a 638 x 460 picture and its upload into the same window by MIT-SHM (a plain XPutImage,
// waited for, when the server lacks it). Both run in alternating
// batches, each batch until the server has its last picture, so that a busy machine slows both
// alike. Then, each in batches alternating with the default frame: the artist's view's heaviest
// frame (a 64 x 64 sprite zoomed 8x, keyed, over the checkerboard and the onion skin of both
// neighbours, tinted, the texts outlined), the frame with every check on (the pixel readout, the grid
// at 8x, the difference from the previous frame and the alignment over the same two frames) and the
// default frame in full screen at 1920 x 1080 (the picture at twice its size, centred):
// a frameless 1920 x 1080 window beside the default one, when the screen is wide enough for both
// (XSESSION_SCREEN=2600x1100 bench/under_xvfb.sh build/bench/frame_bench). Figures only; it never
// passes or fails.
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <optional>
#include <vector>

#include "bench/frame_stage.h"
#include "bench/viewer_frame.h"
#include "viewer/ViewSettings.h"

namespace {

constexpr int kClientWidth = 638;
constexpr int kClientHeight = 460;
constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kBatch = 50;
constexpr double kSeconds = 3.0;
constexpr int kFullWidth = 1920;
constexpr int kFullHeight = 1080;
constexpr int kSmall = 64;  // the heaviest view's sprite, each way

// The viewer's overlay while set L plays.
constexpr auto kTexts = viewer_frame::OverlayTexts({"L_0017.bmp", "640", "480", "100", true});

// The bare upload into the frame's own X window, so that both sides write the same visible pixels:
// one picture in shared memory when the server offers MIT-SHM, written again only once the server
// has reported it done with the last upload (what a single picture allows, as the window's own
// backing store has one), so that the frame's other work overlaps the server's copy.
class XUpload {
 public:
  bool Open(Window window) {
    m_display = XOpenDisplay(nullptr);
    if (m_display == nullptr) return false;
    const int screen = DefaultScreen(m_display);
    m_window = window;
    m_gc = XCreateGC(m_display, m_window, 0, nullptr);
    Visual* visual = DefaultVisual(m_display, screen);
    const int depth = DefaultDepth(m_display, screen);
    m_usesShm = XShmQueryExtension(m_display);
    if (m_usesShm) {
      m_completion = XShmGetEventBase(m_display) + ShmCompletion;
      m_image = XShmCreateImage(m_display, visual, depth, ZPixmap, nullptr, &m_shm, kClientWidth, kClientHeight);
      if (m_image == nullptr) return false;
      m_shm.shmid =
          shmget(IPC_PRIVATE, static_cast<std::size_t>(m_image->bytes_per_line) * kClientHeight, IPC_CREAT | 0600);
      m_shm.shmaddr = m_image->data = static_cast<char*>(shmat(m_shm.shmid, nullptr, 0));
      m_shm.readOnly = False;
      XShmAttach(m_display, &m_shm);
      XSync(m_display, False);
      shmctl(m_shm.shmid, IPC_RMID, nullptr);  // gone once both sides detach
    } else {
      m_pixels.resize(static_cast<std::size_t>(kClientWidth) * kClientHeight);
      m_image = XCreateImage(m_display, visual, depth, ZPixmap, 0, reinterpret_cast<char*>(m_pixels.data()),
                             kClientWidth, kClientHeight, 32, kClientWidth * 4);
      if (m_image == nullptr) return false;
    }
    XSync(m_display, False);
    return m_image->bits_per_pixel == 32;
  }

  void Close() {
    if (m_display == nullptr) return;
    if (m_image != nullptr) {
      WaitUntilDone();
      if (m_usesShm) {
        XShmDetach(m_display, &m_shm);
        XSync(m_display, False);
        shmdt(m_shm.shmaddr);
      }
      m_image->data = nullptr;  // shared memory or the vector own the pixels
      XDestroyImage(m_image);
    }
    XFreeGC(m_display, m_gc);
    XCloseDisplay(m_display);
    m_display = nullptr;
  }

  bool UsesShm() const { return m_usesShm; }
  int Stride() const { return m_image->bytes_per_line / 4; }

  // The picture, once the server is done with its last upload.
  std::uint32_t* Pixels() {
    WaitUntilDone();
    return reinterpret_cast<std::uint32_t*>(m_image->data);
  }

  void Put() {
    if (m_usesShm) {
      XShmPutImage(m_display, m_window, m_gc, m_image, 0, 0, 0, 0, kClientWidth, kClientHeight, True);
      m_pending = true;
      XFlush(m_display);
    } else {
      XPutImage(m_display, m_window, m_gc, m_image, 0, 0, 0, 0, kClientWidth, kClientHeight);
      XSync(m_display, False);
    }
  }

  void WaitUntilDone() {
    while (m_pending) {
      XEvent event;
      XNextEvent(m_display, &event);
      if (event.type == m_completion) m_pending = false;
    }
  }

 private:
  Display* m_display = nullptr;
  Window m_window = 0;
  GC m_gc = nullptr;
  XImage* m_image = nullptr;
  XShmSegmentInfo m_shm{};
  std::vector<std::uint32_t> m_pixels;
  bool m_usesShm = false;
  bool m_pending = false;
  int m_completion = -1;
};

struct Rates {
  double frame;
  double ceiling;
};

template <typename Frame, typename Ceiling, typename CeilingDone>
Rates MeasureBoth(Frame frame, Ceiling ceiling, CeilingDone ceilingDone) {
  using Clock = std::chrono::steady_clock;
  for (int i = 0; i < 100; ++i) frame();
  for (int i = 0; i < 100; ++i) ceiling();
  double frameSeconds = 0;
  double ceilingSeconds = 0;
  long batches = 0;
  while (frameSeconds + ceilingSeconds < 2 * kSeconds) {
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < kBatch; ++i) frame();
    QApplication::sync();  // the batch's last picture has reached the server
    const Clock::time_point middle = Clock::now();
    for (int i = 0; i < kBatch; ++i) ceiling();
    ceilingDone();  // the batch's last picture has reached the server
    frameSeconds += std::chrono::duration<double>(middle - start).count();
    ceilingSeconds += std::chrono::duration<double>(Clock::now() - middle).count();
    ++batches;
    QApplication::processEvents();  // as the loop does between frames
  }
  return {batches * kBatch / frameSeconds, batches * kBatch / ceilingSeconds};
}

// A 64 x 64 stand-in for a walker, as the loader leaves a sprite: a quarter of its pixels black, its
// colour key, the rest a gradient (`shift` moves the pattern, for the previous frame); null when it
// can't be made.
LPDIRECTDRAWSURFACE MakeSprite(CDisplayScreen& screen, int width, int height, int shift) {
  LPDIRECTDRAWSURFACE sprite = surface_pixels::MakeOffScreen(screen.GetDirectDraw(), width, height, 32);
  DDSURFACEDESC desc{};
  desc.dwSize = DDSURFACEDESC_SIZE;
  if (sprite == nullptr || FAILED(sprite->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr))) return sprite;
  for (int y = 0; y < height; ++y) {
    auto* row = static_cast<std::uint8_t*>(desc.lpSurface) + static_cast<std::ptrdiff_t>(y) * desc.lPitch;
    for (int x = 0; x < width; ++x) {
      const std::uint32_t value = (x + y + shift) % 4 == 0 ? 0 : static_cast<std::uint32_t>(x << 18 | y << 10 | 0x40);
      std::memcpy(row + 4 * x, &value, 4);
    }
  }
  sprite->Unlock(nullptr);
  DDCOLORKEY black{};
  sprite->SetColorKey(DDCKEY_SRCBLT, &black);
  return sprite;
}

void PrintRatio(const char* what, const Rates& rates) {
  std::printf("%s: %.0f frames/s, default frame %.0f frames/s in the same batches, ratio %.2f\n", what, rates.ceiling,
              rates.frame, rates.ceiling / rates.frame);
}

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("DISPLAY") == nullptr) {
    std::printf("no X display: run it under bench/under_xvfb.sh\n");
    return 1;
  }
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  QApplication app(argc, argv);

  std::vector<std::uint32_t> spritePixels(static_cast<std::size_t>(kWidth) * kHeight);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) spritePixels[y * kWidth + x] = static_cast<std::uint32_t>(x << 16 | y << 8 | 0x40);
  }
  viewer_frame::Stage stage;
  if (!stage.Open(kClientWidth, kClientHeight, kWidth, kHeight, spritePixels)) return 1;
  CDisplayScreen& screen = stage.screen;

  auto frame = [&] { viewer_frame::ComposeFrame(screen, stage.sprite, kWidth, kHeight, stage.font, kTexts); };

  XUpload upload;
  if (!upload.Open(static_cast<Window>(stage.window.winId()))) {
    std::printf("no X image to upload\n");
    return 1;
  }
  // The ceiling works on the same back surface memory.
  screen.LockBackSurface();
  auto* back = static_cast<std::uint8_t*>(screen.m_desc.lpSurface);
  const std::size_t pitch = static_cast<std::size_t>(screen.m_desc.lPitch);
  screen.UnlockBackSurface();
  std::vector<int> columns(kClientWidth);
  for (int x = 0; x < kClientWidth; ++x) columns[x] = (2 * x + 1) * kWidth / (2 * kClientWidth);
  auto ceiling = [&] {
    std::memset(back, 0, pitch * kHeight);
    for (int y = 0; y < kHeight; ++y) {
      std::memcpy(back + y * pitch, &spritePixels[static_cast<std::size_t>(y) * kWidth], kWidth * 4);
    }
    std::uint32_t* shown = upload.Pixels();
    for (int y = 0; y < kClientHeight; ++y) {
      const auto* in = reinterpret_cast<const std::uint32_t*>(back + (2 * y + 1) * kHeight / (2 * kClientHeight) * pitch);
      std::uint32_t* out = shown + static_cast<std::ptrdiff_t>(y) * upload.Stride();
      for (int x = 0; x < kClientWidth; ++x) out[x] = in[columns[x]];
    }
    upload.Put();
  };

  const Rates rates = MeasureBoth(frame, ceiling, [&] { upload.WaitUntilDone(); });
  const bool ceilingRight = upload.Pixels()[200 * upload.Stride() + 300] ==
                            spritePixels[(2 * 200 + 1) * kHeight / (2 * kClientHeight) * kWidth + columns[300]];
  const bool usesShm = upload.UsesShm();
  upload.Close();

  // The heaviest view, on the same screen: the backdrop, and two 64 x 64 sprites keyed on black.
  CViewSettings view;
  view.m_background = Background::Checker;
  screen.MakeBackdrop(view.BackgroundColor(), view.SquareColor(), view.SquareSize());
  LPDIRECTDRAWSURFACE current = MakeSprite(screen, kSmall, kSmall, 0);
  LPDIRECTDRAWSURFACE previous = MakeSprite(screen, kSmall, kSmall, 1);
  LPDIRECTDRAWSURFACE next = MakeSprite(screen, kSmall, kSmall, 2);
  CTintedGhost tinted;
  const LONG zoom = CViewSettings::kZoomFactors[std::size(CViewSettings::kZoomFactors) - 1];
  viewer_frame::Texts viewTexts = kTexts;
  viewTexts.back() = {0, 160, "View        zoom 8x, checker, onion both ways"};
  auto heaviest = [&] {
    viewer_frame::ComposeViewFrame(screen, current, previous, next, tinted, kSmall, kSmall, zoom,
                                   CViewSettings::kOnionOpacity, stage.font, viewTexts);
  };
  const Rates heaviestRates = MeasureBoth(frame, heaviest, [] { QApplication::sync(); });

  // Every check on over the same two frames at 8x on black, the pointer on the sprite; the frame
  // shown and the one before it change places every frame, so that the difference is worked out
  // anew each time, as it never is more often than the animation steps.
  CViewChecks checks;
  checks.m_readout = checks.m_grid = checks.m_difference = checks.m_alignment = 1;
  CheckScene scenes[2];
  for (LONG i = 0; i < 2; ++i) {
    CheckScene& scene = scenes[i];
    scene.frames[0] = current;
    scene.frames[1] = previous;
    scene.count = 2;
    scene.cursor = i;
    scene.previous = 1 - i;
    scene.zoom = zoom;
    scene.opaque = 1;
    scene.at = {320 - kSmall * zoom / 2, 240 - kSmall * zoom / 2};
    scene.pointerOn = 1;
    scene.pointer = {330, 250};
  }
  viewer_frame::Texts checkTexts = kTexts;
  checkTexts.back() = {0, 160, "View        zoom 8x"};
  LONG shown = 0;
  auto checked = [&] {
    shown = 1 - shown;
    viewer_frame::ComposeCheckedFrame(screen, checks, scenes[shown], kSmall, kSmall, stage.font, checkTexts);
  };
  const Rates checkedRates = MeasureBoth(frame, checked, [] { QApplication::sync(); });
  checks.ReleaseFrames();
  tinted.Release();
  for (LPDIRECTDRAWSURFACE made : {current, previous, next}) {
    if (made != nullptr) made->Release();
  }

  // Full screen: a frameless window of that size beside the default one.
  std::optional<Rates> fullRates;
  const QSize desktop = QGuiApplication::primaryScreen()->size();
  if (desktop.width() >= kFullWidth + kClientWidth + 20 && desktop.height() >= kFullHeight) {
    stage.window.move(kFullWidth + 10, 0);
    viewer_frame::Stage full;
    full.window.setWindowFlags(Qt::FramelessWindowHint);
    full.window.move(0, 0);
    if (full.Open(kFullWidth, kFullHeight, kWidth, kHeight, spritePixels)) {
      full.screen.PresentWholeFactor(1);
      auto fullFrame = [&] { viewer_frame::ComposeFrame(full.screen, full.sprite, kWidth, kHeight, full.font, kTexts); };
      fullRates = MeasureBoth(frame, fullFrame, [] { QApplication::sync(); });
    }
  }

  if (!ceilingRight) std::printf("ceiling copy went wrong\n");
  std::printf("ceiling upload: %s\n", usesShm ? "MIT-SHM" : "XPutImage");
  std::printf("frame: %.0f us per frame; ceiling: %.0f us per frame\n", 1e6 / rates.frame, 1e6 / rates.ceiling);
  std::printf("frame: %.0f frames/s, ceiling %.0f frames/s, ratio %.2f\n", rates.frame, rates.ceiling,
              rates.frame / rates.ceiling);
  PrintRatio("heaviest view (zoom 8x of 64 x 64, checkerboard, both neighbours tinted, outlined texts)",
             heaviestRates);
  PrintRatio("every check on (readout, grid at 8x, difference, alignment; 64 x 64 at 8x)", checkedRates);
  if (fullRates) {
    PrintRatio("full screen 1920 x 1080 (picture 2x, centred)", *fullRates);
  } else {
    std::printf("full screen 1920 x 1080: not measured, the screen is narrower than 2580 x 1080\n");
  }
  return 0;
}
