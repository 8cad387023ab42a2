// The controls of a dialog page, reached by their numeric ids. Page
// behaviour (fill, read, handlers) talks to its controls only through this,
// so every rule of a page runs without a window: the dialog's pages
// implement it over their widgets, tests over a map.
//
// Texts are code page 932. Kinds of control and what each call means for
// them:
//   edit        Text / SetText
//   check box,  Checked / SetChecked
//   radio button
//   list        a drop-down list: items with a 32-bit value each, one
//               selection or none; Text is the selected item's text
//   up-down     SetRange; it writes its position into its buddy edit
// Enable, Show and Focus apply to every kind. An id the page does not have
// is ignored by the setters and reads as empty, unticked or -1.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lanvex {

class PageControls {
public:
    virtual ~PageControls() = default;

    // A control's text as the page last set it comes back byte for byte,
    // also bytes that are no code page 932 character; a text the user
    // changed comes back converted.
    virtual std::string Text(int id) const = 0;
    virtual void SetText(int id, std::string_view text) = 0;
    // False when the user gave control `id` a text that code page 932 cannot
    // hold as it stands: a character it has no code for, or one whose code
    // reads back as another character. Text then has no faithful bytes to
    // give, and a page's read refuses the control rather than store them.
    virtual bool TextHeld(int id) const = 0;

    virtual bool Checked(int id) const = 0;
    virtual void SetChecked(int id, bool checked) = 0;

    virtual bool Enabled(int id) const = 0;
    virtual void Enable(int id, bool enabled) = 0;
    virtual void Show(int id, bool shown) = 0;
    virtual void Focus(int id) = 0;

    // Lists. AddItem appends, or for a sorted list inserts in order, and
    // returns the new item's index; its value starts at 0.
    virtual void ClearItems(int id) = 0;
    virtual int AddItem(int id, std::string_view text) = 0;
    virtual int ItemCount(int id) const = 0;
    virtual std::string ItemText(int id, int index) const = 0;
    virtual int32_t ItemData(int id, int index) const = 0;
    virtual void SetItemData(int id, int index, int32_t value) = 0;
    virtual int Selection(int id) const = 0;     // -1 without one
    virtual void Select(int id, int index) = 0;  // -1 or an index outside the list: none

    // Up-down controls.
    virtual void SetRange(int id, int low, int high) = 0;
};

// How a control told its page that something happened to it.
enum class Notification {
    Clicked,    // a button, check box or radio button was pressed
    SelEndOk,   // a list's selection was accepted by the user
    SelChange,  // a list's selection changed
    KillFocus,  // an edit lost the keyboard focus
    Changed,    // an edit's text changed
};

}  // namespace lanvex
