// CDocument: new and opened documents, the path and title, the views, and closing. A file that
// cannot be opened is named on standard error, with the reason, besides the framework's message box.
#include "platform/framework/document/document.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "platform/framework/document/doc_template.h"
#include "platform/framework/windows/frame_wnd.h"
#include "platform/framework/application/framework_ids.h"
#include "platform/framework/resources/resources.h"
#include "platform/framework/document/view.h"
#include "platform/framework/application/win_app.h"
#include "platform/framework/internal/program_arguments.h"

namespace {

// Why a name is not a file that can be opened, in a few words.
std::string WhyNotOpened(const std::filesystem::path& path) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (status.type() == std::filesystem::file_type::not_found) return "there is no such file";
  if (error) return error.message();
  if (status.type() == std::filesystem::file_type::directory) return "it is a folder";
  if (status.type() != std::filesystem::file_type::regular) return "it is not a regular file";
  return "it cannot be read";
}

}  // namespace

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

CDocument::CDocument() = default;

CDocument::~CDocument() {
  for (CView* view : m_views) view->m_pDocument = nullptr;
  if (m_pDocTemplate != nullptr) m_pDocTemplate->RemoveDocument(this);
}

BOOL CDocument::OnNewDocument() {
  DeleteContents();
  m_strPathName.clear();
  SetModifiedFlag(FALSE);
  return TRUE;
}

BOOL CDocument::OnOpenDocument(LPCSTR path) {
  // Only a regular file is opened: a named pipe would wait for a writer. A name the system cannot
  // look at (no permission, too long, a loop of links) fails like one that is not there.
  std::error_code error;
  std::ifstream file;
  if (path != nullptr && std::filesystem::is_regular_file(path, error)) file.open(path, std::ios::binary);
  if (!file.is_open()) {
    const std::string name = path != nullptr ? path : "";
    std::fprintf(stderr, "%s: '%s' cannot be opened as a document: %s\n", platform::ProgramName().c_str(),
                 name.c_str(), WhyNotOpened(name).c_str());
    const char* message = platform::FindStringResource(AFX_IDP_FAILED_TO_OPEN_DOC);
    AfxMessageBox(message != nullptr ? message : path, MB_ICONEXCLAMATION);
    return FALSE;
  }
  DeleteContents();
  CArchive archive;
  Serialize(archive);
  SetModifiedFlag(FALSE);
  return TRUE;
}

void CDocument::OnCloseDocument() {
  std::vector<CFrameWnd*> frames;
  for (CView* view : m_views) {
    CFrameWnd* frame = view->GetParentFrame();
    if (frame != nullptr && std::find(frames.begin(), frames.end(), frame) == frames.end()) frames.push_back(frame);
  }
  // Closing the views must not delete the document half-way.
  const BOOL autoDelete = m_bAutoDelete;
  m_bAutoDelete = FALSE;
  for (CFrameWnd* frame : frames) frame->DestroyWindow();
  m_bAutoDelete = autoDelete;
  DeleteContents();
  if (m_bAutoDelete) delete this;
}

void CDocument::DeleteContents() {}

void CDocument::Serialize(CArchive&) {}

void CDocument::SetPathName(LPCSTR path, BOOL addToRecentFiles) {
  const std::filesystem::path full = std::filesystem::absolute(path).lexically_normal();
  m_strPathName = full.string();
  SetTitle(full.filename().string().c_str());
  if (addToRecentFiles) {
    if (CWinApp* app = AfxGetApp()) app->AddToRecentFileList(m_strPathName.c_str());
  }
}

void CDocument::SetTitle(LPCSTR title) {
  m_strTitle = title;
  for (CView* view : m_views) {
    if (CFrameWnd* frame = view->GetParentFrame()) frame->OnUpdateFrameTitle();
  }
}

void CDocument::AddView(CView* view) {
  m_views.push_back(view);
  view->m_pDocument = this;
}

void CDocument::RemoveView(CView* view) {
  std::erase(m_views, view);
  view->m_pDocument = nullptr;
  // A document whose last view went away closes itself.
  if (m_views.empty() && m_bAutoDelete) OnCloseDocument();
}
