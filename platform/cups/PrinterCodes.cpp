#include "platform/cups/PrinterCodes.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <utility>

#include "platform/CodePage.h"

namespace platform::cups {
namespace {

// The classic paper numbers by size. Left out as sizes an earlier number
// already has: 2 letter small, 10 A4 small, 17 11x17, 18 note, 55 A4, 61
// A5, 62 B5 and 67/68 A3 (extra) transverse, 95 PRC 32K big, 100/104/105
// PRC envelopes 5, 9, 10 (DL, C4, C3), 111 PRC envelope 3 rotated (B6
// envelope); 33 (B4 envelope) gives way to 42, the ISO B4 paper of its size.
// 41 (German legal fanfold) is 14 (folio); ISO B5 has no number but that of
// its envelope, 34.
constexpr ClassicPaper kClassicPapers[] = {
    {1, 2159, 2794},    // Letter
    {3, 2794, 4318},    // Tabloid
    {4, 4318, 2794},    // Ledger
    {5, 2159, 3556},    // Legal
    {6, 1397, 2159},    // Statement
    {7, 1842, 2667},    // Executive
    {8, 2970, 4200},    // A3
    {9, 2100, 2970},    // A4
    {11, 1480, 2100},   // A5
    {12, 2570, 3640},   // B4 JIS
    {13, 1820, 2570},   // B5 JIS
    {14, 2159, 3302},   // Folio
    {15, 2150, 2750},   // Quarto
    {16, 2540, 3556},   // 10x14
    {19, 984, 2254},    // Env 9
    {20, 1048, 2413},   // Env 10
    {21, 1143, 2635},   // Env 11
    {22, 1207, 2794},   // Env 12
    {23, 1270, 2921},   // Env 14
    {24, 4318, 5588},   // C sheet
    {25, 5588, 8636},   // D sheet
    {26, 8636, 11176},  // E sheet
    {27, 1100, 2200},   // Env DL
    {28, 1620, 2290},   // Env C5
    {29, 3240, 4580},   // Env C3
    {30, 2290, 3240},   // Env C4
    {31, 1140, 1620},   // Env C6
    {32, 1140, 2290},   // Env C65
    {34, 1760, 2500},   // Env B5
    {35, 1760, 1250},   // Env B6
    {36, 1100, 2300},   // Env Italy
    {37, 984, 1905},    // Env Monarch
    {38, 921, 1651},    // Env Personal
    {39, 3778, 2794},   // Fanfold US
    {40, 2159, 3048},   // Fanfold German
    {42, 2500, 3530},   // B4 ISO
    {43, 1000, 1480},   // Postcard
    {44, 2286, 2794},   // 9x11
    {45, 2540, 2794},   // 10x11
    {46, 3810, 2794},   // 15x11
    {47, 2200, 2200},   // Env Invite
    {50, 2413, 3048},   // Letter Extra
    {51, 2413, 3810},   // Legal Extra
    {52, 2969, 4572},   // Tabloid Extra
    {53, 2355, 3223},   // A4 Extra
    {54, 2102, 2794},   // Letter Transverse
    {56, 2356, 3048},   // Letter Extra Transverse
    {57, 2270, 3560},   // A Plus
    {58, 3050, 4870},   // B Plus
    {59, 2159, 3223},   // Letter Plus
    {60, 2100, 3300},   // A4 Plus
    {63, 3220, 4450},   // A3 Extra
    {64, 1740, 2350},   // A5 Extra
    {65, 2010, 2760},   // B5 ISO Extra
    {66, 4200, 5940},   // A2
    {69, 2000, 1480},   // Double Postcard
    {70, 1050, 1480},   // A6
    {71, 2400, 3320},   // Kaku2
    {72, 2160, 2770},   // Kaku3
    {73, 1200, 2350},   // Chou3
    {74, 900, 2050},    // Chou4
    {75, 2794, 2159},   // Letter Rotated
    {76, 4200, 2970},   // A3 Rotated
    {77, 2970, 2100},   // A4 Rotated
    {78, 2100, 1480},   // A5 Rotated
    {79, 3640, 2570},   // B4 JIS Rotated
    {80, 2570, 1820},   // B5 JIS Rotated
    {81, 1480, 1000},   // Postcard Rotated
    {82, 1480, 2000},   // Double Postcard Rotated
    {83, 1480, 1050},   // A6 Rotated
    {84, 3320, 2400},   // Kaku2 Rotated
    {85, 2770, 2160},   // Kaku3 Rotated
    {86, 2350, 1200},   // Chou3 Rotated
    {87, 2050, 900},    // Chou4 Rotated
    {88, 1280, 1820},   // B6 JIS
    {89, 1820, 1280},   // B6 JIS Rotated
    {90, 3048, 2794},   // 12x11
    {91, 1050, 2350},   // You4
    {92, 2350, 1050},   // You4 Rotated
    {93, 1460, 2150},   // PRC 16K
    {94, 970, 1510},    // PRC 32K
    {96, 1020, 1650},   // PRC Env 1
    {97, 1020, 1760},   // PRC Env 2
    {98, 1250, 1760},   // PRC Env 3
    {99, 1100, 2080},   // PRC Env 4
    {101, 1200, 2300},  // PRC Env 6
    {102, 1600, 2300},  // PRC Env 7
    {103, 1200, 3090},  // PRC Env 8
    {106, 2150, 1460},  // PRC 16K Rotated
    {107, 1510, 970},   // PRC 32K Rotated
    {109, 1650, 1020},  // PRC Env 1 Rotated
    {110, 1760, 1020},  // PRC Env 2 Rotated
    {112, 2080, 1100},  // PRC Env 4 Rotated
    {113, 2200, 1100},  // PRC Env 5 Rotated
    {114, 2300, 1200},  // PRC Env 6 Rotated
    {115, 2300, 1600},  // PRC Env 7 Rotated
    {116, 3090, 1200},  // PRC Env 8 Rotated
    {117, 3240, 2290},  // PRC Env 9 Rotated
    {118, 4580, 3240},  // PRC Env 10 Rotated
};

const ClassicPaper* FindClassicPaper(double widthPoints, double lengthPoints) {
    const int width = TenthsOfMillimetre(widthPoints);
    const int length = TenthsOfMillimetre(lengthPoints);
    for (const ClassicPaper& p : kClassicPapers) {
        if (std::abs(p.width - width) <= kPaperSizeTolerance &&
            std::abs(p.length - length) <= kPaperSizeTolerance) {
            return &p;
        }
    }
    return nullptr;
}

// Slot keywords that plainly name a classic source, after Normalized().
constexpr std::pair<std::string_view, int16_t> kSourceCodes[] = {
    {"upper", 1},  {"tray1", 1},   {"lower", 2},          {"tray2", 2},
    {"middle", 3}, {"manual", 4},  {"envelope", 5},       {"envmanual", 6},
    {"auto", 7},   {"tractor", 8}, {"largecapacity", 11}, {"cassette", 14},
};

std::string Normalized(std::string_view keyword) {
    std::string out;
    for (char c : keyword) {
        if (c != '-' && c != '_' && c != ' ') {
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    return out;
}

// The length of the UTF-8 sequence a lead byte starts; 0 for a byte that
// starts none.
std::size_t SequenceLength(unsigned char lead) {
    return lead < 0x80                    ? 1
           : lead >= 0xC2 && lead <= 0xDF ? 2
           : lead >= 0xE0 && lead <= 0xEF ? 3
           : lead >= 0xF0 && lead <= 0xF4 ? 4
                                          : 0;
}

// The length of the character `utf8` starts at `i`: the length its lead
// byte says when every byte it needs is there, else 1 (a byte that starts
// no character).
std::size_t CharacterLength(std::string_view utf8, std::size_t i) {
    const std::size_t n = SequenceLength(static_cast<unsigned char>(utf8[i]));
    for (std::size_t k = 1; k < n; ++k) {
        if (i + k >= utf8.size() || (static_cast<unsigned char>(utf8[i + k]) & 0xC0) != 0x80) {
            return 1;
        }
    }
    return n == 0 ? 1 : n;
}

// Whether `c` (CharacterLength long) is a character UTF-8 allows: no byte
// that starts none, no overlong form, no surrogate, nothing past U+10FFFF.
// Only such characters go to the conversion, each of them then one
// character on the other side.
bool WellFormed(std::string_view c) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(c[k]); };
    switch (c.size()) {
        case 1:
            return b(0) < 0x80;
        case 2:
            return true;
        case 3:
            return (b(0) != 0xE0 || b(1) >= 0xA0) && (b(0) != 0xED || b(1) < 0xA0);
        case 4:
            return (b(0) != 0xF0 || b(1) >= 0x90) && (b(0) != 0xF4 || b(1) < 0x90);
        default:
            return false;
    }
}

// Calls `each` with every character of `utf8`, in order.
template <typename Each>
void ForEachCharacter(std::string_view utf8, Each each) {
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t n = CharacterLength(utf8, i);
        each(utf8.substr(i, n));
        i += n;
    }
}

// `utf8` split into its characters.
std::vector<std::string_view> Characters(std::string_view utf8) {
    std::vector<std::string_view> out;
    ForEachCharacter(utf8, [&](std::string_view c) { out.push_back(c); });
    return out;
}

// `cp932` split into its characters (a lead byte with the byte after it).
std::vector<std::string_view> Cp932Characters(std::string_view cp932) {
    std::vector<std::string_view> out;
    for (std::size_t i = 0; i < cp932.size();) {
        const std::size_t n =
            IsCp932LeadByte(static_cast<unsigned char>(cp932[i])) && i + 1 < cp932.size() ? 2 : 1;
        out.push_back(cp932.substr(i, n));
        i += n;
    }
    return out;
}

// How many characters go through the conversion at a time. Each
// conversion has a cost of its own (its descriptor made ready, its texts),
// and the library converts in steps, going back over what it has converted
// of a run for each character it cannot convert: so a run is long enough to
// spread that cost and short enough to keep the going back cheap.
constexpr std::size_t kConvertedAtATime = 32;

// Each of `characters` (UTF-8, each WellFormed) in CP932, and that form
// back in UTF-8: "?" and whatever comes back of it for a character CP932
// cannot hold.
void ConvertBothWays(const std::vector<std::string_view>& characters,
                     std::vector<std::string>& cp932, std::vector<std::string>& back) {
    cp932.reserve(characters.size());
    back.reserve(characters.size());
    for (std::size_t first = 0; first < characters.size(); first += kConvertedAtATime) {
        const std::size_t count = std::min(kConvertedAtATime, characters.size() - first);
        std::string run;
        for (std::size_t k = first; k < first + count; ++k) {
            run += characters[k];
        }
        const std::string there = Utf8ToCp932(run);
        const std::string again = Cp932ToUtf8(there);
        const std::vector<std::string_view> thereEach = Cp932Characters(there);
        const std::vector<std::string_view> againEach = Characters(again);
        // Each character fed comes out as one; should the conversion ever
        // pair them otherwise, each goes through on its own.
        const bool paired = thereEach.size() == count && againEach.size() == count;
        for (std::size_t k = 0; k < count; ++k) {
            if (paired) {
                cp932.emplace_back(thereEach[k]);
                back.emplace_back(againEach[k]);
            } else {
                cp932.push_back(Utf8ToCp932(characters[first + k]));
                back.push_back(Cp932ToUtf8(cp932.back()));
            }
        }
    }
}

// Each of `names` in CP932, each character that does not come back exactly
// (one CP932 cannot hold, or one it holds as a look-alike, such as a wave
// dash) and each byte that starts no character replaced by kNameStandIn;
// `exact` says for each whether nothing was. ASCII is the same byte in
// CP932 and is taken as it stands; the other characters of all names go
// through the conversion together: a listing may hold many thousands.
std::vector<std::string> Cp932Forms(const std::vector<std::string>& names,
                                    std::vector<bool>& exact) {
    auto ascii = [](std::string_view c) {
        return c.size() == 1 && static_cast<unsigned char>(c[0]) < 0x80 && c != "?";
    };
    auto converted = [&](std::string_view c) { return !ascii(c) && c != "?" && WellFormed(c); };
    std::vector<std::string_view> fed;
    for (const std::string& name : names) {
        ForEachCharacter(name, [&](std::string_view c) {
            if (converted(c)) {
                fed.push_back(c);
            }
        });
    }
    std::vector<std::string> cp932;
    std::vector<std::string> back;
    ConvertBothWays(fed, cp932, back);
    std::vector<std::string> out(names.size());
    exact.assign(names.size(), true);
    std::size_t k = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
        ForEachCharacter(names[i], [&](std::string_view c) {
            if (ascii(c)) {
                out[i] += c;
                return;
            }
            const bool fedOne = converted(c);
            if (fedOne && back[k] == c) {
                out[i] += cp932[k];
            } else {
                out[i] += kNameStandIn;
                exact[i] = false;
            }
            k += fedOne ? 1 : 0;
        });
    }
    return out;
}

}  // namespace

