#include "plugin/ui/PageFactory.h"

#include "platform/PrintServiceBudget.h"
#include "plugin/pages/DosPage.h"
#include "plugin/pages/WinPage.h"
#include "plugin/ui/FontListDelegate.h"

namespace lanvex::ui {
namespace {

// Edits whose template leaves room for just what they hold: the extended
// ESC and FS codes take one character, the external-character code four
// hexadecimal digits.
struct HeldText {
    PageKind kind;
    int id;
    int characters;
};

constexpr HeldText kHeldTexts[] = {
    {kWinPage, kWinEscapeChar, 1}, {kWinPage, kWinFsChar, 1},   {kDosPage, kDosEscapeChar, 1},
    {kDosPage, kDosFsChar, 1},     {kDosPage, kDosCodeText, 4},
};

}  // namespace

std::unique_ptr<PageWidget> MakePage(const PageOperations& page, QWidget* parent,
                                     PageControls* commandsSee) {
    auto widget = std::make_unique<PageWidget>(page.pageTemplate, parent);
    widget->SetHelpTable(page.help);
    DecoratePage(page.kind, *widget);
    page.create(*widget);
    PageControls* controls = commandsSee ? commandsSee : widget.get();
    auto command = page.command;
    // A page's command is one action of the user's: a budget of its own for
    // the print service.
    widget->SetNotify([controls, command](int id, Notification what) {
        const platform::PrintServiceBudget action(platform::PrintServiceBudget::Fresh);
        command(*controls, id, what);
    });
    return widget;
}

void DecoratePage(PageKind kind, PageWidget& page) {
    for (const HeldText& held : kHeldTexts) {
        if (held.kind == kind) {
            page.HoldText(held.id, held.characters);
        }
    }
    switch (kind) {
        case kWinPage:
            InstallFontListPainting(page);
            break;
        default:
            break;
    }
}

}  // namespace lanvex::ui
