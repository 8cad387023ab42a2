// A dialog page as the parameter dialog shows it: built from its template,
// with its help table and what its template cannot say (the font lists'
// painting), its create step run, and its controls' notifications reaching
// the page's command handler with `commandsSee` as the page's controls (the
// page widget itself when none is given: a stand-in that outlives the
// widget, for a page whose commands may run on after it is gone).
#pragma once

#include <memory>

#include "plugin/pages/PageProtocol.h"
#include "plugin/ui/PageWidget.h"

class QWidget;

namespace lanvex::ui {

std::unique_ptr<PageWidget> MakePage(const PageOperations& page, QWidget* parent = nullptr,
                                     PageControls* commandsSee = nullptr);

// The page-specific set-up of a page of `kind` after it is built and before
// its create step; nothing for the pages that need none.
void DecoratePage(PageKind kind, PageWidget& page);

}  // namespace lanvex::ui
