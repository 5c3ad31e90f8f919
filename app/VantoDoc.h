// CVantoDoc: the empty document that the document/view framework needs. It holds nothing, reads
// nothing and is never modified; all animation data lives in the view.
#pragma once

#include "platform/framework/document/document.h"

class CVantoDoc : public CDocument {
  DECLARE_DYNCREATE(CVantoDoc)

 public:
  BOOL OnNewDocument() override;
  void Serialize(CArchive& archive) override;  // nothing, either way
};
