// The Windows-driver page as the parameter dialog makes it, on Qt's
// offscreen platform, driven by clicks and keys: the unit buttons refill the
// denominator lists, the pica button sets the pitch, the font lists show the
// printer's faces with their kind icons, and F1 asks for a control's help.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest/QTest>
#include <memory>
#include <vector>

#include "platform/CodePage.h"
#include "platform/PrinterSystem.h"
#include "platform/fakes/FakeHelpViewer.h"
#include "plugin/pages/WinPage.h"
#include "plugin/ui/FontListDelegate.h"
#include "plugin/ui/PageFactory.h"
#include "plugin/ui/ResourceImages.h"
#include "tests/support/QtApp.h"

namespace {

using namespace lanvex;
using platform::FontKind;

// Registered during static initialisation, so that it is in place before the tests run, as widgets
// need an application object. GoogleTest owns the environment; the pointer is kept only to have
// something to initialise.
const auto* const g_gui = ::testing::AddGlobalTestEnvironment(new kit_test::ApplicationEnvironment);

constexpr int kFontLists[] = {kWinFont0, kWinBoldFont, kWinFont1, kWinFont2, kWinFont3};

// True when `shot` shows the 16-pixel icon `name` somewhere: every opaque
// pixel of the icon at one place.
bool ShowsIcon(const QImage& shot, const char* name) {
    const QImage icon = ui::ResourceImage(name, 16);
    // Brought to one pixel format, so that the colour values can be compared directly with the
    // icon's.
    const QImage image = shot.convertToFormat(QImage::Format_ARGB32);
    for (int top = 0; top + 16 <= image.height(); ++top) {
        for (int left = 0; left + 16 <= image.width(); ++left) {
            bool match = true;
            for (int y = 0; y < 16 && match; ++y) {
                for (int x = 0; x < 16 && match; ++x) {
                    const QRgb p = icon.pixel(x, y);
                    // Pixels of the icon that are not fully opaque match anything, since the
                    // background shows through them.
                    match = qAlpha(p) != 255 || image.pixel(left + x, top + y) == p;
                }
            }
            if (match) {
                return true;
            }
        }
    }
    return false;
}

// Runs the page through its operations table on real widgets. The state is still the global one,
// so the constructor resets it, and a test changes it before calling Open() when the page should
// show something else.
class WinPageWidgetTest : public ::testing::Test {
protected:
    WinPageWidgetTest() {
        platform::SetPrinters(&printers);
        printers.printers = {{"P", "Maker Model", "usb://P", ""}};
        printers.details["P"].fonts = std::vector<platform::PrinterFont>{
            {"Vec", FontKind::Vector},
            {"Bitmap", FontKind::Raster},
            {"True", FontKind::TrueType},
            {"Dev", FontKind::Device},
        };
        ApplyWinPageDefaults();
        WinPage().KeepDenominators = 1;
    }
    ~WinPageWidgetTest() override {
        // The page goes first, while the printer list it was filled from is still installed.
        page.reset();
        platform::SetPrinters(nullptr);
    }

    // The page made, filled and shown as the dialog does it.
    void Open() {
        page = ui::MakePage(kWinPageOperations);
        ASSERT_EQ(kWinPageOperations.fill(*page, "P"), kPageOk);
        page->show();
        // Keyboard focus needs an active window, and the tests send keys to focused controls.
        QApplication::setActiveWindow(page.get());
        QApplication::processEvents();
    }

    template <class W>
    W* As(int id) {
        // Gives null if the control is not of the widget class asked for.
        return qobject_cast<W*>(page->Control(id));
    }

    std::vector<std::string> Items(int id) {
        std::vector<std::string> items;
        for (int i = 0; i < page->ItemCount(id); ++i) {
            items.push_back(page->ItemText(id, i));
        }
        return items;
    }

    void Type(int id, const QString& text) {
        // Emptied first because key clicks add to the text. Typing, unlike setting the text,
        // passes through the field's own checks on input.
        As<QLineEdit>(id)->clear();
        QTest::keyClicks(page->Control(id), text);
    }

