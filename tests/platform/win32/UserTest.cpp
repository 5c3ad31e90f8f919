// USER services: real modal message boxes and their test hook, client rectangles and the mapping of
// client points to the screen.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <optional>

#include "platform/win32/user.h"
#include "tests/platform/win32/TestWindow.h"
#include "tests/support/MessageBoxCapture.h"

namespace {

// Checks message boxes and client geometry against real widgets. MessageBoxA blocks in its own
// event loop, so a test first calls AnswerNextBox, whose timer fires inside that loop, fills a
// SeenBox and presses OK; the test examines the record once the call has returned. The geometry
// tests compare results with the TestWindow's widgets.
struct SeenBox {
  QString text;
  QString title;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QWidget* parent = nullptr;
  bool modal = false;
  int buttons = 0;
};

// Waits inside the box's own loop for it to appear, notes what it shows and presses its OK button.
void AnswerNextBox(std::optional<SeenBox>& seen) {
  // Without a parent the timer must free itself, which it does only after finding a box. Until
  // then it keeps polling, so `seen` has to outlive it.
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, [poll, &seen] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    // Everything is copied before the click, because the box may be gone once its loop ends.
    seen = SeenBox{box->text(), box->windowTitle(), box->icon(), box->parentWidget(), box->isModal(),
                   static_cast<int>(box->buttons().size())};
    // The timer is still running this slot, so it is deleted later and not on the spot.
    poll->deleteLater();
    box->button(QMessageBox::Ok)->click();
  });
  poll->start(5);
}

TEST(MessageBoxTest, ShowsAModalBoxOwnedByTheWindowUntilOkIsPressed) {
  struct Case {
    UINT type;
    QMessageBox::Icon icon;
  };
  for (const Case& c : {Case{MB_OK, QMessageBox::NoIcon}, Case{MB_OK | MB_ICONEXCLAMATION, QMessageBox::Warning},
                        Case{MB_ICONERROR, QMessageBox::Critical}, Case{MB_ICONINFORMATION, QMessageBox::Information}}) {
    TestWindow window(100, 60);
    std::optional<SeenBox> seen;
    AnswerNextBox(seen);
    EXPECT_EQ(MessageBoxA(window.handle(), "로드된 화일이 없습니다.", "프레임 편집", c.type), IDOK);
    // Stops here if no box was noted, since the lines below read the optional.
    ASSERT_TRUE(seen.has_value());
    EXPECT_EQ(seen->text, QString::fromUtf8("로드된 화일이 없습니다."));
    EXPECT_EQ(seen->title, QString::fromUtf8("프레임 편집"));
    EXPECT_EQ(seen->icon, c.icon) << c.type;
    EXPECT_EQ(seen->parent, &window.top());
    EXPECT_TRUE(seen->modal);
    EXPECT_EQ(seen->buttons, 1);
  }
}

TEST(MessageBoxTest, OtherButtonSetsFailWithoutShowingAnything) {
  // No answer is armed here, so a box that did appear would hold up the test instead of returning
  // 0.
  for (const UINT type : {0x1u /* OK, Cancel */, 0x4u /* yes, no */, MB_OK | 0x80u /* unknown icon */}) {
    EXPECT_EQ(MessageBoxA(nullptr, "text", "caption", type), 0) << type;
  }
}

TEST(MessageBoxTest, TheHookAnswersInsteadOfABox) {
  TestWindow window(100, 60);
  // A box with only an OK button would not normally give IDCANCEL, so this result shows that the
  // answer came from the hook.
  MessageBoxCapture boxes(IDCANCEL);
  EXPECT_EQ(MessageBoxA(window.handle(), "Display Mode Error!", "Class Dromak Message", MB_ICONEXCLAMATION), IDCANCEL);
  boxes.Stop();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].owner, window.handle());
  EXPECT_EQ(boxes[0].text, "Display Mode Error!");
  EXPECT_EQ(boxes[0].caption, "Class Dromak Message");
  EXPECT_EQ(boxes[0].type, MB_ICONEXCLAMATION);
}

TEST(ClientRectTest, IsTheClientWidgetBelowTheMenuStrip) {
  TestWindow window(120, 70);
  // Starts with values that all differ from the expected ones, so a field left unwritten is
  // noticed.
  RECT rect{1, 2, 3, 4};
  ASSERT_TRUE(GetClientRect(window.handle(), &rect));
  EXPECT_EQ(rect, (RECT{0, 0, 120, 70}));
  EXPECT_FALSE(GetClientRect(nullptr, &rect));
}

TEST(ClientRectTest, ClientPointsMapToTheScreenFromTheClientOrigin) {
  TestWindow window(120, 70, QPoint(140, 90));
  POINT point{5, 7};
  ASSERT_TRUE(ClientToScreen(window.handle(), &point));
  // The real position is read back because a window manager may place the window elsewhere. At
  // (140, 90) the point (5, 7) becomes (145, 117): 90 + 20 for the strip + 7.
  const QPoint windowOnScreen = window.top().geometry().topLeft();
  EXPECT_EQ(point, (POINT{windowOnScreen.x() + 5, windowOnScreen.y() + TestWindow::kMenuHeight + 7}));
  EXPECT_FALSE(ClientToScreen(nullptr, &point));
}

TEST(ClientRectTest, AWindowWhoseClientIsGoneHasNone) {
  TestWindow window(120, 70);
  // A deleted Qt child leaves its parent's list, so the top widget will not delete it again. The
  // handle itself stays valid, and both calls must notice the loss.
  delete &window.client();
  RECT rect{};
  POINT point{};
  EXPECT_FALSE(GetClientRect(window.handle(), &rect));
  EXPECT_FALSE(ClientToScreen(window.handle(), &point));
}

}  // namespace
