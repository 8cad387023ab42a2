// The page widget's wiring on Qt's offscreen platform: a small template of
// every kind of control becomes widgets at the pixels of its dialog units,
// in tab order, reached by id through PageControls; edits, lists, radio
// groups and up-down controls behave as the pages expect; the user's
// actions come back as notifications; F1 asks for the control's help.
#include "plugin/ui/PageWidget.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <utility>
#include <vector>

#include "platform/CodePage.h"
#include "platform/fakes/FakeHelpViewer.h"
#include "plugin/pages/FieldOperations.h"
#include "plugin/ui/ControlWidgets.h"
#include "tests/support/FontFamilies.h"
#include "tests/support/QtApp.h"

namespace {

using namespace lanvex;
using lanvex::ui::PageWidget;

const auto* const g_gui = ::testing::AddGlobalTestEnvironment(new kit_test::ApplicationEnvironment);

// Every kind, with radio groups split by a bitmap and by a second group
// start, an up-down on a digits-only edit, and controls created disabled
// and hidden.
constexpr ControlTemplate kControls[] = {
    {-1, ControlKind::GroupFrame, "枠(&G)", 4, 2, 200, 100},
    {-1, ControlKind::Label, "数(&N)", 10, 12, 30, 8},
    {10, ControlKind::Edit, "", 44, 10, 40, 12, kDigitsOnly},
    {20, ControlKind::CheckBox, "印(&C)", 10, 30, 60, 10},
    {30, ControlKind::RadioButton, "甲", 10, 44, 30, 10, kGroupStart},
    {31, ControlKind::RadioButton, "乙", 44, 44, 30, 10},
    {-1, ControlKind::Bitmap, "QXPORT", 78, 40, 16, 21},
    {32, ControlKind::RadioButton, "丙", 100, 44, 30, 10},
    {33, ControlKind::RadioButton, "丁", 10, 58, 30, 10, kGroupStart},
    {34, ControlKind::RadioButton, "戊", 44, 58, 30, 10},
    {40, ControlKind::DropDownList, "", 10, 72, 80, 60, kSorted},
    {41, ControlKind::DropDownList, "", 100, 72, 80, 60, kOwnerDrawn},
    {50, ControlKind::PushButton, "参照(&R)", 120, 10, 50, 14},
    {51, ControlKind::DefaultPushButton, "OK", 120, 26, 50, 14},
    {-1, ControlKind::EtchedFrame, "", 210, 2, 60, 40},
    {60, ControlKind::Icon, "QXPRN5", 214, 6, 20, 20},
    {-1, ControlKind::Label, "隠(&H)", 210, 50, 20, 8},
    {70, ControlKind::Edit, "", 234, 48, 30, 12, kHidden},
    {71, ControlKind::Edit, "", 234, 64, 30, 12, kDisabled},
    {72, ControlKind::Edit, "", 234, 80, 30, 12, kAutoHScroll},
    {11, ControlKind::UpDown, "", 0, 0, 0, 0, kStyleNone, 10, 0, 5},
};
constexpr PageTemplate kPage{280, 120, kControls};

constexpr HelpIdPair kHelp[] = {{10, 8202}, {20, 8212}};

std::string Sjis(const char* utf8) {
    return platform::Utf8ToCp932(utf8);
}

void Key(QWidget* w, int key, const QString& text = {},
         Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(w, &release);
}

class PageWidgetTest : public ::testing::Test {
protected:
    PageWidgetTest() {
        page.SetNotify([this](int id, Notification what) { heard.emplace_back(id, what); });
    }
    template <class W>
    W* As(int id) {
        return qobject_cast<W*>(page.Control(id));
    }
    void ShowActive() {
        page.show();
        QApplication::setActiveWindow(&page);
        QApplication::processEvents();
    }

