// A dialog page as the parameter dialog shows it: built from its template,
// with its help table and what its template cannot say (the font lists'
// painting), its create step run, and its controls' notifications reaching
// the page's command handler.
#pragma once

#include <memory>

#include "plugin/pages/PageProtocol.h"
#include "plugin/ui/PageWidget.h"

class QWidget;

namespace lanvex::ui {

std::unique_ptr<PageWidget> MakePage(const PageOperations& page, QWidget* parent = nullptr);

// The page-specific set-up of a page of `kind` after it is built and before
// its create step; nothing for the pages that need none.
void DecoratePage(PageKind kind, PageWidget& page);

}  // namespace lanvex::ui
