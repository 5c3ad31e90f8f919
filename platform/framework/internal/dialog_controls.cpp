// The dialog controls as Qt widgets; see dialog_controls.h.
#include "platform/framework/internal/dialog_controls.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "platform/framework/internal/window_handles.h"

namespace platform {

// Turns one dialog template entry into a Qt widget and lets it be driven by window messages.
// DialogControl's constructor has CreateWidget build the widget, then binds a handle to it; from
// then on WindowProc passes list-box messages to the ListBox methods and the rest to CWnd. In the
// other direction, button clicks, list selection changes and a list's loss of focus call the
// notify callback with a code. Selection changes made by messages raise m_changingBySetSel, which
// keeps them from being reported as the user's.
EditField::EditField(bool digitsOnly, QWidget* parent) : QLineEdit(parent), m_digitsOnly(digitsOnly) {
  // Typed input is filtered key by key; an input method would bypass that.
  if (digitsOnly) setAttribute(Qt::WA_InputMethodEnabled, false);
}

void EditField::keyPressEvent(QKeyEvent* event) {
  const QString text = event->text();
  // Editing keys must get past the filter: Backspace gives a control character, which is not
  // printable, and Ctrl+V is let through by its modifier. So "7" is typed and "a" is swallowed,
  // while both of those reach QLineEdit.
  const bool typesCharacter = !text.isEmpty() && text.at(0).isPrint() &&
                              !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
  if (m_digitsOnly && typesCharacter) {
    for (QChar c : text) {
      if (c < u'0' || c > u'9') {
        event->accept();  // swallowed: a refused character goes nowhere else either
        return;
      }
    }
  }
  QLineEdit::keyPressEvent(event);
}

ListBox::ListBox(bool extendedSelection, bool notifySelection, ControlNotify notify, QWidget* parent)
    : QListWidget(parent), m_notify(std::move(notify)) {
  setSelectionMode(extendedSelection ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
  setSortingEnabled(false);  // row i stays the i-th row added
  setUniformItemSizes(true);
  if (notifySelection) {
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
      if (!m_changingBySetSel) m_notify(LBN_SELCHANGE);
    });
  }
}

LRESULT ListBox::AddString(LPCSTR text) {
  // A null text still adds a row, an empty one, so the returned index always names a new last row.
  addItem(QString::fromUtf8(text != nullptr ? text : ""));
  return count() - 1;
}

LRESULT ListBox::SetSel(bool select, int row) {
  if (!Extended() || row < -1 || row >= count()) return LB_ERR;
  const QItemSelectionModel::SelectionFlags flags = select ? QItemSelectionModel::Select : QItemSelectionModel::Deselect;
  // The selection model emits selectionChanged inside select(), so the flag has to be up before
  // the call and down only after it.
  m_changingBySetSel = true;
  if (row == -1) {
    // Row -1 means every row and passes the range check even in an empty list, where there is no
    // first or last index to span; the answer is then still 0.
    if (count() > 0) {
      selectionModel()->select(QItemSelection(model()->index(0, 0), model()->index(count() - 1, 0)), flags);
    }
  } else {
    selectionModel()->select(model()->index(row, 0), flags);
  }
  m_changingBySetSel = false;
  return 0;
}

LRESULT ListBox::GetSel(int row) const {
  if (row < 0 || row >= count()) return LB_ERR;
  return selectionModel()->isSelected(model()->index(row, 0)) ? 1 : 0;
}

LRESULT ListBox::GetSelCount() const {
  if (!Extended()) return LB_ERR;
  return static_cast<LRESULT>(selectionModel()->selectedIndexes().size());
}

LRESULT ListBox::SetCurSel(int row) {
  if (Extended() || row < -1 || row >= count()) return LB_ERR;
  m_changingBySetSel = true;
  if (row == -1) {
    clearSelection();
  } else {
    setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
  }
  m_changingBySetSel = false;
  return row == -1 ? LB_ERR : row;
}

LRESULT ListBox::GetCurSel() const {
  if (Extended()) return LB_ERR;
  // Single selection leaves at most one index here, so the front one is the answer.
  const QModelIndexList selected = selectionModel()->selectedIndexes();
  return selected.isEmpty() ? LB_ERR : selected.front().row();
}

