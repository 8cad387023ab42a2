// The classic paper and source numbers for what the print service lists,
// and the CP932 form of its texts. Shared by the PPD reading and the
// destination reading so that both number a queue's papers alike.
#pragma once

#include <bitset>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/PrinterSystem.h"

namespace platform::cups {

// The code of a custom size, and the first code of the other papers and of
// the other sources.
inline constexpr int16_t kCustomPaperCode = 256;
inline constexpr int16_t kFirstOtherPaperCode = 257;
inline constexpr int16_t kFirstOtherSourceCode = 256;

// A classic paper number with the nominal size of its paper, width by
// length (as the paper is fed) in 0.1 mm.
struct ClassicPaper {
    int16_t code;
    int width;
    int length;
};

// The classic papers, in code order. A number whose size an earlier one
// already has (A4 small, note, ...) is left out: a size names one paper.
std::span<const ClassicPaper> ClassicPapers();

// How far a size may be from a paper's nominal size and still be that
// paper, in 0.1 mm: a millimetre either way, which absorbs rounding to
// whole points.
inline constexpr int kPaperSizeTolerance = 10;

// The classic paper number of a paper of that size (points, width by
// length), found by size, not by name: the first classic paper within
// the tolerance; 0 when there is none.
int16_t ClassicPaperCode(double widthPoints, double lengthPoints);

// The size in 0.1 mm: a classic paper's nominal size (A4 2100 by 2970),
// any other size rounded.
PaperExtent ExtentOfPoints(double widthPoints, double lengthPoints);

// 0.1 mm from points, rounded.
int TenthsOfMillimetre(double points);

// The classic source number of a slot keyword that plainly names one
// (Upper, Tray1, Manual, Auto, ...: compared without case and without
// '-', '_' and blanks, so the service's "tray-1" matches too); 0 for
// any other keyword.
int16_t ClassicSourceCode(std::string_view keyword);

// Hands out the codes of one list in its order: an item's classic number
// the first time, else the next number from `firstOther` on, so that every
// code names one item of the list. A code is a 16-bit number: once the
// numbers up to kLastCode are given, an item without a classic number of
// its own gets none, and the list ends before it (a driver that declares
// more than thirty thousand papers offers the first ones).
inline constexpr int16_t kLastCode = INT16_MAX;
class CodeNumbering {
public:
    explicit CodeNumbering(int16_t firstOther) : m_first(firstOther), m_next(firstOther) {}
    // `classic` 0: the item has no classic number. Nothing when the codes
    // have run out.
    std::optional<int16_t> Next(int16_t classic);

private:
    std::bitset<256> m_given;  // the classic numbers given
    int m_first;
    int m_next;  // past kLastCode once the codes have run out
};

// `utf8` as CP932, or nothing when CP932 cannot hold every character.
std::optional<std::string> HeldInCp932(std::string_view utf8);

// `utf8` without a character cut short at its end: the library keeps a
// PPD's texts in 80-byte fields and may cut one inside a character.
std::string_view WholeCharacters(std::string_view utf8);

// The name a paper or source is offered under: its text, cut back to whole
// characters, when CP932 holds it; else its keyword (PPD keywords are
// ASCII); nothing when neither can be held.
std::optional<std::string> OfferedName(std::string_view text, std::string_view keyword);

// What stands in a listed printer name for a character that CP932 cannot
// hold or does not give back as it was. The service allows no '?' in a
// queue name, so a name with one is never a queue's own.
inline constexpr char kNameStandIn = '?';

// The names the printers are listed under, for the service's queue names
// (UTF-8) in their order: a queue's own name in CP932 where it comes back
// from CP932 exactly; otherwise that name with each character CP932 cannot
// give back replaced by kNameStandIn, and, when that form is already taken,
// followed by "(2)", "(3)" ... Every listed name is distinct.
std::vector<std::string> ListedPrinterNames(const std::vector<std::string>& queueNames);

// The same, or nothing once `timeLeft` says the time is up: the names come
// from the service, and naming them is part of the wait on it.
std::optional<std::vector<std::string>> ListedPrinterNames(
    const std::vector<std::string>& queueNames, const std::function<bool()>& timeLeft);

}  // namespace platform::cups
