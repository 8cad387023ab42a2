/*
 * Installs the Japanese texts on the running application, then looks up two standard button labels
 * through translate and compares them, the accelerator mark included, as UTF-8.
 */
#include "platform/qt/QtTexts.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

namespace {

// The program's test environment (QtCanvasTest.cpp) makes the application.
TEST(QtTexts, StandardButtonsSpeakJapanese) {
    QCoreApplication* app = QCoreApplication::instance();
    ASSERT_NE(app, nullptr);
    ASSERT_TRUE(platform::InstallJapaneseQtTexts(*app));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes").toStdString(), "はい(&Y)");
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel").toStdString(), "キャンセル");
}

}  // namespace
