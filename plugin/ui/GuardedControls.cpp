/*
 * Forwards each control call to the page widget through a QPointer, which turns null when the
 * widget is destroyed. Each method tests it afresh, because the widget can go between two calls of
 * the same command. With no widget, setters return without effect and getters give the values
 * PageWidget gives for an unknown id.
 */
#include "plugin/ui/GuardedControls.h"

namespace lanvex::ui {

std::string GuardedControls::Text(int id) const {
    return m_page ? m_page->Text(id) : std::string();
}

void GuardedControls::SetText(int id, std::string_view text) {
    if (m_page) {
        m_page->SetText(id, text);
    }
}

bool GuardedControls::TextHeld(int id) const {
    // True, not false: with no text to read, nothing counts as lost in conversion.
    return m_page ? m_page->TextHeld(id) : true;
}

bool GuardedControls::Checked(int id) const {
    return m_page && m_page->Checked(id);
}

void GuardedControls::SetChecked(int id, bool checked) {
    if (m_page) {
        m_page->SetChecked(id, checked);
    }
}

bool GuardedControls::Enabled(int id) const {
    return m_page && m_page->Enabled(id);
}

void GuardedControls::Enable(int id, bool enabled) {
    if (m_page) {
        m_page->Enable(id, enabled);
    }
}

void GuardedControls::Show(int id, bool shown) {
    if (m_page) {
        m_page->Show(id, shown);
    }
}

void GuardedControls::Focus(int id) {
    if (m_page) {
        m_page->Focus(id);
    }
}

void GuardedControls::ClearItems(int id) {
    if (m_page) {
        m_page->ClearItems(id);
    }
}

int GuardedControls::AddItem(int id, std::string_view text) {
    return m_page ? m_page->AddItem(id, text) : -1;
}

int GuardedControls::ItemCount(int id) const {
    return m_page ? m_page->ItemCount(id) : 0;
}

std::string GuardedControls::ItemText(int id, int index) const {
    return m_page ? m_page->ItemText(id, index) : std::string();
}

int32_t GuardedControls::ItemData(int id, int index) const {
    // An item may also hold -1 as its value, so -1 alone does not prove it missing.
    return m_page ? m_page->ItemData(id, index) : -1;
}

void GuardedControls::SetItemData(int id, int index, int32_t value) {
    if (m_page) {
        m_page->SetItemData(id, index, value);
    }
}

int GuardedControls::Selection(int id) const {
    return m_page ? m_page->Selection(id) : -1;
}

void GuardedControls::Select(int id, int index) {
    if (m_page) {
        // No range check here: PageWidget::Select takes an index outside the list as -1, which
        // clears the selection.
        m_page->Select(id, index);
    }
}

void GuardedControls::SetRange(int id, int low, int high) {
    if (m_page) {
        m_page->SetRange(id, low, high);
    }
}

}  // namespace lanvex::ui
