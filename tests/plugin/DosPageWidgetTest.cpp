// The DOS-driver page as the parameter dialog makes it, on Qt's offscreen
// platform, driven by clicks and keys: the definition-code buttons enable
// and disable the code field, pica sets the pitch, the chooser fills the
// file field, and F1 asks for a control's help.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest/QTest>
#include <memory>
#include <optional>

#include "platform/fakes/FakeFileChooser.h"
#include "platform/fakes/FakeHelpViewer.h"
#include "plugin/pages/DosPage.h"
#include "plugin/ui/ControlWidgets.h"
#include "plugin/ui/PageFactory.h"
#include "tests/support/QtApp.h"

namespace {

using namespace lanvex;

const auto* const g_gui = ::testing::AddGlobalTestEnvironment(new kit_test::ApplicationEnvironment);

class DosPageWidgetTest : public ::testing::Test {
protected:
    DosPageWidgetTest() { ApplyDosPageDefaults(); }

    // The page made, filled and shown as the dialog does it.
    void Open() {
        page = ui::MakePage(kDosPageOperations);
        ASSERT_EQ(kDosPageOperations.fill(*page, ""), kPageOk);
        page->show();
        QApplication::setActiveWindow(page.get());
        QApplication::processEvents();
    }

    void Type(int id, const QString& text) {
        qobject_cast<QLineEdit*>(page->Control(id))->clear();
        QTest::keyClicks(page->Control(id), text);
    }

    std::unique_ptr<ui::PageWidget> page;
};

TEST_F(DosPageWidgetTest, DefinitionCodeButtonsEnableTheCodeFieldForAGivenCodeOnly) {
    DosPage().DefCodeKind = kDefCodeGiven;
    DosPage().DefCodeText = "f040";
    Open();
    EXPECT_TRUE(page->Checked(kDosCodeGiven));
    EXPECT_TRUE(page->Enabled(kDosCodeText));
    EXPECT_EQ(page->Text(kDosCodeText), "f040");

    const struct {
        int button;
        bool enabled;
        const char* text;
    } cases[] = {
        {kDosCodeMultiple, false, ""},
        {kDosCodeLast, false, ""},
        {kDosCodeGiven, true, "f040"},  // the state's code comes back
        {kDosCodeNone, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        QTest::mouseClick(page->Control(c.button), Qt::LeftButton);
        for (int id = kDosCodeNone; id <= kDosCodeGiven; ++id) {
            EXPECT_EQ(page->Checked(id), id == c.button) << id;
        }
        EXPECT_EQ(DosPage().DefCodeKind, c.button - kDosCodeNone);
        EXPECT_EQ(page->Enabled(kDosCodeText), c.enabled);
        EXPECT_EQ(page->Text(kDosCodeText), c.text);
    }

    // An arrow key moves through the group, round from the first to the
    // last, and acts as a click.
    page->Control(kDosCodeNone)->setFocus();
    QTest::keyClick(page->Control(kDosCodeNone), Qt::Key_Left);
    EXPECT_TRUE(page->Checked(kDosCodeGiven));
    EXPECT_TRUE(page->Enabled(kDosCodeText));
    // A code too short fails the commit at the code field.
    Type(kDosCodeText, "F04");
    int focus = 0;
    EXPECT_EQ(kDosPageOperations.read(*page, "", focus), kPageOutOfRange);
    EXPECT_EQ(focus, kDosCodeText);
}

TEST_F(DosPageWidgetTest, PicaPutsFourInThePitchWhichItsArrowsKeepWithinFour) {
    Open();
    QTest::mouseClick(page->Control(kDosHalfWidth), Qt::LeftButton);
    Type(kDosPitch, "2");
    QTest::mouseClick(page->Control(kDosPica), Qt::LeftButton);
    EXPECT_EQ(page->Text(kDosPitch), "4");
    EXPECT_TRUE(page->Checked(kDosPica));
    EXPECT_FALSE(page->Checked(kDosHalfWidth));
    EXPECT_EQ(DosPage().CharPitchNum, 4);

    auto* arrows = qobject_cast<ui::UpDownArrows*>(page->Control(kDosSpinPitch));
    ASSERT_NE(arrows, nullptr);
    QTest::mouseClick(arrows->UpButton(), Qt::LeftButton);
    EXPECT_EQ(page->Text(kDosPitch), "4");
    auto* form = qobject_cast<ui::UpDownArrows*>(page->Control(kDosSpinForm));
    Type(kDosFormHeight, "40");
    QTest::mouseClick(form->UpButton(), Qt::LeftButton);
    EXPECT_EQ(page->Text(kDosFormHeight), "40");
}

TEST_F(DosPageWidgetTest, TheChooserButtonFillsTheFileFieldWithTheChosenFile) {
    platform::fakes::FakeFileChooser chooser;
    chooser.answers = {std::string("/data/gaiji.dat"), std::nullopt};
    Open();
    Type(kDosTevixFile, "old.dat");
    QTest::mouseClick(page->Control(kDosBrowse), Qt::LeftButton);
    EXPECT_EQ(page->Text(kDosTevixFile), "/data/gaiji.dat");
    EXPECT_EQ(DosPage().TevixFile, "/data/gaiji.dat");
    ASSERT_EQ(chooser.requests.size(), 1u);
    const platform::FileRequest& r = chooser.requests[0];
    EXPECT_EQ(r.filters, (std::vector<std::pair<std::string, std::string>>{
                             {"外字ﾌｧｲﾙ(*.dat)", "*.dat"}, {"*.*", "*.*"}}));
    EXPECT_EQ(r.defaultExtension, "*.dat");
    EXPECT_FALSE(r.promptToCreate);

    // Its mnemonic runs it too, with the short press a button shows for a
    // key; cancelled, it leaves the field alone.
    page->Control(kDosTevixFile)->setFocus();
    QTest::keyClick(page->Control(kDosTevixFile), Qt::Key_R, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return chooser.requests.size() == 2; }));
    EXPECT_EQ(page->Text(kDosTevixFile), "/data/gaiji.dat");
    EXPECT_EQ(DosPage().TevixFile, "/data/gaiji.dat");
}

TEST_F(DosPageWidgetTest, F1AsksForTheControlsHelpNumber) {
    platform::fakes::FakeHelpViewer help;
    DosPage().DefCodeKind = kDefCodeGiven;
    Open();
    const std::pair<int, int> cases[] = {
        {kDosEscCommand, 8692}, {kDosBackPrint, 8717}, {kDosHalfWidth, 8793}, {kDosPitch, 8794},
        {kDosTevixFile, 8796},  {kDosBrowse, 8798},    {kDosCodeLast, 8801},  {kDosCodeText, 8803},
    };
    for (const auto& [id, number] : cases) {
        SCOPED_TRACE(id);
        page->Control(id)->setFocus();
        QTest::keyClick(page->Control(id), Qt::Key_F1);
        ASSERT_FALSE(help.contexts.empty());
        EXPECT_EQ(help.contexts.back(), number);
    }
    EXPECT_EQ(help.contexts.size(), std::size(cases));
}

}  // namespace
