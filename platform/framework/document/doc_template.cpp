// Document templates: creating documents, frames and views by their runtime classes, and the single
// document template's open path.
#include "platform/framework/document/doc_template.h"

#include <cstdio>

#include "platform/framework/document/document.h"
#include "platform/framework/windows/frame_wnd.h"
#include "platform/framework/application/framework_ids.h"
#include "platform/framework/resources/resources.h"
#include "platform/framework/application/win_app.h"

namespace {

void ReportCreationFailure() {
  const char* message = platform::FindStringResource(AFX_IDP_FAILED_TO_CREATE_DOC);
  AfxMessageBox(message != nullptr ? message : "Failed to create empty document.", MB_ICONEXCLAMATION);
}

// An object of the class when it is dynamically creatable and of the expected kind, else null.
template <typename T>
T* CreateByClass(const CRuntimeClass* cls, const CRuntimeClass* kind) {
  // The caller owns the returned object. A null class and a class that cannot create objects both
  // end in the failure branch, where deleting null does nothing.
  CObject* object = cls != nullptr ? cls->CreateObject() : nullptr;
  // The kind check is what makes the static_cast valid, since the template's classes are only
  // known at run time.
  if (object != nullptr && object->IsKindOf(kind)) return static_cast<T*>(object);
  std::fprintf(stderr, "document template: %s can't be created as a %s\n", cls != nullptr ? cls->m_lpszClassName : "?",
               kind->m_lpszClassName);
  delete object;
  return nullptr;
}

}  // namespace

IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)

CDocTemplate::CDocTemplate(UINT resourceId, const CRuntimeClass* documentClass, const CRuntimeClass* frameClass,
                           const CRuntimeClass* viewClass)
    : m_nIDResource(resourceId), m_pDocClass(documentClass), m_pFrameClass(frameClass), m_pViewClass(viewClass) {}

CDocTemplate::~CDocTemplate() = default;

// The document's destructor uses this back pointer to call RemoveDocument, so the two must stay in
// step.
void CDocTemplate::AddDocument(CDocument* document) { document->m_pDocTemplate = this; }

void CDocTemplate::RemoveDocument(CDocument* document) { document->m_pDocTemplate = nullptr; }

// Skips `index` line feeds, then copies up to the next one. In "Editor\nDoc\nNew", index 1 moves
// start from 0 to 7, finds the next line feed at 10 and yields "Doc". A field that is present but
// empty returns TRUE with empty text; a missing one returns FALSE.
BOOL CDocTemplate::GetDocString(std::string& text, DocStringIndex index) const {
  text.clear();
  const char* description = platform::FindStringResource(static_cast<int>(m_nIDResource));
  if (description == nullptr) return FALSE;
  const std::string fields = description;
  std::size_t start = 0;
  for (int field = 0; field < index; ++field) {
    start = fields.find('\n', start);
    if (start == std::string::npos) return FALSE;
    ++start;
  }
  // For the last field find returns npos; the huge count that results is cut by substr to the rest
  // of the string.
  text = fields.substr(start, fields.find('\n', start) - start);
  return TRUE;
}

CDocument* CDocTemplate::CreateNewDocument() {
  auto* document = CreateByClass<CDocument>(m_pDocClass, RUNTIME_CLASS(CDocument));
  // A virtual call, so a single document template also records the document as its only one.
  if (document != nullptr) AddDocument(document);
  return document;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* document, CFrameWnd*) {
  auto* frame = CreateByClass<CFrameWnd>(m_pFrameClass, RUNTIME_CLASS(CFrameWnd));
  if (frame == nullptr) return nullptr;
  // Carries the view class and document through LoadFrame. It lives on the stack, so nothing may
  // keep its address after that call.
  CCreateContext context;
  context.m_pNewViewClass = m_pViewClass;
  context.m_pCurrentDoc = document;
  context.m_pNewDocTemplate = this;
  // A frame that fails to load has deleted itself.
  return frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context) ? frame : nullptr;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* frame, CDocument* document, BOOL makeVisible) {
  frame->InitialUpdateFrame(document, makeVisible);
}

