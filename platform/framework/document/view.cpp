// CView: its child window inside the frame, its place in the document, painting through OnDraw.
#include "platform/framework/document/view.h"

#include "platform/framework/document/document.h"
#include "platform/framework/windows/frame_wnd.h"
#include "platform/framework/internal/framework_windows.h"

// Runs a view from creation to self-deletion. Create hands the context over in the creation
// parameters, OnCreate takes it out again to join the document, and the destructor leaves that
// document. OnDestroy detaches from the frame first, because PostNcDestroy then frees the object.
IMPLEMENT_DYNAMIC(CView, CWnd)

BEGIN_MESSAGE_MAP(CView, CWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  {WM_PAINT, 0, 0, MessageSignature::Void, static_cast<AFX_PMSG>(&ThisClass::OnPaint)},
END_MESSAGE_MAP()

CView::CView() = default;

CView::~CView() {
  if (m_pDocument != nullptr) m_pDocument->RemoveView(this);
}

BOOL CView::Create(DWORD style, CWnd* parent, UINT id, CCreateContext* context) {
  CREATESTRUCT cs;
  cs.lpCreateParams = context;
  cs.hwndParent = parent != nullptr ? parent->m_hWnd : nullptr;
  cs.style = static_cast<LONG>(style);
  // A refusal here comes before there is a window, so PostNcDestroy is called directly to delete
  // the view; the caller must not use its pointer after this FALSE.
  if (!PreCreateWindow(cs)) {
    PostNcDestroy();
    return FALSE;
  }
  return platform::CreateViewWindow(*this, cs, static_cast<int>(id)) != nullptr ? TRUE : FALSE;
}

CFrameWnd* CView::GetParentFrame() const {
  for (CWnd* parent = GetParent(); parent != nullptr; parent = parent->GetParent()) {
    if (parent->IsKindOf(RUNTIME_CLASS(CFrameWnd))) return static_cast<CFrameWnd*>(parent);
  }
  return nullptr;
}

void CView::OnInitialUpdate() {}

int CView::OnCreate(LPCREATESTRUCT cs) {
  auto* context = static_cast<CCreateContext*>(cs->lpCreateParams);
  if (context != nullptr && context->m_pCurrentDoc != nullptr) context->m_pCurrentDoc->AddView(this);
  return CWnd::OnCreate(cs);
}

void CView::OnDestroy() {
  // Cleared only if this view is the active one, so destroying another view leaves the frame's
  // choice alone.
  if (CFrameWnd* frame = GetParentFrame(); frame != nullptr && frame->GetActiveView() == this) {
    frame->SetActiveView(nullptr);
  }
  CWnd::OnDestroy();
}

void CView::OnPaint() {
  CDC dc;
  OnDraw(&dc);
}

void CView::PostNcDestroy() { delete this; }