    PageWidget page{kPage};
    std::vector<std::pair<int, Notification>> heard;
};

TEST_F(PageWidgetTest, PlacesControlsByTheTemplateFontsDialogUnits) {
    // "ＭＳ ゴシック" 9 comes out as IPA Gothic (by whichever of its names the
    // locale gives): 6 pixels across and 13 down per character, so a dialog
    // unit is 1.5 by 1.625 pixels.
    EXPECT_THAT(kit_test::FamilyNamesOf("IPAGothic"),
                ::testing::Contains(QFontInfo(page.font()).family().toStdString()));
    EXPECT_EQ(page.Units().BaseWidth(), 6);
    EXPECT_EQ(page.Units().BaseHeight(), 13);
    EXPECT_EQ(page.size(), QSize(420, 195));
    // 10,30 60x10: edges at 15, 48.75 -> 49, 105 and 65.
    EXPECT_EQ(page.Control(20)->geometry(), QRect(15, 49, 90, 16));
    // The up-down sits right-aligned inside its buddy's rectangle, which
    // gives up the arrows' width.
    const QRect edit = page.Control(10)->geometry();
    const QRect arrows = page.Control(11)->geometry();
    EXPECT_EQ(edit.left(), 66);
    EXPECT_EQ(arrows.right(), 125);
    EXPECT_EQ(arrows.left(), edit.right() + 1);
    EXPECT_EQ(arrows.top(), edit.top());
    EXPECT_EQ(arrows.height(), edit.height());
    // Images come at their own size; a list is as high as its field.
    EXPECT_EQ(page.Control(60)->geometry(), QRect(321, 10, 32, 32));
    EXPECT_LT(page.Control(40)->height(), page.Units().Y(60));
    EXPECT_GE(page.Control(41)->height(), ui::kOwnerDrawnItemHeight);
}

TEST_F(PageWidgetTest, KeepsTheTemplatesTabOrder) {
    std::vector<int> order;
    QWidget* start = page.Control(10);
    QWidget* w = start;
    do {
        for (const ControlTemplate& c : kControls) {
            if (c.id >= 0 && page.Control(c.id) == w && (w->focusPolicy() & Qt::TabFocus)) {
                order.push_back(c.id);
            }
        }
        w = w->nextInFocusChain();
    } while (w != start);
    EXPECT_EQ(order, (std::vector<int>{10, 20, 30, 31, 32, 33, 34, 40, 41, 50, 51, 70, 71, 72}));
}

TEST_F(PageWidgetTest, MapsIdsToWidgetsOfTheirKind) {
    EXPECT_NE(As<QLineEdit>(10), nullptr);
    EXPECT_NE(As<ui::UpDownArrows>(11), nullptr);
    EXPECT_NE(As<QCheckBox>(20), nullptr);
    EXPECT_NE(As<QRadioButton>(30), nullptr);
    EXPECT_NE(As<QComboBox>(40), nullptr);
    EXPECT_FALSE(As<QComboBox>(40)->isEditable());
    EXPECT_NE(As<QPushButton>(50), nullptr);
    EXPECT_FALSE(As<QPushButton>(50)->isDefault());
    EXPECT_TRUE(As<QPushButton>(51)->isDefault());
    ASSERT_NE(As<QLabel>(60), nullptr);
    EXPECT_EQ(As<QLabel>(60)->pixmap().size(), QSize(32, 32));
    EXPECT_TRUE(page.Control(70)->isHidden());
    EXPECT_FALSE(page.Enabled(71));
    EXPECT_TRUE(page.Enabled(72));

    // Texts cross as code page 932, captions included.
    EXPECT_EQ(page.Text(20), Sjis("印(&C)"));
    page.SetText(72, Sjis("ｶﾅと漢字"));
    EXPECT_EQ(As<QLineEdit>(72)->text(), QString::fromUtf8("ｶﾅと漢字"));
    EXPECT_EQ(page.Text(72), Sjis("ｶﾅと漢字"));

    // An id the page lacks: setters do nothing, readers read empty.
    EXPECT_EQ(page.Control(999), nullptr);
    page.SetText(999, "x");
    page.SetChecked(999, true);
    page.Select(999, 0);
    EXPECT_EQ(page.AddItem(999, "x"), -1);
    EXPECT_EQ(page.Text(999), "");
    EXPECT_FALSE(page.Checked(999));
    EXPECT_FALSE(page.Enabled(999));
    EXPECT_EQ(page.Selection(999), -1);
    EXPECT_EQ(page.ItemCount(999), 0);
    EXPECT_EQ(page.ItemData(999, 0), -1);
}

TEST_F(PageWidgetTest, DigitsOnlyRefusesTypedLettersButKeepsPastedText) {
    ShowActive();
    QLineEdit* edit = As<QLineEdit>(10);
    edit->setFocus();
    Key(edit, Qt::Key_4, "4");
    Key(edit, Qt::Key_A, "a");
    Key(edit, Qt::Key_Minus, "-");
    EXPECT_EQ(page.Text(10), "4");

    edit->clear();
    QApplication::clipboard()->setText("4a");
    Key(edit, Qt::Key_V, QString(QChar(0x16)), Qt::ControlModifier);
    EXPECT_EQ(page.Text(10), "4a");
    // So the page's read sees it, and fails it.
    int16_t value = 0;
    EXPECT_FALSE(ReadNumberField(page, 10, value));

    // An edit without the style takes letters.
    As<QLineEdit>(72)->setFocus();
    Key(page.Control(72), Qt::Key_A, "a");
    EXPECT_EQ(page.Text(72), "a");
}

TEST_F(PageWidgetTest, ATextLeftAloneComesBackByteForByteAndATypedOneConvertsExactly) {
    // Bytes that are no code page 932 text, or a character it codes twice
    // (87 90 reads as U+2252, which converts to 81 E0).
    for (const char* bytes : {"\x80", "\x81", "caf\xFD/\xA0", "\x87\x90", "\xED\x40"}) {
        SCOPED_TRACE(bytes);
        for (int id : {72, 20}) {  // an edit, and a control with a caption
            page.SetText(id, bytes);
            EXPECT_EQ(page.Text(id), bytes);
            EXPECT_TRUE(page.TextHeld(id));
        }
    }

    ShowActive();
    QLineEdit* edit = As<QLineEdit>(72);
    const struct {
        const char* typed;
        bool held;
        const char* cp932;  // UTF-8 of what Text gives when held
    } cases[] = {
        {"/tmp/café/out", false, ""},
        {"€", false, ""},
        {"한", false, ""},
        {"\u301C", false, ""},  // the wave dash would read back as U+FF5E
        {"¥", false, ""},       // a backslash
        {"～", true, "～"},
        {"外字≒ｱ", true, "外字≒ｱ"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        edit->setFocus();
        edit->selectAll();
        Key(edit, Qt::Key_Delete);
        for (QChar ch : QString::fromUtf8(c.typed)) {
            Key(edit, Qt::Key_unknown, QString(ch));
        }
        ASSERT_EQ(edit->text(), QString::fromUtf8(c.typed));
        EXPECT_EQ(page.TextHeld(72), c.held);
        if (c.held) {
            EXPECT_EQ(page.Text(72), Sjis(c.cp932));
        }
    }
}

TEST_F(PageWidgetTest, ListsKeepValuesAndASortedListItsByteOrder) {
    // Byte order of code page 932: 'A' 41, 'a' 61, 'b' 62, "あ" 82 A0,
    // half-width "ｱ" B1.
    EXPECT_EQ(page.AddItem(40, "b"), 0);
    page.SetItemData(40, 0, 0x20001);
    EXPECT_EQ(page.AddItem(40, Sjis("ｱ")), 1);
    EXPECT_EQ(page.AddItem(40, Sjis("あ")), 1);
    EXPECT_EQ(page.AddItem(40, "A"), 0);
    EXPECT_EQ(page.AddItem(40, "a"), 1);
    std::vector<std::string> items;
    for (int i = 0; i < page.ItemCount(40); ++i) {
        items.push_back(page.ItemText(40, i));
    }
    EXPECT_EQ(items, (std::vector<std::string>{"A", "a", "b", Sjis("あ"), Sjis("ｱ")}));
    EXPECT_EQ(page.ItemData(40, 2), 0x20001);  // the value moved with its item
    EXPECT_EQ(page.ItemData(40, 0), 0);
    EXPECT_EQ(page.ItemData(40, 5), -1);
    EXPECT_EQ(As<QComboBox>(40)->itemText(3), QString::fromUtf8("あ"));

    // Nothing is selected until the page selects; the text is the selection's.
    EXPECT_EQ(page.Selection(40), -1);
    EXPECT_EQ(page.Text(40), "");
    page.Select(40, 3);
    EXPECT_EQ(page.Text(40), Sjis("あ"));
    EXPECT_EQ(page.AddItem(40, "0"), 0);  // the selection follows its item
    EXPECT_EQ(page.Selection(40), 4);
    page.Select(40, 99);
    EXPECT_EQ(page.Selection(40), -1);

    // An unsorted list keeps the order of adding.
    page.AddItem(41, "b");
    page.AddItem(41, "A");
    EXPECT_EQ(page.ItemText(41, 0), "b");
    page.ClearItems(41);
    EXPECT_EQ(page.ItemCount(41), 0);
    // None of it was the user's doing.
    EXPECT_TRUE(heard.empty());
}

TEST_F(PageWidgetTest, UpDownStepsItsBuddyWithinItsRange) {
    auto* arrows = As<ui::UpDownArrows>(11);
    QToolButton* up = arrows->UpButton();
    QToolButton* down = arrows->DownButton();
    page.SetText(10, "3");
    up->click();
    EXPECT_EQ(page.Text(10), "4");
    up->click();
    up->click();
    EXPECT_EQ(page.Text(10), "5");  // held at the top of 0..5
    page.SetText(10, "9");
    down->click();
    EXPECT_EQ(page.Text(10), "5");  // a number beyond the range comes back into it
    page.SetText(10, "");
    down->click();
    EXPECT_EQ(page.Text(10), "4");  // without a number, from the last position

    page.SetRange(11, 1000, 32767);
    page.SetText(10, "40000");
    down->click();
    EXPECT_EQ(page.Text(10), "32767");  // a plain number, no separators
    page.SetText(10, "1000");
    down->click();
    EXPECT_EQ(page.Text(10), "1000");
}

TEST_F(PageWidgetTest, RadioGroupsAndTheUsersActionsReachThePage) {
    ShowActive();
    page.Control(20)->setFocus();
    QCoreApplication::sendPostedEvents();
    heard.clear();  // the first edit lost the focus it had when shown
    // The page sets any state it likes, and hears nothing of it.
    page.SetChecked(30, true);
    page.SetChecked(31, true);
    EXPECT_TRUE(page.Checked(30) && page.Checked(31));
    page.SetChecked(30, false);
    page.SetChecked(31, false);
    EXPECT_FALSE(page.Checked(30) || page.Checked(31) || page.Checked(32));
    page.SetChecked(33, true);
    EXPECT_TRUE(heard.empty());

    // A click ticks its button and unticks the rest of its group, across
    // the bitmap between them; the other group keeps its tick.
    page.SetChecked(30, true);
    As<QRadioButton>(32)->click();
    EXPECT_FALSE(page.Checked(30));
    EXPECT_TRUE(page.Checked(32));
    EXPECT_TRUE(page.Checked(33));
    As<QRadioButton>(32)->click();  // a second click keeps the tick
    EXPECT_TRUE(page.Checked(32));
    // The arrow keys move through the group and tick as they go.
    page.Control(32)->setFocus();
    Key(page.Control(32), Qt::Key_Down);
    EXPECT_TRUE(page.Checked(30));
    EXPECT_FALSE(page.Checked(32));

    As<QCheckBox>(20)->click();
    As<QPushButton>(50)->click();
    EXPECT_TRUE(page.Checked(20));

    auto* list = As<QComboBox>(40);
    page.AddItem(40, "x");
    page.AddItem(40, "y");
    list->setFocus();
    Key(list, Qt::Key_Down);

    page.Focus(72);
    page.SetText(72, "1");
    page.Focus(20);
    // Leaving an edit is told once the move is over.
    QCoreApplication::sendPostedEvents();

    EXPECT_EQ(heard, (std::vector<std::pair<int, Notification>>{
                         {32, Notification::Clicked},
                         {32, Notification::Clicked},
                         {30, Notification::Clicked},
                         {20, Notification::Clicked},
                         {50, Notification::Clicked},
                         {40, Notification::SelChange},
                         {40, Notification::SelEndOk},
                         {72, Notification::Changed},
                         {72, Notification::KillFocus},
                     }));
    EXPECT_EQ(page.Selection(40), 0);
}

// A host may delete every top-level window it finds; a dropped list that
// stayed a window of its own as the list's child would be freed twice.
TEST_F(PageWidgetTest, ADroppedListIsAWindowOnlyWhileItIsShown) {
    ShowActive();
    for (int id : {40, 41}) {
        SCOPED_TRACE(id);
        auto* list = As<QComboBox>(id);
        page.AddItem(id, "x");
        page.AddItem(id, "y");
        list->showPopup();  // Qt makes the plain list's popup only now
        QWidget* popup = list->view()->window();
        const auto aWindow = [popup] { return QApplication::topLevelWidgets().contains(popup); };
        ASSERT_NE(popup, page.window());
        EXPECT_TRUE(popup->isVisible());
        EXPECT_TRUE(aWindow());
        // Chosen from the dropped list: it closes and, once the event loop
        // has run, is a window no more.
        QTest::keyClick(list->view(), Qt::Key_Down);
        QTest::keyClick(list->view(), Qt::Key_Return);
        EXPECT_EQ(page.Selection(id), 1);
        EXPECT_FALSE(popup->isVisible());
        QApplication::processEvents();
        EXPECT_FALSE(aWindow());
        // Dropped again and closed as a click elsewhere closes it.
        list->showPopup();
        EXPECT_TRUE(popup->isVisible());
        EXPECT_TRUE(aWindow());
        popup->close();
        QApplication::processEvents();
        EXPECT_FALSE(aWindow());
        EXPECT_EQ(page.Selection(id), 1);
    }
    EXPECT_EQ(std::count(heard.begin(), heard.end(), std::pair{40, Notification::SelEndOk}), 1);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), std::pair{41, Notification::SelEndOk}), 1);
}

