// Frame files: each frame a PNG of its own, written as it comes under a temporary name; only when the
// last is written do they all take their numbered names, padded to as many digits as the count needs
// (3 at least), so a failed export leaves none of them.
#include <vector>

#include "platform/gdi/internal/animation_encoder.h"
#include "platform/gdi/internal/output_file.h"

namespace platform::gdi {
namespace {

class FrameFilesEncoder final : public AnimationEncoder {
 public:
  explicit FrameFilesEncoder(std::string path) : m_path(std::move(path)) {}

  bool Add(const RgbaPixels& frame, unsigned, std::string& reason) override {
    const auto index = static_cast<UINT>(m_files.size());
    const std::string name = AnimationExportFileNames(m_path.c_str(), AEF_FRAMES, index + 1).back();
    std::unique_ptr<OutputFile> file = OutputFile::Create(name, reason);
    if (!file) return false;
    const ByteString png = EncodePng(frame);
    if (png.empty()) {
      reason = "no memory to compress " + name;
      return false;
    }
    if (!file->Write(png, reason) || !file->Complete(reason)) return false;
    m_files.push_back(std::move(file));
    return true;
  }

  bool Finish(ANIMATIONEXPORTRESULT& result, std::string& reason) override {
    const std::vector<std::string> names =
        AnimationExportFileNames(m_path.c_str(), AEF_FRAMES, static_cast<UINT>(m_files.size()));
    for (std::size_t i = 0; i < m_files.size(); ++i) {
      m_files[i]->SetTarget(names[i]);
      result.bytes += m_files[i]->Size();
    }
    if (!PutAllInPlace(m_files, reason)) return false;
    result.files = static_cast<UINT>(m_files.size());
    return true;
  }

 private:
  std::string m_path;
  std::vector<std::unique_ptr<OutputFile>> m_files;
};

}  // namespace

std::unique_ptr<AnimationEncoder> MakeFrameFilesEncoder(const std::string& path, const ANIMATIONEXPORTOPTIONS&,
                                                        std::string& reason) {
  // The first name is tried at once, so a name that cannot be written is refused before any frame.
  const std::string first = AnimationExportFileNames(path.c_str(), AEF_FRAMES, 1).front();
  if (!OutputFile::Create(first, reason)) return nullptr;
  return std::make_unique<FrameFilesEncoder>(path);
}

}  // namespace platform::gdi
