// Prints the peak memory of loading PNG files through the view, against the figure the memory budget
// counts for them: each case is written into a temporary folder, then loaded by a fresh process of
// this program (peak memory, VmHWM, only grows), which prints how much its peak grew while the set
// loaded, the budget's figure and the ratio of the two. Cases:
//   text-bomb    100 files of 90 bytes, each a 2048 x 2048 header and a text chunk whose length field
//                says 0x7FFFFFFF, which the file is far too short to hold
//   rgba16-pair  two SIDE x SIDE RGBA files of 16 bits per channel, all zeros (at 16384, about 2 MB each)
//   the kinds of the PNG conformance set by their names' stems, basn0g01 to basi6a16 (colour type,
//   depth, interlacing), each one file of SIDE x SIDE in blocks of 64 x 64 pixels of one value
// Run it under Xvfb (bench/under_xvfb.sh) or offscreen. Figures only; it never passes or fails.
// Usage: png_memory_bench [--side SIDE] [CASE...]   (default: every case, SIDE 8192)
#include <QApplication>
#include <QTemporaryDir>

#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "app/MainFrame.h"
#include "app/VantoApp.h"
#include "bench/chosen_names.h"
#include "display/SurfaceBudget.h"
#include "platform/framework/resources/resources.h"
#include "tests/support/PngBytes.h"
#include "viewer/VantoView.h"

namespace {

using png_bytes::Bytes;
using png_bytes::PutBigEndian;
using png_bytes::PutChunk;

struct Kind {
  std::string stem;
  int colourType;
  int depth;
  bool interlaced;
};

// The conformance set's basic kinds: grey, RGB, palette, grey with alpha, RGBA, at each allowed depth.
std::vector<Kind> ConformanceKinds() {
  const std::array<std::pair<int, std::vector<int>>, 5> depths = {{
      {0, {1, 2, 4, 8, 16}},
      {2, {8, 16}},
      {3, {1, 2, 4, 8}},
      {4, {8, 16}},
      {6, {8, 16}},
  }};
  const char letters[] = {'g', '?', 'c', 'p', 'a', '?', 'a'};
  std::vector<Kind> kinds;
  for (bool interlaced : {false, true}) {
    for (const auto& [type, allowed] : depths) {
      for (int depth : allowed) {
        char stem[16];
        std::snprintf(stem, sizeof stem, "bas%c%d%c%02d", interlaced ? 'i' : 'n', type, letters[type], depth);
        kinds.push_back({stem, type, depth, interlaced});
      }
    }
  }
  return kinds;
}

int ChannelsOf(int colourType) {
  switch (colourType) {
    case 2:
      return 3;
    case 4:
      return 2;
    case 6:
      return 4;
    default:
      return 1;
  }
}

// A PNG file of this kind written row by row through zlib, so that no picture-sized buffer is held.
class PngWriter {
 public:
  explicit PngWriter(const std::string& path) : m_out(path, std::ios::binary) {
    m_stream.zalloc = Z_NULL;
    m_stream.zfree = Z_NULL;
    deflateInit(&m_stream, 1);
  }
  ~PngWriter() { deflateEnd(&m_stream); }
  PngWriter(const PngWriter&) = delete;
  PngWriter& operator=(const PngWriter&) = delete;

  void Start(std::uint32_t width, std::uint32_t height, const Kind& kind) {
    Bytes head = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes fields;
    PutBigEndian(fields, width);
    PutBigEndian(fields, height);
    fields.insert(fields.end(), {static_cast<std::uint8_t>(kind.depth), static_cast<std::uint8_t>(kind.colourType),
                                 0, 0, static_cast<std::uint8_t>(kind.interlaced ? 1 : 0)});
    PutChunk(head, "IHDR", fields);
    if (kind.colourType == 3) {
      Bytes palette;
      for (int i = 0; i < (1 << kind.depth); ++i) {
        palette.insert(palette.end(), {static_cast<std::uint8_t>(i * 37), static_cast<std::uint8_t>(255 - i),
                                       static_cast<std::uint8_t>(i * 11 + 1)});
      }
      PutChunk(head, "PLTE", palette);
    }
    Write(head);
  }