TEST_F(PageWidgetTest, MnemonicsMoveTheFocusToTheNextControlThatTakesIt) {
    ShowActive();
    // The label before the hidden edit, then the disabled one, reaches the
    // third edit after them.
    QWidget* label = nullptr;
    for (QLabel* l : page.findChildren<QLabel*>()) {
        if (l->text() == QString::fromUtf8("隠(&H)")) {
            label = l;
        }
    }
    ASSERT_NE(label, nullptr);
    QShortcutEvent mnemonic(QKeySequence(Qt::ALT | Qt::Key_H), 0);
    QApplication::sendEvent(label, &mnemonic);
    EXPECT_TRUE(page.Control(72)->hasFocus());

    QGroupBox* frame = page.findChildren<QGroupBox*>().front();
    QApplication::sendEvent(frame, &mnemonic);
    EXPECT_TRUE(page.Control(10)->hasFocus());
}

// As the dialog does after a failed read: the failing page's control is
// focused while another page is shown, then the failing page is shown.
TEST(PageWidgetFocus, FocusOnAHiddenPageWaitsUntilItIsShown) {
    QWidget dialog;
    auto* shown = new PageWidget(kPage, &dialog);
    auto* failing = new PageWidget(kPage, &dialog);
    failing->hide();
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    shown->Control(72)->setFocus();
    QApplication::processEvents();

    failing->Focus(71);  // disabled: takes no focus
    failing->Focus(20);
    shown->hide();
    failing->show();
    QApplication::processEvents();
    EXPECT_TRUE(failing->Control(20)->hasFocus());
}

