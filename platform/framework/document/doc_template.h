// Document templates: which document, frame and view classes make up one kind of document, and the
// resource id that names the frame's menu, icon and the template's description string. The single
// document template holds at most one document at a time.
#pragma once

#include <string>

#include "platform/framework/windows/cmd_target.h"

class CDocument;
class CFrameWnd;

class CDocTemplate : public CCmdTarget {
  DECLARE_DYNAMIC(CDocTemplate)

 public:
  // The seven line-feed separated fields of the template's description string.
  enum DocStringIndex { windowTitle, docName, fileNewName, filterName, filterExt, regFileTypeId, regFileTypeName };

  ~CDocTemplate() override;

  // Null (after the framework's message) when something could not be created or opened.
  virtual CDocument* OpenDocumentFile(LPCSTR path, BOOL makeVisible = TRUE) = 0;
  virtual void AddDocument(CDocument* document);
  virtual void RemoveDocument(CDocument* document);

  BOOL GetDocString(std::string& text, DocStringIndex index) const;
  CDocument* CreateNewDocument();
  // A new frame with its window and view for the document; null when that fails.
  CFrameWnd* CreateNewFrame(CDocument* document, CFrameWnd* other);
  void InitialUpdateFrame(CFrameWnd* frame, CDocument* document, BOOL makeVisible = TRUE);

  UINT m_nIDResource;

 protected:
  CDocTemplate(UINT resourceId, const CRuntimeClass* documentClass, const CRuntimeClass* frameClass,
               const CRuntimeClass* viewClass);

  const CRuntimeClass* m_pDocClass;
  const CRuntimeClass* m_pFrameClass;
  const CRuntimeClass* m_pViewClass;
};

class CSingleDocTemplate : public CDocTemplate {
  DECLARE_DYNAMIC(CSingleDocTemplate)

 public:
  CSingleDocTemplate(UINT resourceId, const CRuntimeClass* documentClass, const CRuntimeClass* frameClass,
                     const CRuntimeClass* viewClass);
  ~CSingleDocTemplate() override;

  // The first call creates document, frame and view; later calls reuse them and only renew the
  // document (new, or opened from the file).
  CDocument* OpenDocumentFile(LPCSTR path, BOOL makeVisible = TRUE) override;
  void AddDocument(CDocument* document) override;
  void RemoveDocument(CDocument* document) override;

  CDocument* m_pOnlyDoc = nullptr;
};
