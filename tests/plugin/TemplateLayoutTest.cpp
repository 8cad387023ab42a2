// The dialog's templates as Qt draws them, in the dialog's own font on Qt's
// offscreen platform: every caption shows whole beside its indicator, no
// control lies on another, and what a frame surrounds stays inside its
// line. Then the fitting itself on small layouts, the frame's drawing and a
// caption that cannot fit.
#include "plugin/ui/TemplateLayout.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <optional>
#include <string>
#include <vector>

#include "plugin/pages/DosPage.h"
#include "plugin/pages/PaperPage.h"
#include "plugin/pages/PreviewPage.h"
#include "plugin/pages/WinPage.h"
#include "plugin/ui/ControlWidgets.h"
#include "plugin/ui/PageFactory.h"
#include "plugin/ui/PageWidget.h"
#include "plugin/ui/ParameterDialogWidget.h"
#include "tests/support/QtApp.h"

namespace {

using namespace lanvex;
using lanvex::ui::LayoutItem;
using Role = lanvex::ui::LayoutItem::Role;

const auto* const g_gui = ::testing::AddGlobalTestEnvironment(new kit_test::ApplicationEnvironment);

struct NamedTemplate {
    const char* name;
    const PageTemplate* page;
    std::optional<PageKind> kind;  // set up as the dialog sets up that page
};

const NamedTemplate kTemplates[] = {
    {"QXKVWIN", &kWinPageTemplate, kWinPage},
    {"QXKVDRV", &kDosPageTemplate, kDosPage},
    {"QXDEV", &kPaperPageTemplate, kPaperPage},
    {"QXFLAT", &kPreviewPageTemplate, kPreviewPage},
    {"QXMODE", &ui::kParameterDialogTemplate, std::nullopt},
};

bool IsFrame(ControlKind kind) {
    return kind == ControlKind::GroupFrame || kind == ControlKind::EtchedFrame;
}

// The widgets of a page in template order: its own children, made one per
// control.
std::vector<QWidget*> Widgets(const ui::PageWidget& page) {
    std::vector<QWidget*> widgets;
    for (QObject* child : page.children()) {
        if (child->isWidgetType()) {
            widgets.push_back(static_cast<QWidget*>(child));
        }
    }
    return widgets;
}

// Pixels of a caption as it shows; an ampersand marks a mnemonic only where
// the control shows one.
int TextWidth(const QWidget* w, const QString& text, bool mnemonic) {
    return w->fontMetrics().size(mnemonic ? Qt::TextShowMnemonic : 0, text).width();
}

// Room the style leaves for the caption of a check box or radio button of
// the widget's size, measured from the style rather than from the page.
int CaptionRoom(const QAbstractButton* b, bool radio) {
    QStyleOptionButton option;
    option.initFrom(b);
    option.text = b->text();
    return b->style()
        ->subElementRect(radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents,
                         &option, b)
        .width();
}

// The area inside a frame's line, in the page's coordinates.
QRect InteriorOf(const QWidget* frame) {
    if (auto* titled = qobject_cast<const ui::TitledFrame*>(frame)) {
        return titled->Interior().translated(frame->pos());
    }
    return static_cast<const QFrame*>(frame)->contentsRect().translated(frame->pos());
}

std::string Name(const NamedTemplate& t, const ControlTemplate& c) {
    std::string name = std::string(t.name) + " control " + std::to_string(c.id);
    if (c.id < 0 && c.text != nullptr && *c.text != '\0') {
        name += std::string(" \"") + c.text + "\"";
    }
    return name;
}

TEST(TemplateLayout, EveryTemplateShowsItsCaptionsWholeWithoutOverlapsInsideItsFrames) {
    for (const NamedTemplate& t : kTemplates) {
        ui::PageWidget page(*t.page);
        if (t.kind) {
            ui::DecoratePage(*t.kind, page);
        }
        page.show();
        QApplication::processEvents();
        const std::vector<QWidget*> widgets = Widgets(page);
        const auto& controls = t.page->controls;
        ASSERT_EQ(widgets.size(), controls.size()) << t.name;

        for (std::size_t i = 0; i < controls.size(); ++i) {
            const ControlTemplate& c = controls[i];
            const QWidget* w = widgets[i];
            switch (c.kind) {
                case ControlKind::CheckBox:
                case ControlKind::RadioButton: {
                    const auto* b = static_cast<const QAbstractButton*>(w);
                    EXPECT_LE(TextWidth(b, b->text(), true),
                              CaptionRoom(b, c.kind == ControlKind::RadioButton))
                        << Name(t, c) << ": caption cut short";
                    break;
                }
                case ControlKind::Label: {
                    const auto* l = static_cast<const QLabel*>(w);
                    EXPECT_LE(TextWidth(l, l->text(), l->buddy() != nullptr),
                              l->contentsRect().width())
                        << Name(t, c) << ": caption cut short";
                    break;
                }
                default:
                    break;
            }
        }

        // A frame surrounds the smaller controls whose centre lies inside it;
        // they keep inside its line, and nothing else touches it or them.
        const auto holds = [&](std::size_t f, std::size_t k) {
            const QRect a = widgets[f]->geometry();
            const QRect b = widgets[k]->geometry();
            return IsFrame(controls[f].kind) && a.contains(b.center()) &&
                   a.width() * a.height() > b.width() * b.height();
        };
        for (std::size_t i = 0; i < controls.size(); ++i) {
            for (std::size_t j = 0; j < controls.size(); ++j) {
                const QRect a = widgets[i]->geometry();
                const QRect b = widgets[j]->geometry();
                if (i != j && holds(i, j)) {
                    EXPECT_TRUE(InteriorOf(widgets[i]).contains(b))
                        << Name(t, controls[j]) << " crosses the line of " << Name(t, controls[i]);
                } else if (i < j && !holds(j, i)) {
                    EXPECT_FALSE(a.intersects(b))
                        << Name(t, controls[i]) << " overlaps " << Name(t, controls[j]);
                }
            }
        }
    }
}

TEST(TemplateLayout, OneCharacterAndCodeEditsShowWhatTheyHold) {
    struct Held {
        const NamedTemplate& t;
        int id;
        QString text;
    };
    const Held held[] = {
        {kTemplates[0], kWinEscapeChar, "@"},  {kTemplates[0], kWinFsChar, "W"},
        {kTemplates[1], kDosEscapeChar, "@"},  {kTemplates[1], kDosFsChar, "W"},
        {kTemplates[1], kDosCodeText, "FFFF"},
    };
    for (const Held& h : held) {
        ui::PageWidget page(*h.t.page);
        ui::DecoratePage(*h.t.kind, page);
        auto* edit = qobject_cast<QLineEdit*>(page.Control(h.id));
        ASSERT_NE(edit, nullptr);
        QStyleOptionFrame option;
        option.initFrom(edit);
        const QRect contents =
            edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
        // The edit keeps two pixels clear each side and the cursor after the
        // text; beyond that, at least a little space is left over.
        EXPECT_GT(contents.width() - 2 * 2 - 2, edit->fontMetrics().horizontalAdvance(h.text))
            << h.t.name << " control " << h.id;
    }
}

TEST(TemplateLayout, AWiderRangeWidensTheBuddyIntoFreeSpaceOnly) {
    constexpr ControlTemplate kControls[] = {
        {10, ControlKind::Edit, "", 10, 10, 20, 12, kDigitsOnly},
        {11, ControlKind::UpDown, "", 0, 0, 0, 0, kStyleNone, 10, 0, 5},
        {-1, ControlKind::Label, "/", 60, 12, 8, 8},
    };
    ui::PageWidget page(PageTemplate{100, 40, kControls});
    QWidget* edit = page.Control(10);
    QWidget* arrows = page.Control(11);
    const QRect before = edit->geometry();
    page.SetRange(11, 0, 32767);
    EXPECT_EQ(edit->x(), before.x());
    EXPECT_GT(edit->width(), before.width());
    EXPECT_EQ(arrows->x(), edit->geometry().right() + 1);
    QStyleOptionFrame option;
    option.initFrom(edit);
    const int contents =
        edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit).width();
    EXPECT_GE(contents - 2 * 2 - 2, edit->fontMetrics().horizontalAdvance("32767"));

