// The view's export command (the E key): on a loaded set, the export dialog chooses the format, zoom
// and background, the save dialog the file name (asking before it replaces a file), and the play list
// is written there. Encoding runs on a worker while the window's thread reads the frames and runs the
// progress window, shown once the export takes more than a second, which paints and hears its cancel
// button while the other windows wait. A refusal (the memory budget among them) or a failure is said
// in a box naming the file; a cancelled export leaves nothing written.
#include <string>

#include "dialogs/ExportDlg.h"
#include "platform/framework/dialogs/file_dialog.h"
#include "platform/framework/dialogs/progress_window.h"
#include "viewer/PlayListExportOnWorker.h"
#include "viewer/VantoView.h"

namespace {

constexpr const char* kExportCaption = "내보내기";
constexpr const char* kWritingText = "프레임을 쓰는 중입니다.";
constexpr const char* kCancelText = "취소";

}  // namespace

void CVantoView::ExportWhatPlays() {
  if (m_loaded == 0 || m_playList.count == 0) return;
  CExportDlg dialog(this);
  if (dialog.DoModal() != IDOK) return;
  const ExportFormatChoice& choice = ExportFormats()[static_cast<std::size_t>(dialog.m_format)];

  const std::string proposed = std::string("animation.") + choice.extension;
  CFileDialog save(FALSE, choice.extension, proposed.c_str(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, choice.filter,
                   this);
  if (save.DoModal() != IDOK) return;
  POSITION position = save.GetStartPosition();
  const std::string path = save.GetNextPathName(position);

  PlayListExportOptions options;
  options.format = choice.format;
  options.zoom = dialog.m_zoom;
  if (dialog.m_flattened != 0) options.backdrop = BackdropOf(m_view);
  const LONG total = static_cast<LONG>(ExportedPositions(m_playList.count, m_playOrder.Mode()).size());
  CProgressWindow progress(this, kExportCaption, kWritingText, static_cast<int>(total), kCancelText);
  ANIMATIONEXPORTRESULT result;
  std::string reason;
  const auto hear = [&progress](UINT done, UINT) {
    progress.SetProgress(static_cast<int>(done));
    return progress.IsCancelled() == FALSE;
  };
  const BOOL written = ExportPlayListOnWorker(*this, options, path.c_str(), &result, &reason, hear);
  if (written == FALSE) {
    if (!reason.empty()) {
      MessageBox(("cannot export to " + path + ": " + reason).c_str(), kExportCaption, MB_OK | MB_ICONEXCLAMATION);
    }
    return;
  }
  if (result.timingChanged != FALSE) MessageBox(result.notice.c_str(), kExportCaption, MB_OK | MB_ICONINFORMATION);
}
