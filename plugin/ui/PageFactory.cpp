#include "plugin/ui/PageFactory.h"

#include "platform/PrintServiceBudget.h"
#include "plugin/ui/FontListDelegate.h"

namespace lanvex::ui {

std::unique_ptr<PageWidget> MakePage(const PageOperations& page, QWidget* parent) {
    auto widget = std::make_unique<PageWidget>(page.pageTemplate, parent);
    widget->SetHelpTable(page.help);
    DecoratePage(page.kind, *widget);
    page.create(*widget);
    PageWidget* controls = widget.get();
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
    switch (kind) {
        case kWinPage:
            InstallFontListPainting(page);
            break;
        default:
            break;
    }
}

}  // namespace lanvex::ui
