// Prints what decoding one PNG frame of set P (frame_sets.h: 640 x 480 with alpha, zlib level 6)
// costs on one thread, from its bytes in memory into surface form as a worker decodes it: the way
// LoadImageA takes (DecodePng) and Qt's decoder alone (DecodePngWithQt), alternated, median of 5
// rounds over the 100 frames. Figures only; it never passes or fails.
// Usage: png_decode_bench
#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/frame_sets.h"
#include "platform/gdi/internal/png_decode.h"

namespace {

constexpr int kRounds = 5;

using Decoder = QImage (*)(QBuffer&, platform::SurfaceForm*);

QImage ByDecodePng(QBuffer& file, platform::SurfaceForm* form) { return platform::gdi::DecodePng(file, form); }

QImage ByQt(QBuffer& file, platform::SurfaceForm* form) {
  const QByteArray head = file.peek(static_cast<qint64>(platform::gdi::kPngHeadBytes));
  const std::optional<platform::gdi::PngLayout> layout = platform::gdi::CheckPngHeader(
      std::span(reinterpret_cast<const std::uint8_t*>(head.constData()), static_cast<std::size_t>(head.size())));
  return layout ? platform::gdi::DecodePngWithQt(file, *layout, form) : QImage();
}

// Milliseconds a frame, one round over every frame; -1 when a frame fails to decode.
double RoundMilliseconds(std::vector<QByteArray>& files, Decoder decode) {
  const auto start = std::chrono::steady_clock::now();
  for (QByteArray& bytes : files) {
    QBuffer file(&bytes);
    file.open(QIODevice::ReadOnly);
    platform::SurfaceForm form;
    if (decode(file, &form).isNull()) return -1;
  }
  const auto elapsed = std::chrono::steady_clock::now() - start;
  return std::chrono::duration<double, std::milli>(elapsed).count() / static_cast<double>(files.size());
}

}  // namespace

int main(int argc, char** argv) {
  QApplication qt(argc, argv);
  QTemporaryDir folder;
  const frame_sets::SetSize& set = *frame_sets::FindSet('P');
  std::vector<QByteArray> files;
  for (int i = 0; i < frame_sets::kFrames; ++i) {
    const QString path = folder.filePath(QString::fromStdString(frame_sets::FrameName(set.name, i)));
    frame_sets::WriteFrame(path.toStdString(), set, i);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return 1;
    files.push_back(file.readAll());
  }
  std::vector<double> loader, qtAlone;
  for (int round = 0; round < kRounds; ++round) {
    loader.push_back(RoundMilliseconds(files, ByDecodePng));
    qtAlone.push_back(RoundMilliseconds(files, ByQt));
  }
  std::sort(loader.begin(), loader.end());
  std::sort(qtAlone.begin(), qtAlone.end());
  std::printf("decode a P frame on one thread: DecodePng %.3f ms, Qt's decoder alone %.3f ms, ratio %.2f\n",
              loader[kRounds / 2], qtAlone[kRounds / 2], loader[kRounds / 2] / qtAlone[kRounds / 2]);
  return 0;
}
