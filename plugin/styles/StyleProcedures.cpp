/*
 * Carries a style from its INI section into the page states, the shared page flags and the
 * plug-in's parameter block. PrepareStyle comes first: it gives the pages their defaults, loads
 * them from the freshly fetched block, reads the style over them and stores the selected ones
 * back. ApplyStyleLetters and ApplyStylePages then alter the flags it left behind and may open the
 * dialog. The path, the name and the flags outlive each call, so every step sees what the last one
 * wrote.
 */
#include "plugin/styles/StyleProcedures.h"

#include <unistd.h>

#include <cstring>
#include <string_view>

#include "platform/CodePage.h"
#include "platform/Profile.h"
#include "plugin/ErrorReporter.h"
#include "plugin/PluginState.h"
#include "plugin/pages/ParameterDialog.h"
#include "plugin/styles/StyleKeys.h"

namespace lanvex {
namespace {

constexpr int kErrorBadParameter = 0;
constexpr int kErrorNotLoaded = 11;
constexpr int kErrorNoFile = 16;
constexpr int kErrorNoStyle = 17;
constexpr int kErrorSystem = 18;
constexpr int kErrorMemory = 19;
constexpr int kErrorNoPage = 20;

// The top-level keys, read in this order; an empty value stays empty.
constexpr StyleKeyEntry kStyleTopKeys[] = {
    {"PrintType", "KVWIN32", "印刷形式", 8},
    {"Device", "N", "用紙レイアウト", 2},
    {"Kvrw", "N", "Kvrw", 2},
    {"DirectFlat", "N", "プレビュー", 2},
};

// The kinds with a page, in the order pages are defaulted, loaded and
// stored.
constexpr PageKind kPageOrder[] = {kWinPage, kDosPage, kPaperPage, kPreviewPage};

// Folds only a to z, so 'w' (119) becomes 'W' (87) and the locale plays no part.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    auto fold = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; };
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (fold(a[i]) != fold(b[i])) {
            return false;
        }
    }
    return true;
}

// The pointer is dereferenced unchecked, so the kind must have a page; kKvrwFlag indexes the flags
// but is never passed here.
const PageOperations& Page(PageKind kind) {
    return *AllPages().PageOf(kind);
}

// The style section is there and holds at least one key.
bool StyleSectionExists(const std::string& path, const std::string& section) {
    // A missing section and one without keys look the same here, and PrepareStyle reports both as
    // kErrorNoStyle.
    return !platform::Profile(path).KeyNames(section).empty();
}

// Runs the dialog and turns its result into the procedure's: true to go on.
bool RunDialog(const char* modeText) {
    const int result = RunParameterDialog(PluginBlock(), StyleName());
    if (result == kPageSystemFailure) {
        ReportError(kErrorSystem, modeText);
        return false;
    }
    if (result == kPageNoMemory) {
        ReportError(kErrorMemory, modeText);
        return false;
    }
    // Any other negative result stops the call without a report from here.
    return result >= 0;
}

// Null and empty text both give '\0', which the letter switches take as "not given".
char FirstOf(const char* text) {
    return text ? text[0] : '\0';
}

}  // namespace

std::string& StylePath() {
    static std::string path;
    return path;
}

std::string& StyleName() {
    static std::string name;
    return name;
}

void ReadStyleSection(PageFlagArray& flags, const std::string& path, const std::string& section) {
    flags.fill(0);
    if (path.empty() || section.empty()) {
        return;
    }
    // The texts come back in row order, so the indexes below must follow kStyleTopKeys. A missing
    // PrintType gives KVWIN32, while one written empty matches no type and selects neither page.
    const std::vector<std::string> top = ReadProfileTexts(path, section, kStyleTopKeys);
    const std::string& type = top[0];
    if (EqualsIgnoringCase(type, "KVWIN32") || EqualsIgnoringCase(type, "W")) {
        flags[kWinPage] = 1;
    } else if (EqualsIgnoringCase(type, "KVDRV32") || EqualsIgnoringCase(type, "D")) {
        flags[kDosPage] = 1;
    }
    // Only a capital "Y" selects; "y", "N" and an empty value all leave 0.
    flags[kPaperPage] = StyleUpperY(top[1]) ? 1 : 0;
    flags[kKvrwFlag] = StyleUpperY(top[2]) ? 1 : 0;
    flags[kPreviewPage] = StyleUpperY(top[3]) ? 1 : 0;

    if (flags[kWinPage]) {
        Page(kWinPage).readStyleKeys(path, section);
    } else if (flags[kDosPage]) {
        Page(kDosPage).readStyleKeys(path, section);
    }
    if (flags[kPaperPage]) {
        Page(kPaperPage).readStyleKeys(path, section);
    }
    if (flags[kPreviewPage]) {
        Page(kPreviewPage).readStyleKeys(path, section);
    }
}

