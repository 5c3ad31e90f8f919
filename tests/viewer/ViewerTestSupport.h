// Helpers for the viewer's tests on the running program: loading names straight into the table (as
// the file dialog would leave them), reading surfaces as pixels, writing small BMP files, and the
// frame that composition must produce, drawn independently from the viewer's overlay table with the
// same pen and surfaces.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QTest>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "display/OffscreenSurface.h"
#include "display/OverlayFont.h"
#include "platform/ddraw/internal/ddraw_testing.h"
#include "platform/win32/internal/win32_testing.h"
#include "tests/app/AppSession.h"
#include "tests/support/BmpBytes.h"
#include "tests/support/test_paths.h"
#include "viewer/OverlayLines.h"

namespace viewer_test {

// What every viewer test reads of the running program.
using platform::testing::LiveDirectDrawSurfaces;
using test_app::Frame;
using test_app::View;

constexpr int kScreenSurfaces = 2;  // the primary and the back surface

inline std::string SamplePath(int number) {
  char name[32];
  std::snprintf(name, sizeof(name), "/samples/frame%02d.bmp", number);
  return test_paths::SourceDir() + name;
}

// Starts the program and waits until it is active; the performance counter stands at `counter`, so
// that no gate opens unless the test moves it.
inline bool StartActive(std::int64_t counter = 0) {
  platform::testing::SetPerformanceCounter(counter);
  if (!test_app::Start()) return false;
  return QTest::qWaitFor([] { return test_app::Frame()->m_appActive != 0; });
}

// Puts the names into the table as a confirmed file dialog does, then loads them.
inline void LoadNames(const std::vector<std::string>& names) {
  CVantoView& view = *test_app::View();
  view.m_fileCount = 0;
  for (SpriteEntry& row : view.m_sprites) {
    row.name.clear();
    row.source = FrameSource{};
    row.duration = 0;
  }
  for (const std::string& name : names) view.m_sprites[view.m_fileCount++].name = name;
  view.LoadSprites();
}

// The names of the loaded set, row by row.
inline std::vector<std::string> LoadedNames() {
  std::vector<std::string> names;
  for (int i = 0; i < test_app::View()->m_fileCount; ++i) names.push_back(test_app::View()->m_sprites[i].name);
  return names;
}

inline void LoadSamples(int count = 12) {
  std::vector<std::string> names;
  for (int i = 1; i <= count; ++i) names.push_back(SamplePath(i));
  LoadNames(names);
}

// A 24-bit BMP whose pixels are never black: red and green follow x and y, blue is fixed.
inline void WriteBmp(const std::string& path, int width, int height, std::uint8_t blue = 200) {
  bmp_bytes::Write(path, bmp_bytes::Make(width, height, [blue](int x, int y) {
                     return static_cast<std::uint32_t>((1 + (x * 7) % 250) << 16 | (1 + (y * 5) % 250) << 8 | blue);
                   }));
}

struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> values;  // raw pixel values, row by row
  std::uint32_t At(int x, int y) const { return values[static_cast<std::size_t>(y) * width + x]; }
};

inline Pixels Read(LPDIRECTDRAWSURFACE surface) {
  Pixels pixels;
  DDSURFACEDESC desc;
  desc.dwSize = DDSURFACEDESC_SIZE;
  if (surface == nullptr || surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr) != DD_OK) {
    ADD_FAILURE() << "the surface cannot be read";
    return pixels;
  }
  pixels.width = static_cast<int>(desc.dwWidth);
  pixels.height = static_cast<int>(desc.dwHeight);
  const int bytes = static_cast<int>(desc.ddpfPixelFormat.dwRGBBitCount) / 8;
  for (int y = 0; y < pixels.height; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(desc.lpSurface) + static_cast<std::ptrdiff_t>(y) * desc.lPitch;
    for (int x = 0; x < pixels.width; ++x) {
      std::uint32_t value = 0;
      std::memcpy(&value, row + x * bytes, bytes);
      pixels.values.push_back(value);
    }
  }
  surface->Unlock(nullptr);
  return pixels;
}

inline Pixels BackSurface() { return Read(test_app::Frame()->m_screen.GetBackSurface()); }

struct Text {
  int x;
  int y;
  std::string text;
};

// What the overlay shows for these values: the viewer's labels and these values at their places.
struct OverlayValues {
  std::string name;
  int width = 0;
  int height = 0;
  int fileCount = 0;
  int frameNumber = 0;
  int spriteCount = 0;
  int spriteNumber = 0;
  int delay = 30;
  std::string fps;
  bool animating = false;
  bool loaded = false;
};

