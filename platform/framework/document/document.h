// CDocument: the data side of document/view, with its path, title, modified flag and views.
// Opening reads the file through the document's Serialize; the framework never offers to save, so
// storing is not supported. CArchive is what Serialize is given: there is nothing to ask of it, as a
// document only ever loads.
#pragma once

#include <string>
#include <vector>

#include "platform/framework/windows/cmd_target.h"

class CDocTemplate;
class CView;

class CArchive {};

class CDocument : public CCmdTarget {
  DECLARE_DYNAMIC(CDocument)

 public:
  CDocument();
  ~CDocument() override;

  // New: contents emptied, no path, not modified. Always TRUE.
  virtual BOOL OnNewDocument();
  // Opens the file for reading and lets Serialize load from it; FALSE (after the framework's
  // message) when it can't be opened.
  virtual BOOL OnOpenDocument(LPCSTR path);
  // Destroys the frames that show this document, then the document itself.
  virtual void OnCloseDocument();
  virtual void DeleteContents();
  virtual void Serialize(CArchive& archive);

  // Stores the full path, makes its file name the title and adds it to the recent-file list.
  virtual void SetPathName(LPCSTR path, BOOL addToRecentFiles = TRUE);
  const std::string& GetPathName() const { return m_strPathName; }
  virtual void SetTitle(LPCSTR title);
  const std::string& GetTitle() const { return m_strTitle; }
  BOOL IsModified() const { return m_bModified; }
  void SetModifiedFlag(BOOL modified = TRUE) { m_bModified = modified; }

  void AddView(CView* view);
  void RemoveView(CView* view);
  const std::vector<CView*>& Views() const { return m_views; }

  CDocTemplate* m_pDocTemplate = nullptr;
  BOOL m_bAutoDelete = TRUE;  // OnCloseDocument deletes the document

 protected:
  std::string m_strPathName;
  std::string m_strTitle;
  BOOL m_bModified = FALSE;
  std::vector<CView*> m_views;  // not owned: views belong to their frames
};
