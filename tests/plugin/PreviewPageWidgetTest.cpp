// The preview page as the dialog builds it (MakePage from its operations),
// on Qt's offscreen platform, driven by real clicks, keys and focus changes:
// the checks of the zoom and start-page edits when they lose the focus, the
// text-print boxes, the lists and boxes that enable others, and the folder
// browser.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "platform/CodePage.h"
#include "platform/fakes/FakeFolderBrowser.h"
#include "platform/fakes/FakeMessageBox.h"
#include "plugin/pages/PreviewPage.h"
#include "plugin/ui/PageFactory.h"
#include "tests/plugin/PageWidgetInput.h"
#include "tests/support/QtApp.h"

namespace {

using namespace lanvex;
using lanvex::ui::PageWidget;
using namespace lanvex_test;

const auto* const g_gui = ::testing::AddGlobalTestEnvironment(new kit_test::ApplicationEnvironment);

class PreviewPageWidgetTest : public ::testing::Test {
protected:
    PreviewPageWidgetTest() {
        ApplyPreviewPageDefaults();
        PreviewPageState& s = PreviewPage();
        s.ZoomKind = 0;  // a given percentage: the zoom edit is enabled
        s.ZoomPercent = 150;
        s.StartPageNo = 3;
        page = ui::MakePage(kPreviewPageOperations);
        Fill();
        page->show();
        QApplication::setActiveWindow(page.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(page.get()));
    }

    void Fill() { EXPECT_EQ(kPreviewPageOperations.fill(*page, ""), 0); }
    template <class W>
    W* As(int id) {
        return qobject_cast<W*>(page->Control(id));
    }
    // Clicks into edit `id` and types `text` over all it holds.
    void Type(int id, const QString& text) {
        Click(page->Control(id));
        ASSERT_TRUE(page->Control(id)->hasFocus()) << id;
        Press(page.get(), Qt::Key_A, Qt::ControlModifier);
        Press(page.get(), Qt::Key_Delete);
        TypeText(text);
    }

    platform::fakes::FakeMessageBox box;
    platform::fakes::FakeFolderBrowser folders;
    std::unique_ptr<PageWidget> page;
};

TEST_F(PreviewPageWidgetTest, LeavingTheZoomOrStartPageEditChecksItsRange) {
    struct Case {
        int edit;
        const char* typed;
        const char* message;  // nullptr: no box
        const char* shown;    // the edit's text afterwards
    };
    const Case cases[] = {
        {kZoomPercentEdit, "9", kZoomRangeText, "150"},
        {kZoomPercentEdit, "501", kZoomRangeText, "150"},
        {kZoomPercentEdit, "zoom", kZoomRangeText, "150"},
        {kZoomPercentEdit, "10", nullptr, "10"},
        {kZoomPercentEdit, "500", nullptr, "500"},
        {kStartPageEdit, "0", kStartPageText, "3"},
        {kStartPageEdit, "", kStartPageText, "3"},
        {kStartPageEdit, "1", nullptr, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.edit) + " " + c.typed);
        box.shown.clear();
        Type(c.edit, QString::fromUtf8(c.typed));
        Press(page.get(), Qt::Key_Tab);
        // The box does not hold the focus back.
        EXPECT_FALSE(page->Control(c.edit)->hasFocus());
        EXPECT_EQ(page->Text(c.edit), c.shown);
        if (c.message == nullptr) {
            EXPECT_TRUE(box.shown.empty());
            continue;
        }
        ASSERT_EQ(box.shown.size(), 1u);
        EXPECT_EQ(box.shown[0].caption, "入力エラー");
        EXPECT_EQ(box.shown[0].text, c.message);
        EXPECT_EQ(box.shown[0].icon, platform::MsgIcon::None);
        EXPECT_EQ(box.shown[0].buttons, platform::MsgButtons::Ok);
    }
    // The state's value is the last fill's, not what passed the check.
    EXPECT_EQ(PreviewPage().ZoomPercent, 150);

