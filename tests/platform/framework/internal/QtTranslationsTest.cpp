// Qt's own texts follow the user's locale once its translation is installed.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QPushButton>

#include "platform/framework/internal/qt_translations.h"

namespace {

// Each test installs the translation for an explicit locale, independent of the machine's own, and
// then reads the texts of a newly made button box. The box is built after the call so that its
// buttons pick up their texts under that locale.
TEST(QtTranslationsTest, KoreanLocaleTranslatesQtsStandardButtons) {
  ASSERT_TRUE(platform::InstallQtTranslations(QLocale(QLocale::Korean, QLocale::SouthKorea)));
  QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  EXPECT_EQ(buttons.button(QDialogButtonBox::Ok)->text(), QString::fromUtf8("확인"));
  EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QString::fromUtf8("취소"));
}

TEST(QtTranslationsTest, LocaleWithoutTranslationLeavesQtInEnglish) {
  // False is no error here: Qt's built-in texts are already English.
  EXPECT_FALSE(platform::InstallQtTranslations(QLocale(QLocale::English, QLocale::UnitedStates)));
  QDialogButtonBox buttons(QDialogButtonBox::Ok);
  EXPECT_EQ(buttons.button(QDialogButtonBox::Ok)->text(), "OK");
}

}  // namespace