bool PrepareStyle(const char* path, const char* style, const std::function<bool()>& refetch,
                  const char* modeText) {
    path = path ? path : "";
    style = style ? style : "";
    // A longer path or name is refused whole: cut, it could name another
    // file or another style.
    if (std::strlen(path) > kStyleTextMax) {
        ReportError(kErrorNoFile, modeText);
        return false;
    }
    if (std::strlen(style) > kStyleTextMax) {
        ReportError(kErrorNoStyle, modeText);
        return false;
    }
    // Kept before the file is checked, so a failed lookup still leaves the new path and name in
    // place, whereas a refusal for length keeps the former ones.
    StylePath() = path;
    StyleName() = style;
    // An empty path skips both checks; ReadStyleSection then clears the flags, so no page is
    // stored and the call still succeeds.
    if (!StylePath().empty()) {
        // Like the desktop's access check for reading: the path exists.
        if (::access(StylePath().c_str(), F_OK) != 0) {
            ReportError(kErrorNoFile, modeText);
            return false;
        }
        if (!StyleSectionExists(StylePath(), StyleName())) {
            ReportError(kErrorNoStyle, modeText);
            return false;
        }
    }
    PageFlagArray& flags = PageFlags();
    // Cleared ahead of the refetch, so that a failure there leaves no page selected from an
    // earlier call.
    flags.fill(0);
    for (PageKind kind : kPageOrder) {
        Page(kind).applyDefaults();
    }
    if (!refetch()) {
        ReportError(kErrorNotLoaded, modeText);
        return false;
    }
    PrintParameterBlock& block = PluginBlock();
    for (PageKind kind : kPageOrder) {
        // The paper page takes the default printer for an empty name.
        std::string printer;
        Page(kind).load(printer, block);
    }
    // Has to follow the loads, since the style's values go over those taken from the block.
    ReadStyleSection(flags, StylePath(), StyleName());
    for (PageKind kind : kPageOrder) {
        // A page the style did not select leaves the block as it was fetched.
        if (flags[kind]) {
            Page(kind).store(block);
        }
    }
    return true;
}

// Only the first character of each text counts. The letters are taken in the order type, paper,
// dialog, and a bad one returns at once with the flag changes of those before it kept.
bool ApplyStyleLetters(const char* type, const char* paper, const char* dialog,
                       const char* modeText) {
    PageFlagArray& flags = PageFlags();
    switch (FirstOf(type)) {
        case 'W':
        case 'w':
            flags[kWinPage] = 1;
            break;
        case 'D':
        case 'd':
            flags[kDosPage] = 1;
            flags[kPaperPage] = 0;
            flags[kPreviewPage] = 0;
            break;
        case 'G':
        case 'g':
            flags[kPaperPage] = 1;
            flags[kWinPage] = 0;
            flags[kDosPage] = 0;
            break;
        case '\0':
            break;
        default:
            ReportError(kErrorBadParameter, modeText);
            return false;
    }
    switch (FirstOf(paper)) {
        case 'Y':
        case 'y':
            // With type "D" and paper "Y" the paper page stays off.
            if (!flags[kDosPage]) {
                flags[kPaperPage] = 1;
            }
            break;
        case 'N':
        case 'n':
            // The paper page is dropped only when another page remains: type "G" with paper "N"
            // keeps it.
            if (flags[kWinPage] || flags[kDosPage]) {
                flags[kPaperPage] = 0;
            }
            break;
        case '\0':
            break;
        default:
            ReportError(kErrorBadParameter, modeText);
            return false;
    }
    switch (FirstOf(dialog)) {
        case 'Y':
        case 'y':
            // The preview page alone does not make a dialog.
            if (!flags[kPaperPage] && !flags[kWinPage] && !flags[kDosPage]) {
                ReportError(kErrorNoPage, modeText);
                return false;
            }
            return RunDialog(modeText);
        case 'N':
        case 'n':
        case '\0':
            return true;
        default:
            ReportError(kErrorBadParameter, modeText);
            return false;
    }
}

// The paper flag is not cleared, so a style that selected the paper page keeps it even when
// `pages` has no P.
bool ApplyStylePages(const char* pages, const char* modeText) {
    PageFlagArray& flags = PageFlags();
    flags[kWinPage] = 0;
    flags[kDosPage] = 0;
    flags[kPreviewPage] = 0;
    bool dialog = false;
    // Character by character: the second byte of a double-byte character
    // (ゥ, ケ, コ, ジ end in D, P, R, W) is no letter of its own.
    for (const char* c = pages ? pages : ""; *c; ++c) {
        if (platform::IsCp932LeadByte(static_cast<unsigned char>(*c))) {
            // A lead byte with nothing after it ends the scan; skipping two bytes would step over
            // the terminator.
            if (c[1] == '\0') {
                break;
            }
            ++c;
            continue;
        }
        PageKind kind;
        switch (*c) {
            case 'D':
                kind = kDosPage;
                break;
            case 'P':
                kind = kPaperPage;
                break;
            case 'R':
                kind = kPreviewPage;
                break;
            case 'W':
                kind = kWinPage;
                break;
            default:
                // Continues the for loop, so other characters, lower-case letters included, are
                // ignored without an error and `kind` is never used unset.
                continue;
        }
        flags[kind] = 1;
        dialog = true;
    }
    // The dialog runs once however many letters were found; with none, or a null text, the call
    // succeeds without it.
    return !dialog || RunDialog(modeText);
}

}  // namespace lanvex
