// The paper-layout page as the dialog builds it (MakePage from its
// operations), on Qt's offscreen platform, driven by real clicks and keys:
// the margin box, the choice of the user-defined paper with the printer's
// extents on the up-down controls, the orientation buttons.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <memory>
#include <set>

#include "platform/CodePage.h"
#include "platform/PrinterSystem.h"
#include "plugin/pages/PaperPage.h"
#include "plugin/ui/ControlWidgets.h"
#include "plugin/ui/PageFactory.h"
#include "tests/plugin/PageWidgetInput.h"
#include "tests/support/QtApp.h"

namespace {

using namespace lanvex;
using lanvex::ui::PageWidget;
using namespace lanvex_test;

const auto* const g_gui = ::testing::AddGlobalTestEnvironment(new kit_test::ApplicationEnvironment);

std::string Sj(const char* utf8) {
    return platform::Utf8ToCp932(utf8);
}

class PaperPageWidgetTest : public ::testing::Test {
protected:
    PaperPageWidgetTest() {
        printers.printers = {{"P1", "Acme Laser", "ipp://host/printers/p1", ""}};
        platform::PrinterCapabilities& caps = printers.details["P1"].capabilities;
        caps.papers = std::vector<platform::PaperInfo>{{"A4", 9}, {Sj("ユーザ定義"), 256}};
        caps.sources = std::vector<platform::SourceInfo>{{Sj("自動選択"), 7}};
        caps.maxCopies = 99;
        caps.minExtent = platform::PaperExtent{900, 1400};
        caps.maxExtent = platform::PaperExtent{3000, 4300};
        platform::SetPrinters(&printers);
        DialogPrinterName() = "P1";
        ApplyPaperPageDefaults();
        page = ui::MakePage(kPaperPageOperations);
        EXPECT_EQ(kPaperPageOperations.fill(*page, "P1"), 0);
        page->show();
        QApplication::setActiveWindow(page.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(page.get()));
    }
    ~PaperPageWidgetTest() override {
        page.reset();
        platform::SetPrinters(nullptr);
        DialogPrinterName().clear();
    }

    template <class W>
    W* As(int id) {
        return qobject_cast<W*>(page->Control(id));
    }
    // Clicks into edit `id` and types `text` over all it holds.
    void Type(int id, const char* text) {
        Click(page->Control(id));
        ASSERT_TRUE(page->Control(id)->hasFocus()) << id;
        Press(page.get(), Qt::Key_A, Qt::ControlModifier);
        TypeText(QString::fromUtf8(text));
    }
    // Moves the focus to list `id` with the Tab key from the control before it.
    void TabTo(int id, int before) {
        page->Control(before)->setFocus(Qt::OtherFocusReason);
        Press(page.get(), Qt::Key_Tab);
        ASSERT_TRUE(page->Control(id)->hasFocus()) << id;
    }
    int Read() {
        focus = 0;
        return kPaperPageOperations.read(*page, "P1", focus);
    }

    platform::ListedPrinterSystem printers;
    std::unique_ptr<PageWidget> page;
    int focus = 0;
};

constexpr int kMarginEdits[] = {kMarginTopEdit, kMarginLeftEdit, kMarginBottomEdit,
                                kMarginRightEdit};

TEST_F(PaperPageWidgetTest, TheMarginBoxEnablesItsFourEdits) {
    for (int id : kMarginEdits) {
        EXPECT_FALSE(page->Control(id)->isEnabled()) << id;
    }
    ClickMark(page->Control(kMarginCheck));
    EXPECT_EQ(PaperPage().MarginOn, 1);
    for (int id : kMarginEdits) {
        EXPECT_TRUE(page->Control(id)->isEnabled()) << id;
    }
    // What is typed there is read, in the order top, left, bottom, right.
    Type(kMarginTopEdit, "10");
    Type(kMarginLeftEdit, "2x0");  // the edits take digits only
    Type(kMarginBottomEdit, "30");
    Type(kMarginRightEdit, "40");
    ASSERT_EQ(Read(), 0);
    EXPECT_EQ(PaperPage().MarginTop, 10);
    EXPECT_EQ(PaperPage().MarginLeft, 20);
    EXPECT_EQ(PaperPage().MarginBottom, 30);
    EXPECT_EQ(PaperPage().MarginRight, 40);

    // Its mnemonic unticks it again; the box shows itself pressed first.
    Press(page.get(), Qt::Key_M, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !page->Checked(kMarginCheck); }));
    EXPECT_EQ(PaperPage().MarginOn, 0);
    for (int id : kMarginEdits) {
        EXPECT_FALSE(page->Control(id)->isEnabled()) << id;
    }
}