std::span<const ClassicPaper> ClassicPapers() {
    return kClassicPapers;
}

int16_t ClassicPaperCode(double widthPoints, double lengthPoints) {
    const ClassicPaper* p = FindClassicPaper(widthPoints, lengthPoints);
    return p ? p->code : 0;
}

PaperExtent ExtentOfPoints(double widthPoints, double lengthPoints) {
    if (const ClassicPaper* p = FindClassicPaper(widthPoints, lengthPoints)) {
        return {p->width, p->length};
    }
    return {TenthsOfMillimetre(widthPoints), TenthsOfMillimetre(lengthPoints)};
}

int TenthsOfMillimetre(double points) {
    // Whatever a PPD declares, the result is a number an int holds.
    const double tenths = std::clamp(points * 254.0 / 72.0, double{INT_MIN}, double{INT_MAX});
    return static_cast<int>(std::lround(tenths));
}

int16_t ClassicSourceCode(std::string_view keyword) {
    const std::string key = Normalized(keyword);
    for (const auto& [name, code] : kSourceCodes) {
        if (key == name) {
            return code;
        }
    }
    return 0;
}

std::optional<int16_t> CodeNumbering::Next(int16_t classic) {
    // A classic number must lie below the other codes, or one code could
    // name two items.
    const int below = std::min(static_cast<int>(m_given.size()), m_first);
    if (classic > 0 && classic < below && !m_given[classic]) {
        m_given[classic] = true;
        return classic;
    }
    if (m_next > kLastCode) {
        return std::nullopt;
    }
    return static_cast<int16_t>(m_next++);
}

