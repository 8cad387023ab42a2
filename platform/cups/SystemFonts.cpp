/*
 * Lists the installed fonts through fontconfig and reduces the files to one name and kind for each
 * family. SystemFaces drives the work: FamilyName picks a name from each pattern, HeldInCp932
 * converts it or rules it out, FaceKind classifies the file, and Rank decides between files that
 * share a name. The results gather in a map, which merges duplicates and gives the sorted order.
 * The fontconfig objects are held by unique_ptrs, and strings read from a pattern stay
 * fontconfig's, so they are used only while the font set lives.
 */
#include "platform/cups/SystemFonts.h"

#include <fontconfig/fontconfig.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "platform/cups/PrinterCodes.h"

namespace platform::cups {
namespace {

struct PatternFree {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct ObjectSetFree {
    void operator()(FcObjectSet* s) const { FcObjectSetDestroy(s); }
};
struct FontSetFree {
    void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};

// Lower is better when a family has files of several kinds.
int Rank(FontKind kind) {
    switch (kind) {
        case FontKind::TrueType:
            return 0;
        case FontKind::Vector:
            return 1;
        default:
            return 2;
    }
}

// The family's Japanese name when it has one, else its first; nullptr for
// a font without a family.
const char* FamilyName(FcPattern* font) {
    FcChar8* first = nullptr;
    if (FcPatternGetString(font, FC_FAMILY, 0, &first) != FcResultMatch) {
        return nullptr;
    }
    FcChar8* name = nullptr;
    FcChar8* lang = nullptr;
    // Names and their languages are parallel lists, so index i must be the same in both calls.
    // With languages "en", "ja" the second name is returned; "ja-JP" also matches, a longer code
    // such as "jav" does not.
    for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        if (FcPatternGetString(font, FC_FAMILYLANG, i, &lang) == FcResultMatch &&
            (std::strcmp(reinterpret_cast<const char*>(lang), "ja") == 0 ||
             std::strncmp(reinterpret_cast<const char*>(lang), "ja-", 3) == 0)) {
            return reinterpret_cast<const char*>(name);
        }
    }
    return reinterpret_cast<const char*>(first);
}

bool BoolOf(FcPattern* font, const char* object) {
    FcBool value = FcFalse;
    // A property the pattern lacks counts as false.
    return FcPatternGetBool(font, object, 0, &value) == FcResultMatch && value;
}

}  // namespace

FontKind FaceKind(std::string_view fontFormat, bool outline, bool scalable) {
    // The outline flag is needed besides the format: a "TrueType" file holding only bitmaps ends
    // up Raster, or Vector if marked scalable.
    if (outline && (fontFormat == "TrueType" || fontFormat == "CFF")) {
        return FontKind::TrueType;
    }
    return outline || scalable ? FontKind::Vector : FontKind::Raster;
}

std::vector<PrinterFont> SystemFaces() {
    std::unique_ptr<FcPattern, PatternFree> pattern(FcPatternCreate());
    // The listed patterns carry only these properties, so one read below must be named here;
    // nullptr ends the argument list.
    std::unique_ptr<FcObjectSet, ObjectSetFree> objects(FcObjectSetBuild(
        FC_FAMILY, FC_FAMILYLANG, FC_FONTFORMAT, FC_OUTLINE, FC_SCALABLE, nullptr));
    if (!pattern || !objects) {
        return {};
    }
    // The empty pattern matches every font, and the null configuration means fontconfig's current
    // one.
    std::unique_ptr<FcFontSet, FontSetFree> fonts(
        FcFontList(nullptr, pattern.get(), objects.get()));
    if (!fonts) {
        return {};
    }
    std::map<std::string, FontKind> faces;  // sorted by CP932 name
    for (int i = 0; i < fonts->nfont; ++i) {
        FcPattern* font = fonts->fonts[i];
        const char* family = FamilyName(font);
        if (!family) {
            continue;
        }
        std::optional<std::string> name = HeldInCp932(family);
        if (!name || name->empty()) {
            continue;
        }
        FcChar8* format = nullptr;
        std::string_view formatText;
        if (FcPatternGetString(font, FC_FONTFORMAT, 0, &format) == FcResultMatch) {
            formatText = reinterpret_cast<const char*>(format);
        }
        const FontKind kind =
            FaceKind(formatText, BoolOf(font, FC_OUTLINE), BoolOf(font, FC_SCALABLE));
        // emplace leaves an existing entry alone, so a better kind is written by hand: Raster (2)
        // followed by TrueType (0) becomes TrueType, and the reverse order changes nothing.
        auto [it, added] = faces.emplace(std::move(*name), kind);
        if (!added && Rank(kind) < Rank(it->second)) {
            it->second = kind;
        }
    }
    std::vector<PrinterFont> out;
    out.reserve(faces.size());
    for (auto& [name, kind] : faces) {
        out.push_back({name, kind});
    }
    return out;
}

}  // namespace platform::cups
