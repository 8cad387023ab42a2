// The controls of a page widget for code that may outlive the widget: the
// parameter dialog's rules and its pages' commands, which run on while a box
// or a chooser of theirs runs its own loop, and the host may delete the
// dialog in that loop. While the widget lives every call goes through to
// it; once it is gone the setters do nothing and the getters read as a page
// without that control: empty, unticked, -1.
#pragma once

#include <QPointer>

#include "plugin/pages/PageControls.h"
#include "plugin/ui/PageWidget.h"

namespace lanvex::ui {

class GuardedControls final : public PageControls {
public:
    explicit GuardedControls(PageWidget* page = nullptr) : m_page(page) {}
    void Attach(PageWidget* page) { m_page = page; }
    PageWidget* Widget() const { return m_page.data(); }

    std::string Text(int id) const override;
    void SetText(int id, std::string_view text) override;
    bool TextHeld(int id) const override;
    bool Checked(int id) const override;
    void SetChecked(int id, bool checked) override;
    bool Enabled(int id) const override;
    void Enable(int id, bool enabled) override;
    void Show(int id, bool shown) override;
    void Focus(int id) override;
    void ClearItems(int id) override;
    int AddItem(int id, std::string_view text) override;
    int ItemCount(int id) const override;
    std::string ItemText(int id, int index) const override;
    int32_t ItemData(int id, int index) const override;
    void SetItemData(int id, int index, int32_t value) override;
    int Selection(int id) const override;
    void Select(int id, int index) override;
    void SetRange(int id, int low, int high) override;

private:
    QPointer<PageWidget> m_page;
};

}  // namespace lanvex::ui
