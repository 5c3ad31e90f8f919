// A sprite sheet: the frames kept (cut to their visible pixels when trimming) until the last, then laid
// in a grid of equal cells, row by row in play order, in one PNG, and described by a JSON atlas in the
// editors' array layout (frames in play order, meta with the image, its size, the scale and the tags).
// The sheet and the atlas are put in place together at the end, the sheet first.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/gdi/internal/animation_encoder.h"
#include "platform/gdi/internal/output_file.h"

namespace platform::gdi {
namespace {

// Collects an animation's frames and writes them as one PNG sheet plus a JSON atlas saying where
// each frame lies. MakeSheetEncoder opens both output files before any frame arrives, so a path
// that cannot be created fails early. Add then copies each frame's pixels and widens the common
// cell, and Finish does the rest: the grid, the picture, the atlas and the putting in place.
// Nothing can be placed sooner, because one late large frame changes the cell and with it every
// position. Finish and Atlas work out positions separately from the same column count and cell
// size, so the two calculations must stay in step.
struct KeptFrame {
  std::uint32_t x = 0, y = 0, width = 0, height = 0;  // the part of the canvas kept
  unsigned milliseconds = 0;
  std::vector<std::uint8_t> pixels;  // that part's rows, packed
};

// The smallest rectangle holding every pixel that is not wholly transparent; 1 x 1 at the corner
// when there is none, since a frame needs a place on the sheet.
KeptFrame VisiblePart(const RgbaPixels& frame) {
  // The bounds start inside out, so the first visible pixel sets all four; if none is found, top
  // stays below bottom, which is the test after the loops.
  std::uint32_t left = frame.width, right = 0, top = frame.height, bottom = 0;
  for (std::uint32_t y = 0; y < frame.height; ++y) {
    const std::uint8_t* row = frame.Row(y);
    for (std::uint32_t x = 0; x < frame.width; ++x) {
      if (row[x * 4 + 3] == 0) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      // Rows are visited downwards, so the latest visible row is already the lowest and needs no
      // max.
      bottom = y;
    }
  }
  if (top > bottom) return {0, 0, 1, 1, 0, {}};
  // Both ends are inclusive, hence the + 1: visible columns 3 to 7 make a width of 5.
  return {left, top, right - left + 1, bottom - top + 1, 0, {}};
}

std::string Quoted(const std::string& text) {
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
      quoted += escape;
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

std::string Box(std::uint32_t x, std::uint32_t y, std::uint32_t w, std::uint32_t h) {
  return "{\"x\": " + std::to_string(x) + ", \"y\": " + std::to_string(y) + ", \"w\": " + std::to_string(w) +
         ", \"h\": " + std::to_string(h) + "}";
}

std::string Size(std::uint32_t w, std::uint32_t h) {
  return "{\"w\": " + std::to_string(w) + ", \"h\": " + std::to_string(h) + "}";
}

// The part after the last slash, or the whole path without one; the atlas thus names its image
// without a directory.
std::string FileName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

class SheetEncoder final : public AnimationEncoder {
 public:
  SheetEncoder(const ANIMATIONEXPORTOPTIONS& options, std::vector<std::string> names,
               std::vector<std::unique_ptr<OutputFile>> files)
      : m_options(options), m_names(std::move(names)), m_files(std::move(files)) {}

  bool Add(const RgbaPixels& frame, unsigned milliseconds, std::string&) override {
    KeptFrame kept = m_options.sheetTrim ? VisiblePart(frame) : KeptFrame{0, 0, frame.width, frame.height, 0, {}};
    // Neither way of making `kept` knows the duration; both leave it 0.
    kept.milliseconds = milliseconds;
    const RgbaPixels part = frame.Part(kept.x, kept.y, kept.width, kept.height);
    // Rows are packed without padding, whatever the distance between rows in the source: a 5 x 3
    // part takes 60 bytes and its last row starts at byte 40.
    kept.pixels.resize(std::size_t{kept.width} * 4 * kept.height);
    for (std::uint32_t y = 0; y < kept.height; ++y) {
      std::memcpy(kept.pixels.data() + std::size_t{kept.width} * 4 * y, part.Row(y), std::size_t{kept.width} * 4);
    }
    // Width and height grow separately, so they may come from different frames: 10 x 4 and 6 x 8
    // give cells of 10 x 8.
    m_cellWidth = std::max(m_cellWidth, kept.width);
    m_cellHeight = std::max(m_cellHeight, kept.height);
    m_frames.push_back(std::move(kept));
    return true;
  }

  bool Finish(ANIMATIONEXPORTRESULT& result, std::string& reason) override {
    const std::uint32_t count = static_cast<std::uint32_t>(m_frames.size());
    // Asking for more columns than there are frames would only add empty ones, so the count caps
    // it.
    const std::uint32_t columns = m_options.sheetColumns > 0 ? std::min<std::uint32_t>(m_options.sheetColumns, count)
                                                             : SquarestColumns(count);
    // Rounded up, so a part-filled last row counts: 7 frames in 3 columns take 3 rows.
    const std::uint32_t rows = (count + columns - 1) / columns;
    const std::uint64_t width = std::uint64_t{columns} * m_cellWidth;
    const std::uint64_t height = std::uint64_t{rows} * m_cellHeight;
    // PNG allows sides up to 2^31 - 1. Testing the sides first also keeps their product within 64
    // bits.
    if (width > 0x7FFFFFFFu || height > 0x7FFFFFFFu || width * height > (std::uint64_t{1} << 32)) {
      reason = "a sheet of " + std::to_string(width) + " x " + std::to_string(height) + " is too large to write";
      return false;
    }
    // Zero is transparent black, so whatever a smaller frame leaves of its cell, and cells after
    // the last frame, stay clear.
    std::vector<std::uint8_t> sheet(width * 4 * height, 0);
    for (std::uint32_t i = 0; i < count; ++i) {
      const KeptFrame& frame = m_frames[i];
      const std::uint64_t x = std::uint64_t{i % columns} * m_cellWidth;
      const std::uint64_t y = std::uint64_t{i / columns} * m_cellHeight;
      for (std::uint32_t row = 0; row < frame.height; ++row) {
        // Each frame sits in its cell's top-left corner. With 3 columns of 10 x 8 cells the sheet
        // is 30 wide; frame 4 is at x = 10, y = 8, so its first row starts at byte (8 * 30 + 10) *
        // 4 = 1000.
        std::memcpy(sheet.data() + ((y + row) * width + x) * 4, frame.pixels.data() + std::size_t{frame.width} * 4 * row,
                    std::size_t{frame.width} * 4);
      }
    }
    const ByteString png = EncodePng({sheet.data(), static_cast<std::ptrdiff_t>(width * 4),
                                      static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)});
    if (png.empty()) {
      reason = "no memory to compress " + m_names[0];
      return false;
    }
    const std::string atlas = Atlas(columns, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height));
    // The chain stops at the first failure, so PutAllInPlace is reached only when both files are
    // written and completed.
    if (!m_files[0]->Write(png, reason) || !m_files[1]->Write(atlas.data(), atlas.size(), reason) ||
        !m_files[0]->Complete(reason) || !m_files[1]->Complete(reason) || !PutAllInPlace(m_files, reason)) {
      return false;
    }
    result.files = 2;
    result.bytes = m_files[0]->Size() + m_files[1]->Size();
    return true;
  }