    platform::ListedPrinterSystem printers;
    std::unique_ptr<ui::PageWidget> page;
};

TEST_F(WinPageWidgetTest, AUnitClickRefillsTheDenominatorsWithItsDefaultsAndKeepsTheNumerators) {
    Open();
    Type(kWinHeightNum, "33");
    struct Case {
        int button;
        std::vector<std::string> items;
        const char* height;
        const char* pitch;
        const char* form;
    };
    // The page opens in the unit of the 120 to 1440 list, so each click here is a real change.
    // Millimetre comes last because the arrow key step below starts from it.
    const Case cases[] = {
        {kWinInch, {"1", "10", "100", "1000"}, "100", "100", "100"},
        {kWinDosUnit, {"120", "160", "180", "360", "720", "1440"}, "120", "160", "120"},
        {kWinMillimetre, {"1", "10", "100"}, "10", "10", "10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        QTest::mouseClick(page->Control(c.button), Qt::LeftButton);
        for (int id = kWinMillimetre; id <= kWinDosUnit; ++id) {
            // Checks all three buttons each time, so a button that stayed checked beside the
            // clicked one would fail.
            EXPECT_EQ(page->Checked(id), id == c.button) << id;
        }
        EXPECT_EQ(WinPage().Unit, c.button - kWinMillimetre);
        for (int id : {kWinHeightDen, kWinPitchDen, kWinFormDen}) {
            EXPECT_EQ(Items(id), c.items) << id;
        }
        EXPECT_EQ(page->Text(kWinHeightDen), c.height);
        EXPECT_EQ(page->Text(kWinPitchDen), c.pitch);
        EXPECT_EQ(page->Text(kWinFormDen), c.form);
        // The width's field follows the height's new default, though no height was picked by hand.
        EXPECT_EQ(page->Text(kWinWidthDen), c.height);
        EXPECT_EQ(page->Text(kWinHeightNum), "33");
        EXPECT_EQ(page->Text(kWinWidthNum), "9");
        EXPECT_EQ(page->Text(kWinPitchNum), "4");
        EXPECT_EQ(page->Text(kWinFormNum), "20");
    }

    // The arrow keys in the group are clicks too.
    page->Control(kWinMillimetre)->setFocus();
    QTest::keyClick(page->Control(kWinMillimetre), Qt::Key_Right);
    EXPECT_TRUE(page->Checked(kWinInch));
    EXPECT_EQ(Items(kWinHeightDen), (std::vector<std::string>{"1", "10", "100", "1000"}));
    EXPECT_EQ(page->Text(kWinPitchDen), "100");

    // Picking a height denominator shows it as the width's too.
    page->Control(kWinHeightDen)->setFocus();
    // The inch list stands at its default "100", index 2, so one step down reaches "1000".
    QTest::keyClick(page->Control(kWinHeightDen), Qt::Key_Down);
    EXPECT_EQ(page->Text(kWinHeightDen), "1000");
    EXPECT_EQ(page->Text(kWinWidthDen), "1000");
    EXPECT_EQ(WinPage().CharHeightDen, 1000);
}

TEST_F(WinPageWidgetTest, PicaPutsFourInThePitchAndAPastedLetterFailsTheRead) {
    Open();
    QTest::mouseClick(page->Control(kWinHalfWidth), Qt::LeftButton);
    // Half width allows a pitch of 7, so the 4 seen later can only come from the pica button.
    Type(kWinPitchNum, "7");
    QTest::mouseClick(page->Control(kWinPica), Qt::LeftButton);
    EXPECT_EQ(page->Text(kWinPitchNum), "4");
    EXPECT_TRUE(page->Checked(kWinPica));
    EXPECT_FALSE(page->Checked(kWinHalfWidth));
    EXPECT_EQ(WinPage().CharPitchNum, 4);

    // Typing refuses the letter; pasting keeps it, and the read fails on it
    // before it tests the pitch against pica.
    auto* pitch = As<QLineEdit>(kWinPitchNum);
    pitch->setFocus();
    pitch->clear();
    QTest::keyClicks(pitch, "4a");
    EXPECT_EQ(page->Text(kWinPitchNum), "4");
    pitch->clear();
    // The clipboard gets round the check on typed keys, which is the way to bring a letter into
    // the field.
    QApplication::clipboard()->setText("4a");
    QTest::keyClick(pitch, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(page->Text(kWinPitchNum), "4a");
    int focus = 0;
    // Pica is still selected and "4a" is no valid pitch for it, so this result shows that the
    // number test comes first.
    EXPECT_EQ(kWinPageOperations.read(*page, "P", focus), kPageNotNumber);
    EXPECT_EQ(focus, kWinPitchNum);
}

TEST_F(WinPageWidgetTest, FontListsShowThePrintersFacesWithTheirKindIcons) {
    WinPage().FontName0 = "Dev";
    Open();
    const std::vector<std::string> faces = {CurrentFontPlaceholder(), "Vec", "True", "Dev"};
    // One icon per row of the list. The placeholder and the vector face share one, as both have
    // kind 0; TrueType is kind 1 and device kind 2.
    const char* const icons[] = {"QXPRN6", "QXPRN6", "QXPRN5", "QXPRN4"};
    for (int id : kFontLists) {
        SCOPED_TRACE(id);
        auto* list = As<QComboBox>(id);
        EXPECT_NE(qobject_cast<ui::FontListDelegate*>(list->itemDelegate()), nullptr);
        std::vector<std::string> expected = faces;
        if (id == kWinBoldFont) {
            expected[0] = BoldFontPlaceholder();
        }
        EXPECT_EQ(Items(id), expected);  // the raster face left out
        EXPECT_EQ(page->ItemData(id, 0), 0);
        // "True" is kind 1 at index 2. The raster face before it has left no gap in the indexes.
        EXPECT_EQ(page->ItemData(id, 2), (1 << 16) | 2);
        EXPECT_EQ(page->ItemData(id, 3), (2 << 16) | 3);
    }

    // The dropped list: each face on a row 18 pixels high, with its icon.
    auto* list = As<QComboBox>(kWinFont1);
    list->showPopup();
    QAbstractItemView* view = list->view();
    // Lets the popup lay itself out and paint before its rows are measured and grabbed.
    QApplication::processEvents();
    const QImage rows = view->viewport()->grab().toImage();
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        const QRect r = view->visualRect(list->model()->index(row, 0));
        EXPECT_EQ(r.height(), ui::kOwnerDrawnItemHeight);
        // Each row is cut out by itself, so an icon drawn in a neighbouring row cannot satisfy the
        // check.
        EXPECT_TRUE(ShowsIcon(rows.copy(r), icons[row]));
    }
    list->hidePopup();

    // The selection field shows the selected face's icon.
    EXPECT_EQ(page->Text(kWinFont0), "Dev");
    EXPECT_TRUE(ShowsIcon(page->Control(kWinFont0)->grab().toImage(), "QXPRN4"));
    // The counter-check: a field that drew another kind's icon would be caught here.
    EXPECT_FALSE(ShowsIcon(page->Control(kWinFont0)->grab().toImage(), "QXPRN5"));
}

// Two of the names, "Gone" and "Missing", are not among the printer's faces, while the third list
// of this sort has no name at all. All three end up on the first entry.
TEST_F(WinPageWidgetTest, AStyleFontThePrinterLacksShowsThePlaceholderWhichNamesNoFont) {
    WinPage().FontName0 = "True";
    WinPage().BoldName = "Gone";
    WinPage().FontName1 = "Missing";
    WinPage().FontName2 = "Dev";
    Open();
    EXPECT_EQ(page->Text(kWinFont0), "True");
    EXPECT_EQ(page->Text(kWinBoldFont), BoldFontPlaceholder());
    EXPECT_EQ(page->Text(kWinFont1), CurrentFontPlaceholder());
    EXPECT_EQ(page->Text(kWinFont2), "Dev");
    EXPECT_EQ(page->Text(kWinFont3), CurrentFontPlaceholder());
    EXPECT_TRUE(ShowsIcon(page->Control(kWinFont1)->grab().toImage(), "QXPRN6"));

    int focus = 0;
    ASSERT_EQ(kWinPageOperations.read(*page, "P", focus), kPageOk);
    // The read keeps a name the printer has and empties the ones shown as a placeholder, so a
    // missing face does not survive a commit.
    EXPECT_EQ(WinPage().FontName0, "True");
    EXPECT_EQ(WinPage().BoldName, "");
    EXPECT_EQ(WinPage().FontName1, "");

    // A face the user picks reaches the state at once.
    page->Control(kWinFont1)->setFocus();
    // From the placeholder at index 0 one step down is "Vec", and the step back up must clear the
    // name again.
    QTest::keyClick(page->Control(kWinFont1), Qt::Key_Down);
    EXPECT_EQ(WinPage().FontName1, "Vec");
    QTest::keyClick(page->Control(kWinFont1), Qt::Key_Up);
    EXPECT_EQ(WinPage().FontName1, "");
}

TEST_F(WinPageWidgetTest, F1AsksForTheControlsHelpNumber) {
    // Nothing hands this viewer to the page; the requests made by the key presses are collected in
    // its contexts.
    platform::fakes::FakeHelpViewer help;
    Open();
    const std::pair<int, int> cases[] = {
        {kWinEscCommand, 8692},  {kWinDosUnit, 8696},  {kWinHeightNum, 8703},
        {kWinHeightDen, 8702},   {kWinBoldFont, 8711}, {kWinEscapeChar, 8715},
        {kWinPrintDialog, 8718}, {kWinFormNum, 8709},
    };
    for (const auto& [id, number] : cases) {
        SCOPED_TRACE(id);
        page->Control(id)->setFocus();
        QTest::keyClick(page->Control(id), Qt::Key_F1);
        // Stops the test if nothing was asked for, because back() on an empty vector is undefined.
        ASSERT_FALSE(help.contexts.empty());
        EXPECT_EQ(help.contexts.back(), number);
    }
    // One request for each key press, eight in all, so no press asked twice.
    EXPECT_EQ(help.contexts.size(), std::size(cases));
    EXPECT_EQ(page->Text(kWinFormNum), "20");  // F1 typed nothing
}

}  // namespace
