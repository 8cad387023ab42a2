#include "plugin/ui/PageFactory.h"

namespace lanvex::ui {

std::unique_ptr<PageWidget> MakePage(const PageOperations& page, QWidget* parent) {
    auto widget = std::make_unique<PageWidget>(page.pageTemplate, parent);
    widget->SetHelpTable(page.help);
    DecoratePage(page.kind, *widget);
    page.create(*widget);
    PageWidget* controls = widget.get();
    auto command = page.command;
    widget->SetNotify(
        [controls, command](int id, Notification what) { command(*controls, id, what); });
    return widget;
}

void DecoratePage(PageKind, PageWidget&) {}

}  // namespace lanvex::ui
