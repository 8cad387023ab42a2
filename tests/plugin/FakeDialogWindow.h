// The parameter dialog's window without a window: its pages are controls
// over maps, created from their templates as the real window creates them,
// and the dialog's end is kept for the test to read.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "plugin/pages/ParameterDialog.h"
#include "tests/plugin/FakePageControls.h"

namespace lanvex_test {

class FakeDialogWindow final : public lanvex::ParameterDialogWindow {
public:
    lanvex::PageControls& Controls() override { return controls; }
    lanvex::PageControls& CreatePage(const lanvex::PageOperations& page) override {
        pages.push_back(std::make_unique<FakePageControls>(page.pageTemplate));
        page.create(*pages.back());
        return *pages.back();
    }
    void ShowPage(int, bool) override {}
    void SelectTab(int) override {}
    void EndDialog(int r) override { result = r; }

    FakePageControls controls;
    std::vector<std::unique_ptr<FakePageControls>> pages;
    std::optional<int> result;
};

}  // namespace lanvex_test