    // Squeezed by the label, it stops short of it.
    page.SetRange(11, -999999999, 999999999);
    EXPECT_LT(arrows->geometry().right(), page.Units().X(60));
}

TEST(TemplateLayout, FramesDrawTheirLineThroughTheMiddleOfTheirCaption) {
    QWidget parent;
    parent.setFont(ui::TemplateFont());
    auto* frame = new ui::TitledFrame(QString::fromUtf8("単位種別"), &parent);
    frame->setGeometry(0, 0, 200, 60);
    parent.resize(200, 60);
    const QImage shot = parent.grab().toImage();
    const int middle = frame->fontMetrics().height() / 2;
    const QRgb background = shot.pixel(100, 30);
    // The line runs along the caption's middle right of the caption, not
    // along the rectangle's top; the caption itself breaks it.
    EXPECT_NE(shot.pixel(190, middle), background);
    EXPECT_EQ(shot.pixel(190, 0), background);
    EXPECT_NE(shot.pixel(0, 30), background);
    EXPECT_EQ(frame->Interior().top(), middle + 2);
    bool captionInk = false;
    for (int x = 0; x < 80 && !captionInk; ++x) {
        for (int y = 0; y < middle; ++y) {
            captionInk = captionInk || shot.pixel(x, y) != background;
        }
    }
    EXPECT_TRUE(captionInk);
}

