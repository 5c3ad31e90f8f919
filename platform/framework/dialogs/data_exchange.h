// Dialog data exchange: copying a dialog's members to and from its controls, and validating them.
// A failed step tells the user in a message box (a prompt from the program's string table, the
// application's name as caption, the exclamation icon), gives the field back the focus and marks the
// exchange failed; every later step of the same exchange then does nothing.
#pragma once

#include "platform/win32/win32_types.h"

class CDialog;

class CDataExchange {
 public:
  CDataExchange(CDialog* dialog, BOOL saveAndValidate);

  BOOL m_bSaveAndValidate;  // TRUE: from the controls into the members
  CDialog* m_pDlgWnd;

  // Names the edit field that the following validation is about.
  void PrepareEditCtrl(int id);
  // Gives the prepared edit field the focus with all its text selected, and fails the exchange.
  void Fail();
  bool Failed() const { return m_failed; }

 private:
  int m_lastEditId = 0;
  bool m_hasEdit = false;
  bool m_failed = false;
};

// An int and an edit field: "%d" towards the field; from it, the text must be a whole integer
// (see integer_text.h), else the prompt AFX_IDP_PARSE_INT.
void DDX_Text(CDataExchange* dx, int id, int& value);
// From the controls only: a value outside [minimum, maximum] gives the prompt AFX_IDP_PARSE_INT_RANGE
// with the bounds for %1 and %2.
void DDV_MinMaxInt(CDataExchange* dx, int value, int minimum, int maximum);