inline std::vector<Text> OverlayTexts(const OverlayValues& v) {
  std::vector<Text> texts;
  for (const OverlayLine& line : kOverlayLines) {
    const auto text = [&]() -> std::optional<std::string> {
      switch (line.value) {
        case OverlayValue::Label:
          return line.text;
        case OverlayValue::FileName:
          return v.name;
        case OverlayValue::SpriteWidth:
          return std::to_string(v.width);
        case OverlayValue::SpriteHeight:
          return std::to_string(v.height);
        case OverlayValue::FileCount:
          return std::to_string(v.fileCount);
        case OverlayValue::FrameNumber:
          return std::to_string(v.frameNumber);
        case OverlayValue::SpriteCount:
          return std::to_string(v.spriteCount);
        case OverlayValue::SpriteNumber:
          return std::to_string(v.spriteNumber);
        case OverlayValue::FrameDelay:
          return std::to_string(v.delay);
        case OverlayValue::Fps:
          return v.fps;
        case OverlayValue::AnimationHint:
          return v.animating ? kAnimationOnHint : kAnimationOffHint;
        case OverlayValue::NothingLoaded:
          if (!v.loaded) return line.text;
          return std::nullopt;
        case OverlayValue::View:
          return std::nullopt;  // the artist's view at its defaults
        case OverlayValue::OrderHint:
          return std::nullopt;  // said only for a set whose numbers order it otherwise than its bytes
      }
      return std::nullopt;
    }();
    if (text) texts.push_back({static_cast<int>(line.x), static_cast<int>(line.y), *text});
  }
  return texts;
}

// A sprite placed at (x, y) of the frame, clipped to the 640 x 480 area.
struct Placed {
  LPDIRECTDRAWSURFACE surface = nullptr;
  int x = 0;
  int y = 0;
};

// The frame composition must produce: black, the sprite (if any), the texts in the overlay's pen.
inline Pixels ExpectedFrame(const std::vector<Text>& texts, Placed sprite = {}) {
  LPDIRECTDRAW directDraw = test_app::Frame()->m_screen.GetDirectDraw();
  DDSURFACEDESC desc = OffscreenSurfaceDesc(640, 480);
  LPDIRECTDRAWSURFACE scratch = nullptr;
  if (directDraw == nullptr || directDraw->CreateSurface(&desc, &scratch, nullptr) != DD_OK) {
    ADD_FAILURE() << "no scratch surface";
    return {};
  }
  DDSURFACEDESC lock;
  lock.dwSize = DDSURFACEDESC_SIZE;
  scratch->Lock(nullptr, &lock, DDLOCK_WAIT, nullptr);
  std::memset(lock.lpSurface, 0, static_cast<std::size_t>(lock.lPitch) * lock.dwHeight);
  scratch->Unlock(nullptr);
  if (sprite.surface != nullptr) {
    DDSURFACEDESC spriteDesc;
    spriteDesc.dwSize = DDSURFACEDESC_SIZE;
    sprite.surface->GetSurfaceDesc(&spriteDesc);
    const int left = std::max(sprite.x, 0);
    const int top = std::max(sprite.y, 0);
    const int right = std::min(sprite.x + static_cast<int>(spriteDesc.dwWidth), 640);
    const int bottom = std::min(sprite.y + static_cast<int>(spriteDesc.dwHeight), 480);
    const RECT dest{left, top, right, bottom};
    const RECT source{left - sprite.x, top - sprite.y, right - sprite.x, bottom - sprite.y};
    EXPECT_EQ(scratch->Blt(&dest, sprite.surface, &source, DDBLT_WAIT, nullptr), DD_OK);
  }
  HDC dc = nullptr;
  EXPECT_EQ(scratch->GetDC(&dc), DD_OK);
  COverlayFont font;
  EXPECT_EQ(font.CreateOverlayFont(16, 0), 1);
  for (const Text& text : texts) font.PutText(dc, text.x, text.y, text.text.c_str(), 0);
  font.DeleteOverlayFont();
  scratch->ReleaseDC(dc);
  Pixels pixels = Read(scratch);
  scratch->Release();
  return pixels;
}

// Equal pixel for pixel; on a difference, where and how much.
inline ::testing::AssertionResult SameFrame(const Pixels& actual, const Pixels& expected) {
  if (actual.width != expected.width || actual.height != expected.height) {
    return ::testing::AssertionFailure() << "sizes differ";
  }
  int differences = 0;
  int firstX = -1;
  int firstY = -1;
  for (int y = 0; y < actual.height; ++y) {
    for (int x = 0; x < actual.width; ++x) {
      if (actual.At(x, y) != expected.At(x, y) && differences++ == 0) {
        firstX = x;
        firstY = y;
      }
    }
  }
  if (differences == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << differences << " pixels differ, the first at (" << firstX << ", " << firstY
                                       << "): " << std::hex << actual.At(firstX, firstY) << " instead of "
                                       << expected.At(firstX, firstY);
}

// Pixels that are not black, in a rectangle.
inline int Lit(const Pixels& pixels, int left, int top, int right, int bottom) {
  int lit = 0;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) lit += pixels.At(x, y) != 0 ? 1 : 0;
  }
  return lit;
}

// The program's test end, with the counter back on the clock and the loader's output back.
class ViewerTest : public test_app::AppTest {
 protected:
  void SetUp() override {
    platform::testing::SetDebugOutputSink([this](const std::string& text) { debugOutput += text; });
  }
  void TearDown() override {
    AppTest::TearDown();
    platform::testing::SetPerformanceCounter(std::nullopt);
    platform::testing::SetDebugOutputSink(nullptr);
  }
  std::string debugOutput;
};

}  // namespace viewer_test