    // Typing alone checks nothing.
    box.shown.clear();
    Type(kZoomPercentEdit, "9");
    EXPECT_TRUE(box.shown.empty());
    EXPECT_EQ(page->Text(kZoomPercentEdit), "9");
}

TEST_F(PreviewPageWidgetTest, UntickingTextPrintUnticksAndDisablesItsPreview) {
    EXPECT_FALSE(page->Control(kTextPreviewCheck)->isEnabled());
    PreviewPage().TextPrint = 1;
    PreviewPage().TextPreview = 1;
    Fill();
    EXPECT_TRUE(page->Control(kTextPreviewCheck)->isEnabled());
    EXPECT_TRUE(page->Checked(kTextPreviewCheck));

    ClickMark(page->Control(kTextPrintCheck));
    EXPECT_FALSE(page->Checked(kTextPrintCheck));
    EXPECT_FALSE(page->Checked(kTextPreviewCheck));
    EXPECT_FALSE(page->Control(kTextPreviewCheck)->isEnabled());

    Press(page.get(), Qt::Key_Space);
    EXPECT_TRUE(page->Checked(kTextPrintCheck));
    EXPECT_TRUE(page->Control(kTextPreviewCheck)->isEnabled());
    EXPECT_FALSE(page->Checked(kTextPreviewCheck));
}

TEST_F(PreviewPageWidgetTest, TheZoomKindAndTheAutomaticPaperEnableTheirControls) {
    // From the page layout list, Tab reaches the zoom list.
    page->Control(kPageLayoutList)->setFocus(Qt::OtherFocusReason);
    Press(page.get(), Qt::Key_Tab);
    ASSERT_TRUE(page->Control(kZoomList)->hasFocus());
    Press(page.get(), Qt::Key_Down);
    EXPECT_EQ(page->Selection(kZoomList), 1);
    EXPECT_FALSE(page->Control(kZoomPercentEdit)->isEnabled());
    Press(page.get(), Qt::Key_Home);
    EXPECT_TRUE(page->Control(kZoomPercentEdit)->isEnabled());

    // The defaults choose the paper automatically.
    EXPECT_TRUE(page->Checked(kPageSizeCheck));
    EXPECT_FALSE(page->Control(kPageFitList)->isEnabled());
    ClickMark(page->Control(kPageSizeCheck));
    EXPECT_EQ(PreviewPage().PageSize, 0);
    EXPECT_TRUE(page->Control(kPageFitList)->isEnabled());
    EXPECT_TRUE(page->Control(kAutoDirectionCheck)->isEnabled());
    ClickMark(page->Control(kPageSizeCheck));
    EXPECT_EQ(PreviewPage().PageSize, 1);
    EXPECT_FALSE(page->Control(kPageFitList)->isEnabled());
    EXPECT_FALSE(page->Control(kAutoDirectionCheck)->isEnabled());
}

TEST_F(PreviewPageWidgetTest, TheFolderBrowserOpensOnTheTypedFolder) {
    const QString typed = QString::fromUtf8("/tmp/出力");
    Type(kOutputFolderEdit, typed);
    Click(page->Control(kOutputFolderBrowse));
    ASSERT_EQ(folders.starts.size(), 1u);
    EXPECT_EQ(folders.starts[0], "/tmp/出力");
    EXPECT_EQ(folders.titles[0], kFolderBrowserTitle);
    // A cancel keeps the typed folder, in the edit and in the state.
    EXPECT_EQ(As<QLineEdit>(kOutputFolderEdit)->text(), typed);
    EXPECT_EQ(PreviewPage().OutputFolder, platform::Utf8ToCp932("/tmp/出力"));

    folders.answers.push_back(std::string("/srv/フラット"));
    Press(page.get(), Qt::Key_Space);  // the button has the focus since the click
    ASSERT_EQ(folders.starts.size(), 2u);
    EXPECT_EQ(As<QLineEdit>(kOutputFolderEdit)->text(), QString::fromUtf8("/srv/フラット"));
    EXPECT_EQ(PreviewPage().OutputFolder, platform::Utf8ToCp932("/srv/フラット"));
}

}  // namespace
