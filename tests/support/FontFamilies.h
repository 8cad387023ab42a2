// The names of an installed face. Fontconfig knows a face by a name in each
// language its font gives ("IPAMincho" and "IPA明朝"), and Qt reports the one
// of the locale's language, so a test that checks which face it got compares
// with all of them.
#pragma once

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <string>
#include <vector>

namespace kit_test {

// Every family name of the installed faces that go by `family` in some
// language; empty when none does.
inline std::vector<std::string> FamilyNamesOf(const char* family) {
    std::vector<std::string> names;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    if (FcFontSet* fonts = FcFontList(nullptr, pattern, objects)) {
        for (int f = 0; f < fonts->nfont; ++f) {
            FcChar8* name = nullptr;
            for (int i = 0;
                 FcPatternGetString(fonts->fonts[f], FC_FAMILY, i, &name) == FcResultMatch; ++i) {
                const std::string text(reinterpret_cast<const char*>(name));
                if (std::find(names.begin(), names.end(), text) == names.end()) {
                    names.push_back(text);
                }
            }
        }
        FcFontSetDestroy(fonts);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return names;
}

}  // namespace kit_test
