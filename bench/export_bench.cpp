// Prints what writing the 100 frames of set L (frame_sets.h: 640 x 480, 30 ms each) out costs, side by
// side in one run: a GIF through the export handle beside ImageMagick's `convert -delay 3 -loop 0` and
// ffmpeg's two passes (palettegen, paletteuse); a lossless WebP beside `img2webp -lossless`; an animated
// PNG beside ffmpeg's (ImageMagick 6 writes no animated PNG). Time, size and, for the GIFs, the mean
// error and RMSE of their frames as ImageMagick coalesces them against the source frames. A tool that
// is not installed is left out. First, the peak memory of a GIF export of set X (100 x 1920 x 1080),
// each frame made in one buffer as it is given, so what grows is the writer's alone. Figures only; it
// never passes or fails.
// Usage: export_bench
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bench/frame_sets.h"
#include "bench/peak_memory.h"
#include "platform/gdi/animation_export.h"

namespace {

constexpr UINT kMilliseconds = 30;

using Frames = std::vector<QImage>;  // straight RGBA8888

double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Seconds the export took, -1 when it failed.
double Export(const Frames& frames, UINT format, const QString& path) {
  const auto start = std::chrono::steady_clock::now();
  ANIMATIONEXPORTOPTIONS options;
  options.format = format;
  options.width = frames.front().width();
  options.height = frames.front().height();
  std::string reason;
  HANIMATIONEXPORT exporter = BeginAnimationExport(path.toLocal8Bit().constData(), &options, &reason);
  for (const QImage& frame : frames) {
    if (exporter == nullptr ||
        !AddAnimationExportFrame(exporter, frame.constBits(), static_cast<LONG>(frame.bytesPerLine()), kMilliseconds,
                                 &reason)) {
      std::printf("export failed: %s\n", reason.c_str());
      CancelAnimationExport(exporter);
      return -1;
    }
  }
  if (!FinishAnimationExport(exporter, nullptr, &reason)) {
    std::printf("export failed: %s\n", reason.c_str());
    return -1;
  }
  return Seconds(start);
}

// Seconds the tool took, -1 when it is not installed or failed.
double Run(const QString& folder, const char* tool, const QStringList& arguments, QByteArray* output = nullptr) {
  const QString program = QStandardPaths::findExecutable(QString::fromUtf8(tool));
  if (program.isEmpty()) return -1;
  QProcess process;
  process.setWorkingDirectory(folder);
  const auto start = std::chrono::steady_clock::now();
  process.start(program, arguments);
  if (!process.waitForFinished(600000) || process.exitCode() != 0) return -1;
  if (output != nullptr) *output = process.readAllStandardOutput();
  return Seconds(start);
}

// The GIF's frames as ImageMagick coalesces them, against the sources: the mean difference of a colour
// channel and the RMSE, both on 0 to 255.
void PrintGifError(const QString& folder, const QString& name, const Frames& sources) {
  QByteArray raw;
  if (Run(folder, "convert", {name, "-coalesce", "-depth", "8", "rgba:-"}, &raw) < 0 ||
      raw.size() != qsizetype(sources.size()) * sources.front().sizeInBytes()) {
    std::printf("  %s: frames cannot be read back\n", name.toLocal8Bit().constData());
    return;
  }
  double sum = 0, squares = 0;
  std::size_t count = 0;
  const auto* read = reinterpret_cast<const std::uint8_t*>(raw.constData());
  for (const QImage& source : sources) {
    const std::uint8_t* from = source.constBits();
    for (qsizetype i = 0; i < source.sizeInBytes(); ++i) {
      if (i % 4 == 3) continue;
      const double difference = std::abs(int(read[i]) - int(from[i]));
      sum += difference;
      squares += difference * difference;
      ++count;
    }
    read += source.sizeInBytes();
  }
  std::printf("  %-22s mean error %.3f, RMSE %.3f\n", name.toLocal8Bit().constData(), sum / double(count),
              std::sqrt(squares / double(count)));
}

void PrintGifMemory(const QString& path) {
  const frame_sets::SetSize& set = *frame_sets::FindSet('X');
  std::vector<std::uint8_t> canvas(std::size_t(set.width) * set.height * 4);
  const auto make = [&](int number) {
    for (int y = 0; y < set.height; ++y) {
      for (int x = 0; x < set.width; ++x) {
        const std::uint32_t colour = frame_sets::FrameColour(set, number, x, y);
        std::uint8_t* p = canvas.data() + (std::size_t(y) * set.width + x) * 4;
        p[0] = std::uint8_t(colour >> 16);
        p[1] = std::uint8_t(colour >> 8);
        p[2] = std::uint8_t(colour);
        p[3] = std::uint8_t(colour >> 24);
      }
    }
  };
  make(0);
  const long before = peak_memory::Kilobytes();
  ANIMATIONEXPORTOPTIONS options;
  options.format = AEF_GIF;
  options.width = set.width;
  options.height = set.height;
  std::string reason;
  const auto start = std::chrono::steady_clock::now();
  HANIMATIONEXPORT exporter = BeginAnimationExport(path.toLocal8Bit().constData(), &options, &reason);
  for (int i = 0; exporter != nullptr && i < frame_sets::kFrames; ++i) {
    if (i > 0) make(i);
    if (!AddAnimationExportFrame(exporter, canvas.data(), set.width * 4, kMilliseconds, &reason)) break;
  }
  if (!FinishAnimationExport(exporter, nullptr, &reason)) {
    std::printf("set X to GIF failed: %s\n", reason.c_str());
    return;
  }
  const double seconds = Seconds(start);
  std::printf("set X to GIF: %.2f s, %lld bytes; peak memory grew by %.1f MiB (one canvas is %.1f MiB)\n", seconds,
              static_cast<long long>(QFileInfo(path).size()), double(peak_memory::Kilobytes() - before) / 1024.0,
              double(canvas.size()) / 1048576.0);
}

void PrintLine(const char* what, double seconds, const QString& file) {
  if (seconds < 0) {
    std::printf("%-34s not run (tool missing or failed)\n", what);
    return;
  }
  std::printf("%-34s %8.3f s %10lld bytes\n", what, seconds, static_cast<long long>(QFileInfo(file).size()));
}

}  // namespace