// A frame and a label listed after the controls they lie over, as one
// page lists its frame last.
constexpr ControlTemplate kCoveredControls[] = {
    {20, ControlKind::CheckBox, "印", 10, 10, 60, 10},
    {10, ControlKind::Edit, "", 10, 30, 40, 12},
    {-1, ControlKind::Label, "札", 8, 8, 90, 40},
    {-1, ControlKind::Bitmap, "QXLAND", 10, 28, 16, 21},
    {-1, ControlKind::GroupFrame, "", 4, 2, 100, 60},
};

TEST(PageWidgetClicks, FramesLabelsAndImagesLeaveClicksToTheControlsBeneath) {
    PageWidget page(PageTemplate{110, 70, kCoveredControls});
    std::vector<std::pair<int, Notification>> heard;
    page.SetNotify([&](int id, Notification what) { heard.emplace_back(id, what); });
    page.show();
    QApplication::setActiveWindow(&page);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    // Clicks as the window system delivers them: at a point of the window.
    QWidget* box = page.Control(20);
    QTest::mouseClick(page.windowHandle(), Qt::LeftButton, {},
                      box->mapTo(&page, QPoint(6, box->height() / 2)));
    EXPECT_TRUE(page.Checked(20));
    QWidget* edit = page.Control(10);
    QTest::mouseClick(page.windowHandle(), Qt::LeftButton, {},
                      edit->mapTo(&page, QPoint(4, edit->height() / 2)));
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(heard, (std::vector<std::pair<int, Notification>>{{20, Notification::Clicked}}));
}