 private:
  // The columns whose sheet has the shortest longer side, then the smallest area.
  std::uint32_t SquarestColumns(std::uint32_t count) const {
    std::uint32_t best = 1;
    std::uint64_t bestSide = ~std::uint64_t{0}, bestArea = ~std::uint64_t{0};
    for (std::uint32_t columns = 1; columns <= count; ++columns) {
      const std::uint64_t rows = (count + columns - 1) / columns;
      const std::uint64_t side = std::max(std::uint64_t{columns} * m_cellWidth, rows * m_cellHeight);
      const std::uint64_t area = std::uint64_t{columns} * m_cellWidth * rows * m_cellHeight;
      // On a full tie the fewer columns stay. Five 10 x 10 frames give 20 x 30 in 2 columns and 30
      // x 20 in 3, equal in side and area, so 2 wins.
      if (side < bestSide || (side == bestSide && area < bestArea)) {
        best = columns;
        bestSide = side;
        bestArea = area;
      }
    }
    return best;
  }

  std::string Atlas(std::uint32_t columns, std::uint32_t width, std::uint32_t height) const {
    const auto canvasWidth = static_cast<std::uint32_t>(m_options.width);
    const auto canvasHeight = static_cast<std::uint32_t>(m_options.height);
    std::string stem = FileName(m_names[0]);
    stem.resize(stem.size() - 4);  // without ".png"
    std::string json = "{\n  \"frames\": [\n";
    for (std::size_t i = 0; i < m_frames.size(); ++i) {
      const KeptFrame& frame = m_frames[i];
      // Comparing sizes is enough: a part as large as the canvas can only start at its corner.
      const bool trimmed = frame.width != canvasWidth || frame.height != canvasHeight;
      std::string number = std::to_string(i);
      // Numbers are padded to three digits, so frame 7 of hero.png is hero_007; from 1000 on they
      // simply grow longer. The frame box below uses the cell's corner but the frame's own size,
      // not the cell's.
      json += "    {\"filename\": " + Quoted(stem + "_" + std::string(number.size() < 3 ? 3 - number.size() : 0, '0') +
                                            number) +
              ", \"frame\": " +
              Box(static_cast<std::uint32_t>(i % columns) * m_cellWidth,
                  static_cast<std::uint32_t>(i / columns) * m_cellHeight, frame.width, frame.height) +
              ", \"rotated\": false, \"trimmed\": " + (trimmed ? "true" : "false") +
              ", \"spriteSourceSize\": " + Box(frame.x, frame.y, frame.width, frame.height) +
              ", \"sourceSize\": " + Size(canvasWidth, canvasHeight) +
              ", \"duration\": " + std::to_string(frame.milliseconds) + "}" + (i + 1 < m_frames.size() ? "," : "") +
              "\n";
    }
    json += "  ],\n  \"meta\": {\n    \"app\": \"Vanto\",\n    \"image\": " + Quoted(FileName(m_names[0])) +
            ",\n    \"format\": \"RGBA8888\",\n    \"size\": " + Size(width, height) +
            ",\n    \"scale\": \"1\",\n    \"frameTags\": [";
    for (std::size_t i = 0; i < m_options.frameTags.size(); ++i) {
      const ANIMATIONEXPORTTAG& tag = m_options.frameTags[i];
      // The comma goes before each tag but the first, as JSON allows none after the last.
      json += std::string(i > 0 ? "," : "") + "\n      {\"name\": " + Quoted(tag.name) +
              ", \"from\": " + std::to_string(tag.from) + ", \"to\": " + std::to_string(tag.to) +
              ", \"direction\": " + Quoted(tag.direction) + "}";
    }
    json += std::string(m_options.frameTags.empty() ? "" : "\n    ") + "]\n  }\n}\n";
    return json;
  }

  ANIMATIONEXPORTOPTIONS m_options;
  // Index 0 is the sheet and 1 the atlas here and in m_files; Finish relies on that order.
  std::vector<std::string> m_names;  // the sheet, the atlas
  std::vector<std::unique_ptr<OutputFile>> m_files;
  std::vector<KeptFrame> m_frames;
  std::uint32_t m_cellWidth = 0;
  std::uint32_t m_cellHeight = 0;
};

}  // namespace

// Null as soon as one file cannot be created, with `reason` passed to the call that failed; files
// already opened are released with the vector.
std::unique_ptr<AnimationEncoder> MakeSheetEncoder(const std::string& path, const ANIMATIONEXPORTOPTIONS& options,
                                                   std::string& reason) {
  std::vector<std::string> names = AnimationExportFileNames(path.c_str(), AEF_SHEET, 0);
  std::vector<std::unique_ptr<OutputFile>> files;
  for (const std::string& name : names) {
    files.push_back(OutputFile::Create(name, reason));
    if (!files.back()) return nullptr;
  }
  return std::make_unique<SheetEncoder>(options, std::move(names), std::move(files));
}

}  // namespace platform::gdi
