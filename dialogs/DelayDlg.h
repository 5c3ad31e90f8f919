// CDelayDlg: the frame delay dialog (template IDD_FRAME_DELAY). One edit field exchanges m_delay, in
// milliseconds, validated as an integer of at least 1. It neither caps the value nor stores it
// anywhere: the view's command does that after OK.
#pragma once

#include "platform/framework/dialogs/dialog.h"

class CDelayDlg : public CDialog {
 public:
  explicit CDelayDlg(CWnd* parent = nullptr);

  int m_delay = 0;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
};