  // One raw row: its filter type byte and its bytes.
  void Row(const Bytes& row) { Deflate(row, Z_NO_FLUSH); }

  void Finish() {
    Deflate({}, Z_FINISH);
    FlushData();
    Bytes end;
    PutChunk(end, "IEND", {});
    Write(end);
  }

 private:
  void Deflate(const Bytes& in, int flush) {
    m_stream.next_in = const_cast<Bytef*>(in.data());
    m_stream.avail_in = static_cast<uInt>(in.size());
    int result = Z_OK;
    do {
      std::array<std::uint8_t, 1 << 16> out;
      m_stream.next_out = out.data();
      m_stream.avail_out = out.size();
      result = deflate(&m_stream, flush);
      m_data.insert(m_data.end(), out.data(), out.data() + (out.size() - m_stream.avail_out));
      if (m_data.size() >= (1u << 20)) FlushData();
    } while (m_stream.avail_out == 0 || (flush == Z_FINISH && result != Z_STREAM_END));
  }
  void FlushData() {
    if (m_data.empty()) return;
    Bytes chunk;
    PutChunk(chunk, "IDAT", m_data);
    Write(chunk);
    m_data.clear();
  }
  void Write(const Bytes& bytes) {
    m_out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  std::ofstream m_out;
  z_stream m_stream{};
  Bytes m_data;
};

// Sample values in blocks of 64 x 64 pixels, an alpha from transparent to opaque among them.
std::uint32_t Sample(std::uint32_t x, std::uint32_t y, int channel, int depth) {
  const std::uint32_t block = (x >> 6) * 7 + (y >> 6) * 13 + static_cast<std::uint32_t>(channel) * 5;
  return depth == 16 ? (block * 2741u) & 0xFFFFu : block & ((1u << depth) - 1);
}

void WriteKind(const std::string& path, std::uint32_t side, const Kind& kind, bool zeros) {
  PngWriter writer(path);
  writer.Start(side, side, kind);
  struct Pass {
    std::uint32_t x0, y0, dx, dy;
  };
  const std::vector<Pass> passes =
      kind.interlaced ? std::vector<Pass>{{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                          {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}}
                      : std::vector<Pass>{{0, 0, 1, 1}};
  const int channels = ChannelsOf(kind.colourType);
  for (const Pass& pass : passes) {
    if (pass.x0 >= side || pass.y0 >= side) continue;
    const std::uint32_t width = (side - pass.x0 + pass.dx - 1) / pass.dx;
    const std::size_t rowBytes = (static_cast<std::size_t>(width) * channels * kind.depth + 7) / 8;
    for (std::uint32_t y = pass.y0; y < side; y += pass.dy) {
      Bytes row(1 + rowBytes, 0);
      if (!zeros) {
        std::size_t bit = 8;
        for (std::uint32_t i = 0; i < width; ++i) {
          for (int c = 0; c < channels; ++c) {
            const std::uint32_t v = Sample(pass.x0 + i * pass.dx, y, c, kind.depth);
            if (kind.depth == 16) {
              row[bit / 8] = static_cast<std::uint8_t>(v >> 8);
              row[bit / 8 + 1] = static_cast<std::uint8_t>(v);
            } else {
              row[bit / 8] |= static_cast<std::uint8_t>(v << (8 - kind.depth - bit % 8));
            }
            bit += static_cast<std::size_t>(kind.depth);
          }
        }
      }
      writer.Row(row);
    }
  }
  writer.Finish();
}

// 90 bytes: the signature, a 2048 x 2048 RGBA header, and a text chunk announcing 2^31 - 1 bytes.
void WriteTextBomb(const std::string& path) {
  Bytes file = png_bytes::PngStart(2048, 2048);
  PutBigEndian(file, 0x7FFFFFFFu);
  const char text[] = "tEXtComment";
  file.insert(file.end(), text, text + sizeof text);  // with the keyword's terminating zero
  file.resize(90, 'x');
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), 90);
}

long PeakKilobytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

// In the fresh process: loads the files as one set and prints the figures.
int Measure(int argc, char** argv, const char* caseName, const std::vector<std::string>& names) {
  QApplication qt(argc, argv);
  platform::RegisterProgramResources();
  AfxWinInit(&theApp, 1, argv);
  if (!theApp.InitInstance()) return 1;
  CVantoView& view = *static_cast<CVantoView*>(static_cast<CMainFrame*>(AfxGetMainWnd())->GetActiveView());
  const std::uint64_t budget = SurfaceBytesOfFiles(names, 32);
  const long before = PeakKilobytes();
  LoadChosenNames(view, names);
  const long grew = (PeakKilobytes() - before) / 1024;
  int loaded = 0;
  for (int i = 0; i < view.m_fileCount; ++i) loaded += view.m_sprites[i].surface != nullptr ? 1 : 0;
  const double budgetMb = static_cast<double>(budget) / (1 << 20);
  std::printf("%-12s %3d of %3zu loaded, budget %7.0f MB, peak grew %6ld MB (VmHWM %6ld MB), ratio %.2f\n", caseName,
              loaded, names.size(), budgetMb, grew, PeakKilobytes() / 1024,
              budget >= (1u << 20) ? static_cast<double>(grew) / budgetMb : 0.0);
  AfxWinTerm();
  return 0;
}

// Runs this program again on the files, in a process of its own.
void MeasureApart(const char* self, const char* caseName, const std::vector<std::string>& names) {
  std::fflush(stdout);
  const pid_t child = fork();
  if (child == 0) {
    std::vector<char*> args = {const_cast<char*>(self), const_cast<char*>("--measure"), const_cast<char*>(caseName)};
    for (const std::string& name : names) args.push_back(const_cast<char*>(name.c_str()));
    args.push_back(nullptr);
    execv("/proc/self/exe", args.data());
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::printf("%-12s failed (status %d)\n", caseName, status);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2 && std::strcmp(argv[1], "--measure") == 0) {
    int qtArgc = 1;
    return Measure(qtArgc, argv, argv[2], std::vector<std::string>(argv + 3, argv + argc));
  }
  std::uint32_t side = 8192;
  std::vector<std::string> wanted;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--side") == 0 && i + 1 < argc) {
      side = static_cast<std::uint32_t>(std::stoul(argv[++i]));
    } else {
      wanted.emplace_back(argv[i]);
    }
  }
  const auto asked = [&wanted](const char* name) {
    if (wanted.empty()) return true;
    for (const std::string& w : wanted) {
      if (w == name) return true;
    }
    return false;
  };
  QTemporaryDir folder;
  const auto path = [&folder](const std::string& name) {
    return folder.filePath(QString::fromStdString(name)).toStdString();
  };
  std::printf("memory of PNG loading, pictures of %u x %u, cores %ld\n", side, side, sysconf(_SC_NPROCESSORS_ONLN));
  if (asked("text-bomb")) {
    std::vector<std::string> names;
    for (int i = 0; i < 100; ++i) {
      names.push_back(path("bomb" + std::to_string(100 + i) + ".png"));
      WriteTextBomb(names.back());
    }
    MeasureApart(argv[0], "text-bomb", names);
  }
  if (asked("rgba16-pair")) {
    const Kind rgba16{"rgba16", 6, 16, false};
    const std::vector<std::string> names = {path("zeros1.png"), path("zeros2.png")};
    for (const std::string& name : names) WriteKind(name, side, rgba16, true);
    MeasureApart(argv[0], "rgba16-pair", names);
  }
  for (const Kind& kind : ConformanceKinds()) {
    if (!asked(kind.stem.c_str())) continue;
    const std::string name = path(kind.stem + ".png");
    WriteKind(name, side, kind, false);
    MeasureApart(argv[0], kind.stem.c_str(), {name});
    std::remove(name.c_str());
  }
  return 0;
}
