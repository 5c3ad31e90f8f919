// PNG frames in the running program: a mixed set of BMP and PNG files loads in one, a PNG with
// transparency gives a surface that shows it over black and keeps its alpha, also when its file is
// saved again, black is keyed only in pictures without alpha or tRNS, the open dialog offers
// PNG after its two entries, and PNG files announcing huge pictures are refused by the memory budget
// with the earlier set kept.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <cstdio>
#include <fstream>

#include "platform/ddraw/internal/ddraw_testing.h"
#include "res/resource.h"
#include "tests/platform/ddraw/OffScreenSurface.h"
#include "tests/platform/framework/FileDialogDriver.h"
#include "tests/support/MessageBoxCapture.h"
#include "tests/viewer/ViewerTestSupport.h"

namespace {

using namespace viewer_test;
using platform::testing::LiveDirectDrawSurfaces;
using test_app::View;

// A 3 x 1 picture: opaque red, half-transparent white, fully transparent green.
void WriteSoftPng(const std::string& path) {
  QImage picture(3, 1, QImage::Format_ARGB32);
  picture.setPixel(0, 0, qRgba(255, 0, 0, 255));
  picture.setPixel(1, 0, qRgba(255, 255, 255, 128));
  picture.setPixel(2, 0, qRgba(0, 255, 0, 0));
  ASSERT_TRUE(picture.save(QString::fromStdString(path), "PNG"));
}

// The signature and a header chunk that announces width x height, then the end: nothing to decode.
void WritePngHeaderOnly(const std::string& path, std::uint32_t width, std::uint32_t height) {
  std::vector<std::uint8_t> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  for (std::uint32_t side : {width, height}) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<std::uint8_t>(side >> shift));
  }
  for (std::uint8_t field : {8, 6, 0, 0, 0}) bytes.push_back(field);  // 8-bit RGBA, not interlaced
  for (int i = 0; i < 4; ++i) bytes.push_back(0);                     // checksum, never read
  bytes.insert(bytes.end(), {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82});
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
}

struct SurfaceLook {
  DWORD formatFlags = 0;
  DWORD alphaMask = 0;
  Pixels pixels;
};

SurfaceLook Look(LPDIRECTDRAWSURFACE surface) {
  DDSURFACEDESC desc{};
  desc.dwSize = DDSURFACEDESC_SIZE;
  EXPECT_EQ(surface->GetSurfaceDesc(&desc), DD_OK);
  return {desc.ddpfPixelFormat.dwFlags, desc.ddpfPixelFormat.dwRGBAlphaBitMask, Read(surface)};
}

class PngFramesTest : public ViewerTest {
 protected:
  std::string PathOf(const char* name) const { return folder.filePath(name).toStdString(); }
  QTemporaryDir folder;
};

TEST_F(PngFramesTest, AMixedSetLoadsAndAPictureWithTransparencyKeepsItsAlphaInItsSurface) {
  const std::string bmp = PathOf("a.bmp"), soft = PathOf("b.png"), opaque = PathOf("c.png");
  WriteBmp(bmp, 4, 2);
  WriteSoftPng(soft);
  QImage plain(2, 2, QImage::Format_RGB32);
  plain.fill(qRgb(10, 20, 30));
  ASSERT_TRUE(plain.save(QString::fromStdString(opaque), "PNG"));
  ASSERT_TRUE(StartActive());
  LoadNames({bmp, soft, opaque});
  ASSERT_EQ(LiveDirectDrawSurfaces(), 3 + kScreenSurfaces);

  const SpriteEntry& softRow = View()->m_sprites[1];
  EXPECT_EQ(softRow.width, 3);
  EXPECT_EQ(softRow.height, 1);
  const SurfaceLook softLook = Look(softRow.surface);
  EXPECT_EQ(softLook.formatFlags, DDPF_RGB | DDPF_ALPHAPIXELS);
  EXPECT_EQ(softLook.alphaMask, 0xFF000000u);
  // Premultiplied: the colour bits are the picture over black (white at 128 is floor(255 * 128 / 255)),
  // the top byte its alpha; finding the colour key left pixel (0, 0) whole.
  EXPECT_EQ(softLook.pixels.values, (std::vector<std::uint32_t>{0xFFFF0000u, 0x80808080u, 0x00000000u}));

  for (int row : {0, 2}) {
    SCOPED_TRACE(row);
    const SurfaceLook look = Look(View()->m_sprites[row].surface);
    EXPECT_EQ(look.formatFlags, DDPF_RGB);
    EXPECT_EQ(look.alphaMask, 0u);
  }
  EXPECT_EQ(Look(View()->m_sprites[2].surface).pixels.At(1, 1), 0x000A141Eu);
}

