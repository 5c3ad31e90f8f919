// The About command through its real box.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "res/resource.h"
#include "tests/dialogs/DialogCommands.h"

namespace test_dialogs {
namespace {

using AboutDlgTest = DialogCommandTest;

// Load with two entries leaves the cursor on 1 and the animation running, both different from a
// rewound or paused state, so the checks after the box has closed can tell an untouched view from
// a reset one.
TEST_F(AboutDlgTest, ShowsCaptionIconNameAndOneButton) {
  Load(2, {0, 1});
  Command(ID_APP_ABOUT, [](QWidget* dialog) {
    EXPECT_EQ(dialog->windowTitle(), "About Vanto Version 1.0");
    EXPECT_NE(test_modal::FindByText<QLabel>(dialog, "Vanto Version 1.0"), nullptr);
    const QList<QPushButton*> buttons = dialog->findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons[0]->text(), QString::fromUtf8("확인"));
    EXPECT_EQ(FocusedId(), IDOK);
    // Text labels have a null pixmap and are skipped, so the count covers only labels that draw a
    // picture.
    int icons = 0;
    for (const QLabel* label : dialog->findChildren<QLabel*>()) {
      if (label->pixmap().isNull()) continue;
      ++icons;
      EXPECT_EQ(label->pixmap().size(), QSize(32, 32));
      EXPECT_TRUE(dialog->rect().contains(label->geometry()));
    }
    EXPECT_EQ(icons, 1);
    Press(Qt::Key_Return);
  });
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_EQ(view->m_animating, 1);  // untouched
  EXPECT_EQ(view->m_playList.cursor, 1);
}

// The second command is sent only after Escape has ended the first box, because the sent message
// returns once the modal loop is over.
TEST_F(AboutDlgTest, ClosesWithEscapeAndTheCloseBox) {
  Command(ID_APP_ABOUT, [](QWidget*) { Press(Qt::Key_Escape); });
  Command(ID_APP_ABOUT, [](QWidget* dialog) { dialog->close(); });
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
}  // namespace test_dialogs