std::optional<std::string> HeldInCp932(std::string_view utf8) {
    // CP932 holds ASCII as it stands: keywords need no conversion.
    if (std::all_of(utf8.begin(), utf8.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        return std::string(utf8);
    }
    // Each character CP932 cannot hold comes out as one '?', and no
    // double-byte character has '?' as a byte: more of them means a loss.
    std::string cp932 = Utf8ToCp932(utf8);
    if (std::count(cp932.begin(), cp932.end(), '?') != std::count(utf8.begin(), utf8.end(), '?')) {
        return std::nullopt;
    }
    return cp932;
}

std::string_view WholeCharacters(std::string_view utf8) {
    // Back over at most three continuation bytes to the last lead byte; the
    // sequence it starts is whole when all its bytes are there.
    std::size_t start = utf8.size();
    for (int back = 0; back < 4 && start > 0; ++back) {
        --start;
        const auto b = static_cast<unsigned char>(utf8[start]);
        if ((b & 0xC0) != 0x80) {
            const std::size_t n = SequenceLength(b);
            return n != 0 && start + n > utf8.size() ? utf8.substr(0, start) : utf8;
        }
    }
    return utf8;
}

std::optional<std::string> OfferedName(std::string_view text, std::string_view keyword) {
    if (std::optional<std::string> name = HeldInCp932(WholeCharacters(text));
        name && !name->empty()) {
        return name;
    }
    return HeldInCp932(keyword);
}

std::vector<std::string> ListedPrinterNames(const std::vector<std::string>& queueNames) {
    return *ListedPrinterNames(queueNames, [] { return true; });
}

std::optional<std::vector<std::string>> ListedPrinterNames(
    const std::vector<std::string>& queueNames, const std::function<bool()>& timeLeft) {
    // The time is looked at between the steps and once every so many
    // names: often enough, and rarely against the work on a name.
    constexpr std::size_t kNamesBetweenLooks = 256;
    const auto lookNow = [&](std::size_t i) { return i % kNamesBetweenLooks == 0 && !timeLeft(); };
    std::vector<bool> exact;
    std::vector<std::string> listed = Cp932Forms(queueNames, exact);
    std::set<std::string> taken;
    for (std::size_t i = 0; i < queueNames.size(); ++i) {
        if (lookNow(i)) {
            return std::nullopt;
        }
        if (exact[i]) {
            taken.insert(listed[i]);
        }
    }
    // Per stand-in form, the number its next "(n)" is tried from: every
    // number below it is taken already, and names are only ever added, so
    // each name is passed over once at most and many queues with one form
    // cost no more than as many names.
    std::map<std::string, int> nextNumber;
    for (std::size_t i = 0; i < queueNames.size(); ++i) {
        if (lookNow(i)) {
            return std::nullopt;
        }
        if (exact[i] || taken.insert(listed[i]).second) {
            continue;
        }
        int& n = nextNumber.try_emplace(listed[i], 2).first->second;
        std::string name;
        do {
            name = listed[i] + "(" + std::to_string(n++) + ")";
        } while (!taken.insert(name).second);
        listed[i] = std::move(name);
    }
    return listed;
}

}  // namespace platform::cups