TEST_F(PaperPageWidgetTest, TheUserSizeEnablesItsEditsWithinThePrintersExtents) {
    EXPECT_FALSE(page->Control(kLengthEdit)->isEnabled());
    TabTo(kPaperList, kPaperByNameCheck);
    Press(page.get(), Qt::Key_End);
    ASSERT_EQ(page->Text(kPaperList), Sj("ユーザ定義"));
    EXPECT_EQ(PaperPage().PaperSize, 256);
    EXPECT_TRUE(page->Control(kLengthEdit)->isEnabled());
    EXPECT_TRUE(page->Control(kWidthEdit)->isEnabled());
    auto* length = As<ui::UpDownArrows>(kLengthUpDown);
    auto* width = As<ui::UpDownArrows>(kWidthUpDown);
    EXPECT_EQ(length->Low(), 1400);
    EXPECT_EQ(length->High(), 4300);
    EXPECT_EQ(width->Low(), 900);
    EXPECT_EQ(width->High(), 3000);

    // The arrows keep to the extents; the read refuses what is typed past them.
    Type(kLengthEdit, "4300");
    Click(length->UpButton());
    EXPECT_EQ(page->Text(kLengthEdit), "4300");
    Type(kWidthEdit, "900");
    Click(width->DownButton());
    EXPECT_EQ(page->Text(kWidthEdit), "900");
    ASSERT_EQ(Read(), 0);
    Type(kLengthEdit, "1399");
    EXPECT_EQ(Read(), kPageOutOfRange);
    EXPECT_EQ(focus, kLengthEdit);

    // Another paper empties and disables the size edits.
    TabTo(kPaperList, kPaperByNameCheck);
    Press(page.get(), Qt::Key_Home);
    EXPECT_EQ(page->Text(kPaperList), Sj(kCurrentPaperItem));
    EXPECT_FALSE(page->Control(kLengthEdit)->isEnabled());
    EXPECT_FALSE(page->Control(kWidthEdit)->isEnabled());
    EXPECT_EQ(page->Text(kLengthEdit), "");
    EXPECT_EQ(page->Text(kWidthEdit), "");
}

TEST_F(PaperPageWidgetTest, TheOrientationFollowsItsButtonsBesideItsPictures) {
    // The printer icon and the two sheets, at their own sizes.
    std::set<std::pair<int, int>> pictures;
    for (const QLabel* label : page->findChildren<QLabel*>()) {
        if (!label->pixmap().isNull()) {
            pictures.emplace(label->pixmap().width(), label->pixmap().height());
        }
    }
    EXPECT_EQ(pictures, (std::set<std::pair<int, int>>{{32, 32}, {24, 32}, {32, 24}}));

    EXPECT_TRUE(page->Checked(kOrientCurrent));
    ClickMark(page->Control(kOrientLandscape));
    EXPECT_EQ(PaperPage().Orientation, 2);
    EXPECT_FALSE(page->Checked(kOrientCurrent));
    EXPECT_TRUE(page->Checked(kOrientLandscape));
    Press(page.get(), Qt::Key_Up);
    EXPECT_EQ(PaperPage().Orientation, 1);
    EXPECT_TRUE(page->Checked(kOrientPortrait));
    EXPECT_FALSE(page->Checked(kOrientLandscape));
}

}  // namespace