IMPLEMENT_DYNAMIC(CSingleDocTemplate, CDocTemplate)

CSingleDocTemplate::CSingleDocTemplate(UINT resourceId, const CRuntimeClass* documentClass,
                                       const CRuntimeClass* frameClass, const CRuntimeClass* viewClass)
    : CDocTemplate(resourceId, documentClass, frameClass, viewClass) {}

CSingleDocTemplate::~CSingleDocTemplate() {
  // A document can outlive its template; with the pointer cleared, its destructor does not call
  // RemoveDocument on a destroyed object.
  if (m_pOnlyDoc != nullptr) m_pOnlyDoc->m_pDocTemplate = nullptr;
}

void CSingleDocTemplate::AddDocument(CDocument* document) {
  CDocTemplate::AddDocument(document);
  m_pOnlyDoc = document;
}

void CSingleDocTemplate::RemoveDocument(CDocument* document) {
  CDocTemplate::RemoveDocument(document);
  // Reached from the document's destructor. Once this is null, the next OpenDocumentFile builds a
  // new document, frame and view instead of reusing a deleted one.
  if (m_pOnlyDoc == document) m_pOnlyDoc = nullptr;
}

namespace {

// The title of a document that has no file: the description's document name, else "Untitled".
void SetDefaultTitle(const CDocTemplate& docTemplate, CDocument& document) {
  std::string title;
  // An empty name field is treated like a missing one.
  if (!docTemplate.GetDocString(title, CDocTemplate::docName) || title.empty()) {
    const char* untitled = platform::FindStringResource(AFX_IDS_UNTITLED);
    title = untitled != nullptr ? untitled : "Untitled";
  }
  document.SetTitle(title.c_str());
}

}  // namespace

// Renews the existing document if there is one, otherwise builds document and frame, fills the
// document and only then runs the first update. The returned document stays owned by the
// framework, not by the caller.
CDocument* CSingleDocTemplate::OpenDocumentFile(LPCSTR path, BOOL makeVisible) {
  if (CDocument* document = m_pOnlyDoc) {
    if (path == nullptr) {
      SetDefaultTitle(*this, *document);
      document->OnNewDocument();
      return document;
    }
    // CDocument's own OnOpenDocument fails before it empties anything, so the old contents, path
    // and title survive. The path is set only after success for the same reason.
    if (!document->OnOpenDocument(path)) return nullptr;
    document->SetPathName(path);
    return document;
  }

  CDocument* document = CreateNewDocument();
  if (document == nullptr) {
    ReportCreationFailure();
    return nullptr;
  }
  // A frame that fails takes its view with it; the document must outlive that and go here.
  document->m_bAutoDelete = FALSE;
  CFrameWnd* frame = CreateNewFrame(document, nullptr);
  // Must be restored before the open below: the failure path there relies on the document deleting
  // itself when its last view goes.
  document->m_bAutoDelete = TRUE;
  if (frame == nullptr) {
    ReportCreationFailure();
    // The destructor calls RemoveDocument, which also resets m_pOnlyDoc, so a later call starts
    // afresh.
    delete document;
    return nullptr;
  }
  if (path == nullptr) {
    SetDefaultTitle(*this, *document);
    document->OnNewDocument();
  } else {
    if (!document->OnOpenDocument(path)) {
      // Neither frame nor document may be touched after this: removing the last view leads through
      // OnCloseDocument to the document's deletion.
      frame->DestroyWindow();  // the document goes with its last view
      return nullptr;
    }
    document->SetPathName(path);
  }
  CWinApp* app = AfxGetApp();
  // Set before the first update, so that code run by it already finds a main window; an existing
  // main window is kept.
  if (app != nullptr && app->m_pMainWnd == nullptr) app->m_pMainWnd = frame;
  // Comes after loading, so the views' first update sees the finished contents.
  InitialUpdateFrame(frame, document, makeVisible);
  return document;
}