TEST(TemplateLayout, ACaptionWithoutRoomEndsInAnEllipsisClearOfItsNeighbour) {
    constexpr ControlTemplate kControls[] = {
        {20, ControlKind::CheckBox, "とても長い説明のある項目(&L)", 4, 4, 40, 10},
        {21, ControlKind::CheckBox, "隣", 46, 4, 30, 10},
    };
    ui::PageWidget page(PageTemplate{80, 20, kControls});
    auto* box = static_cast<QCheckBox*>(page.Control(20));
    EXPECT_LT(box->geometry().right(), page.Control(21)->x());
    EXPECT_EQ(box->text(), QString::fromUtf8("とても長い説明のある項目(&L)"));

    // Shortened, its text ends before the box does: the last columns stay
    // clear where a cut text would run to the edge.
    QImage shot = box->grab().toImage();
    const QRgb background = shot.pixel(shot.width() - 1, 0);
    for (int x = shot.width() - 2; x < shot.width(); ++x) {
        for (int y = 0; y < shot.height(); ++y) {
            EXPECT_EQ(shot.pixel(x, y), background) << x << "," << y;
        }
    }
}

// The fitting on its own, in pixels: a gap of 6 after a caption (at least
// 2) and 1 inside a frame's interior.
constexpr ui::LayoutSpacing kSpacing{6, 2, 1};
const QRect kPage(0, 0, 300, 100);

LayoutItem Caption(int x, int w, int want, int y = 10) {
    return {Role::Caption, QRect(x, y, w, 13), {}, want};
}
LayoutItem Fixed(int x, int w, int y = 10) {
    return {Role::Fixed, QRect(x, y, w, 13), {}, 0};
}

TEST(TemplateLayout, FitsCaptionsAndEditsIntoTheFreeSpaceOfTheirRow) {
    struct Case {
        const char* what;
        std::vector<LayoutItem> items;
        QRect expected;  // of the first item
    };
    const LayoutItem frame{Role::Frame, QRect(0, 0, 100, 60), QRect(2, 8, 96, 50), 0};
    const Case cases[] = {
        {"room enough keeps the template's rectangle",
         {Caption(10, 50, 40), Fixed(80, 20)},
         QRect(10, 10, 50, 13)},
        {"grows to the right into free space",
         {Caption(10, 30, 50), Fixed(80, 20)},
         QRect(10, 10, 50, 13)},
        {"takes a smaller gap before moving",
         {Caption(10, 30, 66), Fixed(80, 20)},
         QRect(10, 10, 66, 13)},
        {"moves left when growing is not enough",
         {Caption(10, 30, 70), Fixed(80, 20)},
         QRect(4, 10, 70, 13)},
        {"a control of another row does not bound it",
         {Caption(10, 30, 80), Fixed(40, 20, 40)},
         QRect(10, 10, 80, 13)},
        {"shrinks off a control that its template overlaps",
         {Caption(10, 80, 40), Fixed(70, 20)},
         QRect(10, 10, 60, 13)},
        {"stays inside its frame's interior", {Caption(10, 30, 95), frame}, QRect(3, 10, 94, 13)},
        {"an edit grows but never moves or shrinks",
         {{Role::Edit, QRect(10, 10, 40, 13), {}, 60}, Fixed(55, 20)},
         QRect(10, 10, 45, 13)},
        {"an edit with room to spare keeps its width",
         {{Role::Edit, QRect(10, 10, 40, 13), {}, 20}},
         QRect(10, 10, 40, 13)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ui::FitControls(c.items, kPage, kSpacing).front(), c.expected) << c.what;
    }
}

TEST(TemplateLayout, CaptionsOfOneRowKeepTheirGapsToEachOther) {
    // Both want more than their rectangles; the second may not slide into
    // the gap after the first one's text.
    const std::vector<LayoutItem> items = {Caption(10, 40, 56), Caption(60, 30, 60),
                                           Fixed(124, 20)};
    const std::vector<QRect> fitted = ui::FitControls(items, kPage, kSpacing);
    const int firstTextEnd = fitted[0].left() + 56;
    EXPECT_GE(fitted[1].left() - firstTextEnd, kSpacing.minGap);
    EXPECT_GE(fitted[1].width(), 60);
    EXPECT_LE(fitted[1].right(), 124 - kSpacing.minGap);
}

}  // namespace