// What a view over another background does with the surface: a blend by its alpha leaves the
// background where the picture is transparent, the picture where it is opaque, and mixes them between.
TEST_F(PngFramesTest, APictureWithTransparencyBlendsOverAnotherBackground) {
  const std::string soft = PathOf("soft.png");
  WriteSoftPng(soft);
  ASSERT_TRUE(StartActive());
  LoadNames({soft});
  LPDIRECTDRAWSURFACE backdrop = surface_pixels::MakeOffScreen(test_app::Frame()->m_screen.GetDirectDraw(), 3, 1, 32);
  ASSERT_NE(backdrop, nullptr);
  constexpr DWORD kGrey = 0x00404040u;
  DDBLTFX fill;
  fill.dwFillColor = kGrey;
  ASSERT_EQ(backdrop->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fill), DD_OK);
  ASSERT_EQ(backdrop->Blt(nullptr, View()->m_sprites[0].surface, nullptr, DDBLT_ALPHASRC | DDBLT_WAIT, nullptr), DD_OK);
  const Pixels blended = Read(backdrop);
  EXPECT_EQ(blended.At(0, 0) & 0xFFFFFFu, 0xFF0000u);  // opaque red
  EXPECT_EQ(blended.At(2, 0) & 0xFFFFFFu, kGrey);      // transparent: the background
  const DWORD half = blended.At(1, 0) & 0xFFu;         // white at 128 over 0x40: about 0xA0
  EXPECT_GE(half, 0x9Fu);
  EXPECT_LE(half, 0xA1u);
  backdrop->Release();
}

// Opaque black beside red in a 2 x 1 picture, in four kinds of file: only those without transparency
// of their own are keyed on black.
TEST_F(PngFramesTest, BlackIsTheColourKeyOnlyInPicturesWithoutAlphaOrTrns) {
  QImage rgba(2, 1, QImage::Format_ARGB32);  // every pixel opaque
  rgba.setPixel(0, 0, qRgba(0, 0, 0, 255));
  rgba.setPixel(1, 0, qRgba(255, 0, 0, 255));
  QImage palette(2, 1, QImage::Format_Indexed8);  // a transparent entry that no pixel uses: tRNS
  palette.setColorTable({qRgba(0, 0, 0, 255), qRgba(255, 0, 0, 255), qRgba(0, 255, 0, 0)});
  palette.setPixel(0, 0, 0);
  palette.setPixel(1, 0, 1);
  const QImage rgb = rgba.convertToFormat(QImage::Format_RGB32);
  struct Case {
    const char* name;
    bool keyed;
  };
  const Case cases[] = {{"rgba.png", false}, {"palette.png", false}, {"rgb.png", true}, {"plain.bmp", true}};
  ASSERT_TRUE(rgba.save(QString::fromStdString(PathOf("rgba.png")), "PNG"));
  ASSERT_TRUE(palette.save(QString::fromStdString(PathOf("palette.png")), "PNG"));
  ASSERT_TRUE(rgb.save(QString::fromStdString(PathOf("rgb.png")), "PNG"));
  ASSERT_TRUE(rgb.save(QString::fromStdString(PathOf("plain.bmp")), "BMP"));
  QFile written(QString::fromStdString(PathOf("palette.png")));
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  ASSERT_TRUE(written.readAll().contains("tRNS"));
  ASSERT_TRUE(StartActive());
  SendMessageA(View()->m_hWnd, WM_KEYDOWN, 'B', 1);  // the checkerboard: grey 0x808080 at (319, 240)
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadNames({PathOf(c.name)});
    ASSERT_EQ(View()->RenderFrame(), 1);
    const Pixels frame = BackSurface();
    EXPECT_EQ(frame.At(319, 240) & 0xFFFFFF, c.keyed ? 0x808080u : 0u);
    EXPECT_EQ(frame.At(320, 240) & 0xFFFFFF, 0xFF0000u);
  }
}