TEST_F(PageWidgetTest, HelpAsksTheViewerForTheControlsHelpNumber) {
    platform::fakes::FakeHelpViewer help;
    page.SetHelpTable(kHelp);
    ShowActive();

    page.Control(10)->setFocus();
    Key(page.Control(10), Qt::Key_F1);
    page.Control(50)->setFocus();
    Key(page.Control(50), Qt::Key_F1);  // not in the table: nothing

    // What's-this mode (the title bar's help button) asks each control.
    QHelpEvent query(QEvent::QueryWhatsThis, QPoint(1, 1), QPoint(1, 1));
    QApplication::sendEvent(page.Control(20), &query);
    EXPECT_TRUE(query.isAccepted());
    QHelpEvent queryOther(QEvent::QueryWhatsThis, QPoint(1, 1), QPoint(1, 1));
    QApplication::sendEvent(page.Control(50), &queryOther);
    EXPECT_FALSE(queryOther.isAccepted());
    QHelpEvent click(QEvent::WhatsThis, QPoint(1, 1), QPoint(1, 1));
    QApplication::sendEvent(page.Control(20), &click);

    EXPECT_EQ(help.contexts, (std::vector<int>{8202, 8212}));
    EXPECT_EQ(help.shown, (std::vector<std::string>{"SUPPORT/QXPRN.CHM", "SUPPORT/QXPRN.CHM"}));
    EXPECT_EQ(page.Text(10), "");  // F1 typed nothing
}