void ListBox::focusOutEvent(QFocusEvent* event) {
  // Qt finishes its own focus handling first, because the notification runs the dialog's code.
  QListWidget::focusOutEvent(event);
  m_notify(LBN_KILLFOCUS);
}

// The entry is kept by reference, so the template must outlive the control. CreateWidget already
// reads it through m_item.
DialogControl::DialogControl(const DialogItemTemplate& item, QWidget* dialog, ControlNotify notify) : m_item(item) {
  m_handle.wnd = this;
  m_handle.window = CreateWidget(dialog, std::move(notify));
  m_handle.client = m_handle.window;
  BindWindowHandle(&m_handle, item.id, WidgetDisposal::LeftToOwner);
  m_hWnd = &m_handle;
}

DialogControl::~DialogControl() {
  m_handle.wnd = nullptr;
  m_hWnd = nullptr;
}

QWidget* DialogControl::CreateWidget(QWidget* dialog, ControlNotify notify) {
  const DWORD style = m_item.style;
  const QString text = QString::fromUtf8(m_item.text);
  // Without WS_TABSTOP a control can still be clicked and reached by the arrow keys, which skip
  // only Qt::NoFocus.
  const Qt::FocusPolicy takesFocus = (style & WS_TABSTOP) != 0 ? Qt::StrongFocus : Qt::ClickFocus;
  switch (m_item.controlClass) {
    case DialogControlClass::Button: {
      auto* button = new QPushButton(text, dialog);
      button->setAutoDefault(true);  // the focused button is the one Enter presses
      button->setDefault((style & BS_DEFPUSHBUTTON) != 0);
      button->setFocusPolicy(takesFocus);
      // The lambda holds its own copy of the callback; edit fields and statics never use theirs
      // and report nothing.
      QObject::connect(button, &QPushButton::clicked, button, [notify] { notify(BN_CLICKED); });
      return button;
    }
    case DialogControlClass::Edit: {
      auto* edit = new EditField((style & ES_NUMBER) != 0, dialog);
      edit->setFrame((style & WS_BORDER) != 0);
      edit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
      edit->setFocusPolicy(takesFocus);
      return edit;
    }
    case DialogControlClass::ListBox: {
      auto* list = new ListBox((style & LBS_EXTENDEDSEL) != 0, (style & LBS_NOTIFY) != 0, std::move(notify), dialog);
      list->setFrameShape((style & WS_BORDER) != 0 ? QFrame::Box : QFrame::NoFrame);
      list->setVerticalScrollBarPolicy((style & WS_VSCROLL) != 0 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
      list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      list->setFocusPolicy(takesFocus);
      return list;
    }
    case DialogControlClass::Static: {
      auto* label = new QLabel(dialog);
      label->setFocusPolicy(Qt::NoFocus);
      if ((style & SS_TYPEMASK) == SS_ICON) return label;  // the dialog puts the icon in
      label->setTextFormat(Qt::PlainText);
      label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      label->setWordWrap(true);
      label->setText(text);
      return label;
    }
  }
  return nullptr;
}

bool DialogControl::IsTabStop() const {
  const QWidget* widget = Widget();
  // isHidden() rather than !isVisible(): a child of a dialog not yet shown is not visible, but
  // still counts as a tab stop.
  return (m_item.style & WS_TABSTOP) != 0 && widget != nullptr && widget->isEnabled() && !widget->isHidden();
}

LRESULT DialogControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (m_item.controlClass == DialogControlClass::ListBox) {
    // The cast holds because CreateWidget makes a ListBox for this class.
    auto* list = static_cast<ListBox*>(Widget());
    switch (message) {
      case LB_ADDSTRING:
        return list->AddString(reinterpret_cast<LPCSTR>(lParam));
      case LB_SETSEL:
        // LB_SETSEL carries the row in lParam and the on/off flag in wParam, whereas LB_GETSEL and
        // LB_SETCURSEL carry the row in wParam. The narrowing to int keeps a row of -1 as -1.
        return list->SetSel(wParam != 0, static_cast<int>(lParam));
      case LB_GETSEL:
        return list->GetSel(static_cast<int>(wParam));
      case LB_GETSELCOUNT:
        return list->GetSelCount();
      case LB_SETCURSEL:
        return list->SetCurSel(static_cast<int>(wParam));
      case LB_GETCURSEL:
        return list->GetCurSel();
      default:
        break;
    }
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

}  // namespace platform
