// The field operations with which the pages read and write their controls,
// and the fraction texts of the style keys.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "plugin/pages/PageControls.h"

namespace lanvex {

// A non-negative 16-bit number from an edit of digits only. An empty edit
// gives 0. Anything else, a number above 32767 or a text code page 932
// cannot hold included, fails: the result is false and the value -1.
bool ReadNumberField(const PageControls& page, int id, int16_t& value);

// Shows `value` in decimal; -1 shows an empty edit, another negative value
// its unsigned 32-bit form.
void WriteNumberField(PageControls& page, int id, int16_t value);

// The first character of an edit when it is a single-byte one, else the
// empty text: the fields it feeds hold one byte. A text of one byte comes
// back as it is, whatever the byte: a command character the page showed
// and the user left alone goes back unchanged.
std::string ReadCharField(const PageControls& page, int id);

void WriteTextField(PageControls& page, int id, std::string_view text);

// The first of `ids` whose text the user gave in a form code page 932 cannot
// hold as it stands (PageControls::TextHeld), or -1 when every one is held.
// A read refuses that control as it refuses a field that is no number: its
// text would reach the block as another text.
int FirstTextNotHeld(const PageControls& page, std::initializer_list<int> ids);

// The text of a control cut to `maxBytes`, never inside a character.
std::string ReadTextField(const PageControls& page, int id, std::size_t maxBytes);

// "18/120" into 18 and 120. Either part that is empty or not a number gives
// -1; without a "/" the denominator is -1.
void ParseFraction(std::string_view text, int16_t& numerator, int16_t& denominator);

// The opposite: "%d/%d", "%d", "/%d" or "" as either part is -1.
std::string FormatFraction(int16_t numerator, int16_t denominator);

// The first item of list `id` whose text equals `text` exactly, case
// included; -1 when none does. SelectComboText also selects it, and leaves
// the selection alone when there is none.
int FindComboText(const PageControls& page, int id, std::string_view text);
int SelectComboText(PageControls& page, int id, std::string_view text);

// True when every byte is a decimal digit; true for the empty text.
bool IsAllDigits(std::string_view text);

// Ticks `id` and unticks the other buttons of first..last.
void CheckRadioButton(PageControls& page, int first, int last, int id);

// The leading decimal number of a text, after blanks and a sign; 0 without
// one. A number beyond the 16-bit fields it feeds is held at their nearest
// end rather than wrapped into an unrelated value.
int16_t LeadingNumber(std::string_view text);

}  // namespace lanvex