// Records what it is asked to paint.
class RecordingDelegate final : public QStyledItemDelegate {
public:
    void paint(QPainter*, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        painted.emplace_back(option.widget, index.row());
    }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return QSize(100, ui::kOwnerDrawnItemHeight);
    }
    mutable std::vector<std::pair<const QWidget*, int>> painted;
};

TEST_F(PageWidgetTest, OwnerDrawnListsLeaveThePaintingToThePage) {
    auto* list = As<QComboBox>(41);
    page.AddItem(41, "a");
    page.AddItem(41, "b");
    EXPECT_EQ(list->view()->sizeHintForRow(0), ui::kOwnerDrawnItemHeight);

    auto* delegate = new RecordingDelegate;
    page.SetItemDelegate(41, delegate);
    RecordingDelegate refused;
    page.SetItemDelegate(40, &refused);  // not owner-drawn
    EXPECT_NE(As<QComboBox>(40)->itemDelegate(), &refused);
    EXPECT_EQ(list->itemDelegate(), delegate);
    EXPECT_EQ(delegate->parent(), list);

    page.Select(41, 1);
    list->grab();
    ASSERT_FALSE(delegate->painted.empty());
    EXPECT_EQ(delegate->painted.back(), std::make_pair(static_cast<const QWidget*>(list), 1));
}

}  // namespace