int main(int argc, char** argv) {
  QApplication qt(argc, argv);
  QTemporaryDir folder;
  const QString root = folder.path();
  PrintGifMemory(QDir(root).filePath("x.gif"));
  QFile::remove(QDir(root).filePath("x.gif"));
  QDir(root).mkdir("frames");
  const frame_sets::SetSize& set = *frame_sets::FindSet('L');
  Frames frames;
  QStringList names, pngNames;  // img2webp reads no BMP: it is given the same frames as PNG files
  for (int i = 0; i < frame_sets::kFrames; ++i) {
    const QString name = "frames/" + QString::fromStdString(frame_sets::FrameName(set.name, i));
    frame_sets::WriteFrame(QDir(root).filePath(name).toStdString(), set, i);
    frames.push_back(QImage(QDir(root).filePath(name)).convertToFormat(QImage::Format_RGBA8888));
    names << name;
    pngNames << QString(name).replace(".bmp", ".png");
    frames.back().save(QDir(root).filePath(pngNames.back()), "PNG");
  }
  const auto path = [&](const char* name) { return QDir(root).filePath(name); };
  std::printf("set L: %d frames of %d x %d, %u ms each\n", frame_sets::kFrames, set.width, set.height, kMilliseconds);

  PrintLine("GIF, the export", Export(frames, AEF_GIF, path("ours.gif")), path("ours.gif"));
  PrintLine("GIF, ImageMagick convert", Run(root, "convert", QStringList{"-delay", "3", "-loop", "0"} << names << "im.gif"),
            path("im.gif"));
  PrintLine("GIF, ffmpeg palettegen/paletteuse",
            Run(root, "ffmpeg",
                {"-v", "error", "-y", "-framerate", "33.333", "-i", "frames/L%03d.bmp", "-filter_complex",
                 "split[a][b];[a]palettegen[p];[b][p]paletteuse", "-loop", "0", "ffmpeg.gif"}),
            path("ffmpeg.gif"));
  for (const char* gif : {"ours.gif", "im.gif", "ffmpeg.gif"}) {
    if (QFileInfo::exists(path(gif))) PrintGifError(root, gif, frames);
  }
  PrintLine("WebP lossless, the export", Export(frames, AEF_WEBP, path("ours.webp")), path("ours.webp"));
  PrintLine("WebP lossless, img2webp",
            Run(root, "img2webp", QStringList{"-loop", "0", "-lossless", "-d", "30"} << pngNames << "-o" << "img2webp.webp"),
            path("img2webp.webp"));
  PrintLine("APNG, the export", Export(frames, AEF_APNG, path("ours.png")), path("ours.png"));
  PrintLine("APNG, ffmpeg",
            Run(root, "ffmpeg",
                {"-v", "error", "-y", "-framerate", "33.333", "-i", "frames/L%03d.bmp", "-pix_fmt", "rgba", "-plays",
                 "0", "-f", "apng", "ffmpeg.png"}),
            path("ffmpeg.png"));
  return 0;
}
