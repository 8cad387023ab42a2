// Test double of a page's controls: each control a record in a map, built
// from the page's template (only its ids exist, lists sort when the
// template says so, disabled and hidden controls start that way) or, with
// no template, any id springs into being when it is first set.
#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "plugin/pages/PageControls.h"
#include "plugin/pages/PageTemplate.h"

namespace lanvex_test {

// Reads look a control up with Find and never create it, while writes go through Get, which on an
// open page adds the missing record. With a template, a write to an unknown id is dropped without
// a sign, so a test that must know whether the id exists should ask Has.
class FakePageControls final : public lanvex::PageControls {
public:
    struct Item {
        std::string text;
        int32_t value = 0;
    };
    // For a list, selection is an index into items, with -1 for none. The range in low and high is
    // only stored: no method here holds the text to it.
    struct Control {
        lanvex::ControlKind kind = lanvex::ControlKind::Edit;
        std::string text;
        bool held = true;  // false: the user typed what CP932 cannot hold
        bool checked = false;
        bool enabled = true;
        bool shown = true;
        bool sorted = false;
        std::vector<Item> items;
        int selection = -1;
        int low = 0;
        int high = 0;
    };

    FakePageControls() = default;
    explicit FakePageControls(const lanvex::PageTemplate& page) : m_open(false) {
        for (const lanvex::ControlTemplate& c : page.controls) {
            // An entry with a negative id gets no record, so no lookup will find it.
            if (c.id < 0) {
                continue;
            }
            Control& r = m_controls[c.id];
            r.kind = c.kind;
            r.enabled = (c.style & lanvex::kDisabled) == 0;
            r.shown = (c.style & lanvex::kHidden) == 0;
            r.sorted = (c.style & lanvex::kSorted) != 0;
            r.low = c.low;
            r.high = c.high;
        }
    }

    std::string Text(int id) const override {
        const Control* c = Find(id);
        if (!c) {
            return {};
        }
        // A page without a template leaves every kind at Edit, so having items is what marks a
        // list there. The kind test covers a drop-down list that is still empty, which gives ""
        // and not a text set earlier.
        if (!c->items.empty() || c->kind == lanvex::ControlKind::DropDownList) {
            return c->selection >= 0 ? c->items[c->selection].text : std::string();
        }
        return c->text;
    }
    void SetText(int id, std::string_view text) override {
        if (Control* c = Get(id)) {
            c->text = text;
        }
    }
    bool TextHeld(int id) const override {
        const Control* c = Find(id);
        // An unknown id counts as held, whereas Checked and Enabled answer false for one.
        return !c || c->held;
    }
    bool Checked(int id) const override {
        const Control* c = Find(id);
        return c && c->checked;
    }
    void SetChecked(int id, bool checked) override {
        if (Control* c = Get(id)) {
            c->checked = checked;
        }
    }
    bool Enabled(int id) const override {
        const Control* c = Find(id);
        return c && c->enabled;
    }
    void Enable(int id, bool enabled) override {
        if (Control* c = Get(id)) {
            c->enabled = enabled;
        }
    }
    void Show(int id, bool shown) override {
        if (Control* c = Get(id)) {
            c->shown = shown;
        }
    }
    void Focus(int id) override {
        if (Get(id)) {
            focused = id;
        }
    }
    void ClearItems(int id) override {
        if (Control* c = Get(id)) {
            c->items.clear();
            // The selection must go with the items, because Text uses it as an index with only a
            // check against -1.
            c->selection = -1;
        }
    }
    // Returns where the item landed, or -1 for an unknown control. In a sorted list holding "A4"
    // and "B5", adding "A5" gives 1, and a selection on "B5" moves from 1 to 2 so that it stays on
    // the same item.
    int AddItem(int id, std::string_view text) override {
        Control* c = Get(id);
        if (!c) {
            return -1;
        }
        auto at = c->items.end();
        if (c->sorted) {
            // The search needs the items already in order, which holds while they are added here
            // with sorted set from the start. Comparison is by bytes, and an equal text goes after
            // those present.
            at = std::upper_bound(c->items.begin(), c->items.end(), text,
                                  [](std::string_view t, const Item& i) { return t < i.text; });
        }
        // Taken before the insert, which invalidates the iterator.
        const int index = static_cast<int>(at - c->items.begin());
        c->items.insert(at, Item{std::string(text), 0});
        if (c->selection >= index) {
            ++c->selection;
        }
        return index;
    }
    int ItemCount(int id) const override {
        const Control* c = Find(id);
        return c ? static_cast<int>(c->items.size()) : 0;
    }
    std::string ItemText(int id, int index) const override {
        const Control* c = Find(id);
        return c && InRange(*c, index) ? c->items[index].text : std::string();
    }
    int32_t ItemData(int id, int index) const override {
        const Control* c = Find(id);
        return c && InRange(*c, index) ? c->items[index].value : -1;
    }
    void SetItemData(int id, int index, int32_t value) override {
        Control* c = Get(id);
        if (c && InRange(*c, index)) {
            c->items[index].value = value;
        }
    }
    int Selection(int id) const override {
        const Control* c = Find(id);
        return c ? c->selection : -1;
    }
    void Select(int id, int index) override {
        if (Control* c = Get(id)) {
            // An index outside the list clears the selection, so what is stored is -1 or a valid
            // index.
            c->selection = InRange(*c, index) ? index : -1;
        }
    }
    void SetRange(int id, int low, int high) override {
        if (Control* c = Get(id)) {
            c->low = low;
            c->high = high;
        }
    }

    // Test side: the whole record, and the item texts of a list.
    const Control& At(int id) const { return m_controls.at(id); }
    // Throws std::out_of_range for an id without a record, even on an open page, so the control
    // must have been set first.
    Control& At(int id) { return m_controls.at(id); }
    bool Has(int id) const { return m_controls.count(id) != 0; }
    std::vector<std::string> Items(int id) const {
        std::vector<std::string> out;
        if (const Control* c = Find(id)) {
            for (const Item& i : c->items) {
                out.push_back(i.text);
            }
        }
        return out;
    }

    int focused = 0;

private:
    static bool InRange(const Control& c, int index) {
        return index >= 0 && index < static_cast<int>(c.items.size());
    }
    const Control* Find(int id) const {
        auto it = m_controls.find(id);
        return it == m_controls.end() ? nullptr : &it->second;
    }
    // Records live in a std::map, so adding one leaves pointers and references to the others
    // valid.
    Control* Get(int id) {
        auto it = m_controls.find(id);
        if (it != m_controls.end()) {
            return &it->second;
        }
        return m_open ? &m_controls[id] : nullptr;
    }

    bool m_open = true;  // without a template every id exists
    std::map<int, Control> m_controls;
};

}  // namespace lanvex_test
