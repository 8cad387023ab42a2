// PPD texts of a given shape for the tests and benchmarks of what the kit
// makes of a print service's answers: many page sizes, fonts, choices,
// options, groups or attributes; and queue names that collide.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace kit_test {

// The first lines of every text.
inline const char kHead[] =
    "*PPD-Adobe: \"4.3\"\n"
    "*LanguageEncoding: ISOLatin1\n"
    "*NickName: \"Acme Many\"\n";

// `line(i)` for each i below `count`.
inline std::string Lines(int count, const std::function<std::string(int)>& line) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        out += line(i);
    }
    return out;
}

// A size no classic paper has: narrower than 212 mm, longer than 352 mm,
// no two alike for the first 60,000.
inline std::string SizeOf(int i) {
    return std::to_string(100 + i % 500) + " " + std::to_string(1000 + i / 500);
}

// `count` page sizes: the PageSize choices and their dimensions.
inline std::string PageSizes(int count) {
    return "*OpenUI *PageSize: PickOne\n*DefaultPageSize: S0\n" +
           Lines(count,
                 [](int i) {
                     return "*PageSize S" + std::to_string(i) + "/Size " + std::to_string(i) +
                            ": \"<</PageSize[" + SizeOf(i) + "]>>setpagedevice\"\n";
                 }) +
           "*CloseUI: *PageSize\n" + Lines(count, [](int i) {
               return "*PaperDimension S" + std::to_string(i) + ": \"" + SizeOf(i) + "\"\n";
           });
}

// `count` device fonts, each named once.
inline std::string Fonts(int count) {
    return Lines(count, [](int i) {
        return "*Font Face" + std::to_string(i) + ": Standard \"(001.000)\" Standard ROM\n";
    });
}

// An option of `choices` choices.
inline std::string Option(const std::string& keyword, int choices) {
    return "*OpenUI *" + keyword + ": PickOne\n" +
           Lines(choices,
                 [&](int i) { return "*" + keyword + " C" + std::to_string(i) + ": \"\"\n"; }) +
           "*CloseUI: *" + keyword + "\n";
}

// `count` empty groups.
inline std::string Groups(int count) {
    return Lines(count, [](int i) {
        const std::string name = "G" + std::to_string(i);
        return "*OpenGroup: " + name + "\n*CloseGroup: " + name + "\n";
    });
}

// `count` attributes of keywords of their own.
inline std::string Attributes(int count) {
    return Lines(count, [](int i) { return "*acmeSetting" + std::to_string(i) + ": \"1\"\n"; });
}

// `count` queue names of `prefix` and two Hangul syllables, which code page
// 932 lacks: every one is listed as prefix "??", then "??(2)", "??(3)" ...
inline std::vector<std::string> CollidingQueueNames(int count, const std::string& prefix = {}) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        std::string name = prefix;
        for (const int syllable : {0xAC00 + i / 200, 0xAC00 + i % 200}) {
            name += static_cast<char>(0xE0 | (syllable >> 12));
            name += static_cast<char>(0x80 | ((syllable >> 6) & 0x3F));
            name += static_cast<char>(0x80 | (syllable & 0x3F));
        }
        names.push_back(name);
    }
    return names;
}

}  // namespace kit_test