TEST_F(PngFramesTest, ASavedPngFrameShowsItsNewPictureWithItsAlpha) {
  const std::string frame = PathOf("frame.png");
  QImage plain(2, 2, QImage::Format_RGB32);
  plain.fill(qRgb(10, 20, 30));
  ASSERT_TRUE(plain.save(QString::fromStdString(frame), "PNG"));
  ASSERT_TRUE(StartActive());
  LoadNames({frame});
  ASSERT_EQ(View()->m_sprites[0].width, 2);

  WriteSoftPng(frame + ".tmp");
  ASSERT_EQ(std::rename((frame + ".tmp").c_str(), frame.c_str()), 0);
  ASSERT_TRUE(QTest::qWaitFor([] { return View()->RenderFrame() == 1 && View()->m_sprites[0].width == 3; }, 10000));
  const SurfaceLook look = Look(View()->m_sprites[0].surface);
  EXPECT_EQ(look.formatFlags, DDPF_RGB | DDPF_ALPHAPIXELS);
  EXPECT_EQ(look.pixels.values, (std::vector<std::uint32_t>{0xFFFF0000u, 0x80808080u, 0x00000000u}));
}

TEST_F(PngFramesTest, TheOpenDialogOffersPngGifAndWebPAfterItsTwoEntriesWithBmpInEffect) {
  ASSERT_TRUE(StartActive());
  QStringList entries;
  QString inEffect;
  file_dialog_driver::WhenModalOpens([&](QWidget* modal) {
    QFileDialog* dialog = file_dialog_driver::AsFileDialog(modal);
    ASSERT_NE(dialog, nullptr);
    const auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
    ASSERT_NE(types, nullptr);
    for (int i = 0; i < types->count(); ++i) entries << types->itemText(i);
    inEffect = dialog->selectedNameFilter();
    dialog->reject();
  });
  test_app::Frame()->SendMessage(WM_COMMAND, ID_FILE_LOAD);
  EXPECT_EQ(entries, (QStringList{"BMP File(*.bmp)", "All File(*.*)", "PNG File(*.png)", "GIF File(*.gif)",
                                  "WebP File(*.webp)"}));
  EXPECT_TRUE(inEffect.startsWith("BMP File(*.bmp)")) << inEffect.toStdString();
}

// Two files of 45 bytes whose headers announce 30000 x 30000 ask 6867 MB of 32-bit surfaces, more than
// the budget ever allows.
TEST_F(PngFramesTest, PngFilesAnnouncingHugePicturesAreRefusedByTheBudgetAndTheEarlierSetStays) {
  const std::vector<std::string> bombs = {PathOf("bomb1.png"), PathOf("bomb2.png")};
  for (const std::string& bomb : bombs) WritePngHeaderOnly(bomb, 30000, 30000);
  MessageBoxCapture boxes;
  ASSERT_TRUE(StartActive());
  LoadSamples(2);
  EXPECT_EQ(View()->TakeSpriteNames(bombs), 0);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text.rfind("고른 그림들이 너무 커서 한꺼번에 담을 수 없습니다. 필요한 메모리 6867 MB, 한도 ", 0),
            0u)
      << boxes[0].text;
  EXPECT_EQ(View()->m_fileCount, 2);
  EXPECT_EQ(View()->m_sprites[0].name, SamplePath(1));
  EXPECT_EQ(LiveDirectDrawSurfaces(), 2 + kScreenSurfaces);
}

}  // namespace
