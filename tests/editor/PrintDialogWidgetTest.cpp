// The print dialog's widget: the preset values reach the controls, the
// printer list is filled in enumeration order with the default selected,
// and OK reads the three values back.
#include <gtest/gtest.h>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "editor/ui/PrintDialogWidget.h"
#include "platform/CodePage.h"
#include "platform/fakes/FakeMessageBox.h"

namespace {

using editor::CTevixPrintDlg;
using editor::PrintDialogWidget;

// Fixture for the widget built around a CTevixPrintDlg. Two printers are listed with the second as
// default, and the presets, mode 0 and type 2, differ from each other so that swapped groups would
// show.
class PrintDialogWidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        printers.printers = {{"Zeta", "", "", ""}, {"Alpha", "", "", ""}};
        printers.defaultPrinter = "Alpha";
        platform::SetPrinters(&printers);
        dlg.m_nMode = 0;
        dlg.m_nPrinterType = 2;
    }
    void TearDown() override { platform::SetPrinters(nullptr); }

    // QApplication keeps a reference to argc and uses argv for its whole life, so these are
    // declared before it and destroyed after it. The application in turn has to exist before a
    // test builds a widget.
    int argc = 1;
    char arg0[8] = "test";
    char* argv[2] = {arg0, nullptr};
    QApplication app{argc, argv};
    platform::ListedPrinterSystem printers;
    platform::fakes::FakeMessageBox box;
    CTevixPrintDlg dlg;
};

TEST_F(PrintDialogWidgetTest, OpensWithPresetsAndTheDefaultPrinter) {
    PrintDialogWidget w(dlg, nullptr);
    EXPECT_EQ(w.windowTitle(), QString::fromUtf8("印刷"));
    EXPECT_EQ(w.Modes()->checkedId(), 0);
    EXPECT_EQ(w.Types()->checkedId(), 2);
    ASSERT_EQ(w.PrinterBox()->count(), 2);
    EXPECT_EQ(w.PrinterBox()->itemText(0), "Zeta");  // not sorted
    EXPECT_EQ(w.PrinterBox()->currentIndex(), 1);
    EXPECT_EQ(w.PrinterBox()->currentText(), "Alpha");
    EXPECT_EQ(w.Modes()->buttons().size(), 5);
    EXPECT_EQ(w.Types()->buttons().size(), 4);
    EXPECT_EQ(w.Modes()->button(3)->text(), QString::fromUtf8("現ﾍﾟ-ｼﾞの外字ﾊﾟﾀ-ﾝ印刷"));
    EXPECT_TRUE(box.shown.empty());
}

TEST_F(PrintDialogWidgetTest, NoDefaultLeavesTheNameEmpty) {
    printers.defaultPrinter.reset();
    PrintDialogWidget w(dlg, nullptr);
    EXPECT_EQ(w.PrinterBox()->count(), 2);
    EXPECT_EQ(w.PrinterBox()->currentIndex(), -1);
    EXPECT_EQ(w.PrinterBox()->currentText(), "");
    // accept() is called directly, with no modal loop, and copies the empty edit text into dlg.
    w.accept();
    EXPECT_EQ(dlg.m_strPrinter, "");
}

TEST_F(PrintDialogWidgetTest, NoPrinterIsReportedAndTheDialogStillOpens) {
    printers.printers.clear();
    PrintDialogWidget w(dlg, nullptr);
    EXPECT_EQ(box.LastText(), "EnumPrinters (Level == 1) returned 0 printers");
    EXPECT_EQ(w.PrinterBox()->count(), 0);
    EXPECT_EQ(w.PrinterBox()->currentText(), "");
}

TEST_F(PrintDialogWidgetTest, TypedNameStopsAtTheFieldsEnd) {
    PrintDialogWidget w(dlg, nullptr);
    // Showing the widget lays it out, so the width compared below is the real one.
    w.show();
    QLineEdit* edit = w.PrinterBox()->lineEdit();
    edit->setFocus();
    // Puts the cursor after "Alpha" without selecting it, so the typed letters are appended.
    edit->end(false);
    for (int i = 0; i < 200; ++i) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_W, Qt::NoModifier, "W");
        QApplication::sendEvent(edit, &press);
    }
    const QString text = edit->text();
    EXPECT_TRUE(text.startsWith("AlphaW"));
    // Five letters of "Alpha" plus 200 typed make 205, so a smaller size proves that some keys
    // were refused.
    EXPECT_LT(text.size(), 205);
    EXPECT_LE(edit->fontMetrics().horizontalAdvance(text), edit->contentsRect().width());
}

