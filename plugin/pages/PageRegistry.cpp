// The four pages as the dialog and the style procedures find them by kind.
#include "plugin/pages/DosPage.h"
#include "plugin/pages/PaperPage.h"
#include "plugin/pages/ParameterDialog.h"
#include "plugin/pages/PreviewPage.h"
#include "plugin/pages/WinPage.h"

namespace lanvex {
namespace {

class LibraryPages final : public PageSet {
public:
    const PageOperations* PageOf(PageKind kind) const override {
        switch (kind) {
            case kWinPage:
                return &kWinPageOperations;
            case kDosPage:
                return &kDosPageOperations;
            case kPaperPage:
                return &kPaperPageOperations;
            case kPreviewPage:
                return &kPreviewPageOperations;
            default:
                return nullptr;  // Kvrw has no page
        }
    }
};

}  // namespace

const PageSet& AllPages() {
    static const LibraryPages pages;
    return pages;
}

}  // namespace lanvex
