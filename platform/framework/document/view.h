// CView: a child window that fills its frame's client area, shows one document and takes the
// keyboard. It paints through OnDraw with a device context that draws nothing of its own: whatever
// was presented into the frame shows through. Views are created by their runtime class and delete
// themselves when their window is gone.
#pragma once

#include "platform/framework/windows/wnd.h"

class CDocument;
class CFrameWnd;
struct CCreateContext;

// The device context a view paints with.
class CDC {
 public:
  HDC m_hDC = nullptr;
};

class CView : public CWnd {
  DECLARE_DYNAMIC(CView)

 public:
  ~CView() override;

  // Creates the view's window as a child of the parent frame, for the context's document.
  BOOL Create(DWORD style, CWnd* parent, UINT id, CCreateContext* context);
  CDocument* GetDocument() const { return m_pDocument; }
  CFrameWnd* GetParentFrame() const;

  virtual void OnInitialUpdate();  // base: nothing to prepare
  virtual void OnDraw(CDC* dc) = 0;

  int OnCreate(LPCREATESTRUCT cs);  // joins the context's document
  void OnDestroy();                 // stops being the frame's active view
  void OnPaint();
  void PostNcDestroy() override;  // deletes the view object

 protected:
  CView();
  DECLARE_MESSAGE_MAP()

  CDocument* m_pDocument = nullptr;
  friend class CDocument;
};