// Types `text` into `w` key by key, as a user would, then presses `finish`
// (none for Qt::Key_unknown).
void Type(QWidget* w, const QString& text, Qt::Key finish = Qt::Key_unknown) {
    for (QChar c : text) {
        // Qt's key codes for letters equal the upper-case character codes: 'l' is sent with key
        // 0x4C and the text "l".
        const int key = c.toUpper().unicode();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
    // The finishing key carries no text, so it can only act as a command, not add a character.
    if (finish != Qt::Key_unknown) {
        QKeyEvent press(QEvent::KeyPress, finish, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, finish, Qt::NoModifier);
        QApplication::sendEvent(w, &release);
    }
}

// What the user typed is the name, even where it begins a listed name or
// matches one but for case: neither completion, nor Enter, nor leaving the
// field changes it.
TEST_F(PrintDialogWidgetTest, TypedNameIsKeptAsTyped) {
    // Alpha remains the default from SetUp, so each edit starts with that name while the typed
    // text resembles a listed one.
    printers.printers = {{"LBP", "", "", ""}, {"Alpha", "", "", ""}};
    struct Case {
        const char* typed;
        Qt::Key finish;
    };
    for (const Case c :
         {Case{"LB", Qt::Key_unknown}, Case{"lb", Qt::Key_unknown}, Case{"lbp", Qt::Key_unknown},
          Case{"LB", Qt::Key_Return}, Case{"lbp", Qt::Key_Return}, Case{"al", Qt::Key_Enter},
          Case{"lbp", Qt::Key_Tab}}) {
        SCOPED_TRACE(c.typed);
        PrintDialogWidget w(dlg, nullptr);
        w.show();
        w.activateWindow();
        QApplication::processEvents();
        QLineEdit* edit = w.PrinterBox()->lineEdit();
        edit->setFocus();
        edit->selectAll();
        Type(edit, c.typed, c.finish);
        EXPECT_EQ(edit->text(), c.typed);
        w.accept();
        // The names are plain ASCII, so their CP932 bytes equal the literal.
        EXPECT_EQ(dlg.m_strPrinter, c.typed);
    }
}

TEST_F(PrintDialogWidgetTest, OkReturnsTheChoiceAndATypedNameExactly) {
    editor::QtPrintDialogRunner runner;
    editor::SetPrintDialogRunner(&runner);
    // DoModal blocks, so the answer has to be queued first; the timer fires once the dialog's
    // event loop runs.
    QTimer::singleShot(0, [] {
        auto* w = qobject_cast<PrintDialogWidget*>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        w->Modes()->button(4)->click();
        w->Types()->button(3)->click();
        w->PrinterBox()->setEditText(QString::fromUtf8("どこにもない 外字"));
        // OK is found as the default button, so the test does not depend on its caption.
        for (auto* b : w->findChildren<QPushButton*>()) {
            if (b->isDefault()) {
                b->click();
            }
        }
    });
    EXPECT_EQ(dlg.DoModal(), editor::IDOK);
    EXPECT_EQ(dlg.m_nMode, 4);
    EXPECT_EQ(dlg.m_nPrinterType, 3);
    // The name matches no list entry and is not ASCII; it comes back converted to CP932, the space
    // kept.
    EXPECT_EQ(dlg.m_strPrinter, platform::Utf8ToCp932("どこにもない 外字"));

    // Cancel leaves the values as they were.
    CTevixPrintDlg again;
    again.m_nMode = 0;
    again.m_nPrinterType = 1;
    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    EXPECT_EQ(again.DoModal(), editor::IDCANCEL);
    EXPECT_EQ(again.m_nMode, 0);
    // The box had the default "Alpha" to show, yet a cancelled dialog does not store it.
    EXPECT_EQ(again.m_strPrinter, "");
    // The runner is a local object, so the global pointer must be cleared before it goes.
    editor::SetPrintDialogRunner(nullptr);
}

}  // namespace
