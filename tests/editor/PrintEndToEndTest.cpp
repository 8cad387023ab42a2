// The whole road of a print in the running editor (offscreen): a pattern
// file on the command line, Page Down, Ctrl+P, the print dialog answered
// through its widget, and the stand-in libraries loaded from the program's
// folder; the driver's file is compared with the expected stream.
#include <gtest/gtest.h>

#include "tests/support/QtApp.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>
#include <filesystem>

#include "editor/app/TevixApp.h"
#include "editor/ui/MainFrame.h"
#include "editor/ui/PrintDialogWidget.h"
#include "editor/ui/TevixViewWidget.h"
#include "platform/fakes/FakeMessageBox.h"
#include "platform/fakes/MemoryProfileFiles.h"
#include "tests/support/TempDir.h"

namespace editor {
namespace {

using kit_test::ReadFile;
using kit_test::ScopedEnv;

class PrintEndToEnd : public ::testing::Test {
protected:
    static void SetUpTestSuite() { kit_test::EnsureApplication(); }
    void SetUp() override {
        m_oldDir = std::filesystem::current_path();
        std::filesystem::current_path(dir.path());
        platform::SetPrinters(&printers);
        SetPrintDialogRunner(&dialogs);
    }
    void TearDown() override {
        app.ExitInstance();
        SetPrintDialogRunner(nullptr);
        platform::SetPrinters(nullptr);
        std::filesystem::current_path(m_oldDir);
    }

    void Press(int key, Qt::KeyboardModifiers mods) {
        QWidget* target = app.MainWnd()->ActiveView();
        ASSERT_NE(target, nullptr);
        QKeyEvent press(QEvent::KeyPress, key, mods);
        QApplication::sendEvent(target, &press);
    }

    kit_test::TempDir dir;
    ScopedEnv out{"KVDRV32_OUTPUT", dir.File("driver.out")};
    platform::fakes::FakeMessageBox boxes;
    platform::fakes::MemoryProfileFiles profiles;
    platform::ListedPrinterSystem printers;
    QtPrintDialogRunner dialogs;
    CTevixApp app;

private:
    std::filesystem::path m_oldDir;
};

TEST_F(PrintEndToEnd, CtrlPPrintsTheMarkersPageThroughTheDriver) {
    printers.printers = {{"Zeta", "", "", ""}, {"LBP", "", "", ""}};
    printers.defaultPrinter = "LBP";
    // A pattern file with character 94 (the first of page 2) registered.
    std::string file = std::string("\x18", 1) + std::string(15, '\0') + std::string(94 * 72, '\0') +
                       std::string(1, '\x80') + std::string(71, '\0');
    kit_test::WriteFile(dir.File("glyphs.dat"), file);
    ASSERT_TRUE(app.InitInstance({dir.File("glyphs.dat")}));

    Press(Qt::Key_PageDown, Qt::NoModifier);  // to page 2
    QTimer::singleShot(0, [] {
        auto* w = qobject_cast<PrintDialogWidget*>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->PrinterBox()->currentText(), "LBP");  // the default printer
        w->Modes()->button(3)->click();                    // the marker's page
        w->Types()->button(1)->click();                    // PC-PR201
        for (auto* b : w->findChildren<QPushButton*>()) {
            if (b->isDefault()) {
                b->click();
            }
        }
    });
    Press(Qt::Key_P, Qt::ControlModifier);

    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(ReadFile(dir.File("driver.out")),
              ReadFile(std::string(KIT_TEST_DATA) + "/print/mode3_page2_sjis.bin"));
    EXPECT_EQ(ReadFile(dir.File("driver.out.job")).substr(0, 20), "spec=KVDRV32,LBP,N1\n");
    EXPECT_FALSE(std::filesystem::exists("PrnTevix.tmp"));
    EXPECT_EQ(app.m_strPrinter, "LBP");
    EXPECT_EQ(app.m_nPrinterType, 1);
    // Printing changes nothing in the document.
    EXPECT_FALSE(app.MainWnd()->ActiveView()->Document().IsModified());
}

}  // namespace
}  // namespace editor
