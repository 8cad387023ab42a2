// The printer description file parser on any text.
//
// Properties: every text it gives is whole code page 932, and keeps every
// ASCII character the file gave it, whatever stands around them; the
// listing at level 1 holds names without driver or port; printers it does
// not list answer no query; and writing what it understood back as a
// description and parsing that again answers every query the same (a round
// trip).
#include <algorithm>
#include <string>
#include <vector>

#include "platform/CodePage.h"
#include "platform/PrinterSystem.h"
#include "tests/fuzz/FuzzSupport.h"

// Field by field, found by the comparisons of the standard library.
namespace platform {

// These operators live in the types' own namespace because comparisons of vectors and optionals
// find them there by argument-dependent lookup. The round trip sees only the fields named here: a
// field added to one of these structs goes unchecked until its operator compares it.
bool operator==(const PrinterEntry& a, const PrinterEntry& b) {
    return a.name == b.name && a.driver == b.driver && a.port == b.port && a.comment == b.comment;
}
bool operator==(const PrinterFont& a, const PrinterFont& b) {
    return a.face == b.face && a.kind == b.kind;
}
bool operator==(const PaperInfo& a, const PaperInfo& b) {
    return a.name == b.name && a.code == b.code;
}
bool operator==(const PaperExtent& a, const PaperExtent& b) {
    return a.width == b.width && a.length == b.length;
}
bool operator==(const PrinterCapabilities& a, const PrinterCapabilities& b) {
    return a.papers == b.papers && a.sources == b.sources && a.maxCopies == b.maxCopies &&
           a.minExtent == b.minExtent && a.maxExtent == b.maxExtent;
}
bool operator==(const PrinterSettings& a, const PrinterSettings& b) {
    return a.paperSize == b.paperSize && a.orientation == b.orientation && a.copies == b.copies &&
           a.defaultSource == b.defaultSource && a.paperLength == b.paperLength &&
           a.paperWidth == b.paperWidth;
}
// The vector comparison makes the order and number of printers count, and the error code must
// match as well as the failure itself.
bool operator==(const PrinterListing& a, const PrinterListing& b) {
    return a.ok == b.ok && a.error == b.error && a.printers == b.printers;
}

}  // namespace platform

namespace {

using platform::FontKind;
using platform::ListedPrinterSystem;

// Whole code page 932: it converts without a replacement character.
bool WholeCp932(const std::string& text) {
    // These three bytes are U+FFFD, the replacement character, in UTF-8.
    return platform::Cp932ToUtf8(text).find("\xEF\xBF\xBD") == std::string::npos;
}

// The words a "font" line uses for its kind. The switch has no default, so a compiler that warns
// about unhandled enumerators can point out a new kind.
const char* KindName(FontKind kind) {
    switch (kind) {
        case FontKind::Vector:
            return "vector";
        case FontKind::TrueType:
            return "truetype";
        case FontKind::Device:
            return "device";
        case FontKind::Raster:
            return "raster";
    }
    return "?";
}

// A description of `system`, through its queries only. A name listed twice
// shares one description, written after its first printer line.
std::string Describe(ListedPrinterSystem& system) {
    // The system holds its texts in code page 932 while the description is UTF-8, so each text is
    // converted on its way out.
    auto utf8 = [](const std::string& cp932) { return platform::Cp932ToUtf8(cp932); };
    std::string out;
    auto line = [&](const std::string& key, const std::string& value) {
        out += key + "=" + value + "\n";
    };
    if (auto d = system.DefaultPrinter()) {
        line("default", utf8(*d));
    }
    // Zero means that the level's listing succeeds, so a line is written only for a real error
    // code.
    if (system.level1Error != 0) {
        line("level1-error", std::to_string(system.level1Error));
    }
    if (system.level2Error != 0) {
        line("level2-error", std::to_string(system.level2Error));
    }
    std::vector<std::string> described;
    for (const platform::PrinterEntry& p : system.printers) {
        line("printer", utf8(p.name));
        line("driver", utf8(p.driver));
        line("port", utf8(p.port));
        line("comment", utf8(p.comment));
        // The entry lines above are written for each printer, since the listings are compared
        // whole. The queries go by name, so writing the rest again would add the same fonts and
        // papers to the shared description a second time.
        if (std::find(described.begin(), described.end(), p.name) != described.end()) {
            continue;
        }
        described.push_back(p.name);
        const auto fonts = system.Fonts(p.name);
        // A failed query gets an error line and an empty list gets no line at all, which keeps the
        // two apart when the text is parsed again.
        if (!fonts) {
            line("fonts-error", "1");
        } else {
            for (const auto& f : *fonts) {
                line("font", utf8(f.face) + "," + KindName(f.kind));
            }
        }
        const auto caps = system.Capabilities(p.name);
        // Each listed printer must have capabilities, even when parts of them are absent; the code
        // below dereferences the result.
        FUZZ_CHECK(caps.has_value());
        // Both lists take the same form. Code 9 with the name A4 gives "paper=9,A4", and an absent
        // list gives "papers-error=1" or "sources-error=1".
        for (const auto& [list, key] :
             {std::pair{&caps->papers, "paper"}, std::pair{&caps->sources, "source"}}) {
            if (!*list) {
                line(std::string(key) + "s-error", "1");
                continue;
            }
            for (const auto& info : **list) {
                line(key, std::to_string(info.code) + "," + utf8(info.name));
            }
        }
        if (caps->maxCopies) {
            line("copies", std::to_string(*caps->maxCopies));
        } else {
            line("copies-error", "1");
        }
        // An absent extent has no error line: leaving the line out is what says so. A width of 100
        // and a length of 200 give "min-extent=100x200".
        if (caps->minExtent) {
            line("min-extent", std::to_string(caps->minExtent->width) + "x" +
                                   std::to_string(caps->minExtent->length));
        }
        if (caps->maxExtent) {
            line("max-extent", std::to_string(caps->maxExtent->width) + "x" +
                                   std::to_string(caps->maxExtent->length));
        }
        if (const auto s = system.CurrentSettings(p.name)) {
            line("current",
                 std::to_string(s->paperSize) + "," + std::to_string(s->orientation) + "," +
                     std::to_string(s->copies) + "," + std::to_string(s->defaultSource) + "," +
                     std::to_string(s->paperLength) + "," + std::to_string(s->paperWidth));
        } else {
            line("current-error", "1");
        }
    }
    return out;
}

std::string_view TrimBlanks(std::string_view s) {
    const std::size_t b = s.find_first_not_of(" \t\r\n");
    // An all-blank text has no first character to start from, and substr would throw on npos.
    if (b == std::string_view::npos) {
        return {};
    }
    // For "  a b " the first kept index is 2 and the last is 4, so the length is 4 - 2 + 1 = 3 and
    // "a b" remains.
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

// The values of the file's "printer" lines, in file order, as they stand.
std::vector<std::string_view> PrinterLines(std::string_view text) {
    // The values are views into the caller's text, which must outlive them.
    std::vector<std::string_view> values;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = TrimBlanks(text.substr(0, end));
        // A last line without a newline leaves the text empty here, which ends the loop.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        const std::size_t eq = line.find('=');
        // The line is already trimmed, so an indented "#" line is skipped too. Only the first "="
        // splits: " printer = A=B " gives "A=B".
        if (!line.empty() && line.front() != '#' && eq != std::string_view::npos &&
            TrimBlanks(line.substr(0, eq)) == "printer") {
            values.push_back(TrimBlanks(line.substr(eq + 1)));
        }
    }
    return values;
}

// True when the ASCII bytes of `utf8` stand in `cp932` in the same order
// (ASCII is the same byte in both).
bool KeepsAscii(std::string_view utf8, std::string_view cp932) {
    std::size_t at = 0;
    for (char c : utf8) {
        if (static_cast<unsigned char>(c) < 0x80) {
            // Taking the earliest match leaves the most text for the characters still to come, so
            // no other choice could succeed where this one fails.
            at = cp932.find(c, at);
            if (at == std::string_view::npos) {
                return false;
            }
            // Stepping past the match makes a repeated character need its own place: "aa" is not
            // found in a single "a".
            ++at;
        }
    }
    return true;
}

// A name that no printer of `system` has.
std::string UnlistedName(const ListedPrinterSystem& system) {
    std::string name = "unlisted";
    // A longer name may equal a printer already passed, so each change calls for another full
    // pass. With "unlisted!" listed before "unlisted", the first pass gives "unlisted!", the
    // second "unlisted!!", and the third finds it free.
    for (bool taken = true; taken;) {
        taken = false;
        for (const auto& p : system.printers) {
            if (p.name == name) {
                name += "!";
                taken = true;
            }
        }
    }
    return name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ListedPrinterSystem system = platform::ParsePrinterDescription(text);

    const std::vector<std::string_view> printerLines = PrinterLines(text);
    // The counts must agree before the loop below uses one index for both lists.
    FUZZ_CHECK(system.printers.size() == printerLines.size());
    for (std::size_t i = 0; i < printerLines.size(); ++i) {
        FUZZ_CHECK(KeepsAscii(printerLines[i], system.printers[i].name));
    }
    if (auto d = system.DefaultPrinter()) {
        FUZZ_CHECK(WholeCp932(*d));
    }
    const platform::PrinterListing level1 = system.LocalPrinters(1);
    FUZZ_CHECK(level1.ok == (system.level1Error == 0));
    if (level1.ok) {
        FUZZ_CHECK(level1.printers.size() == system.printers.size());
        for (const auto& p : level1.printers) {
            FUZZ_CHECK(p.driver.empty() && p.port.empty());
        }
    }
    // Levels 1 and 2 are the ones the description can set; another level must fail whatever the
    // text says.
    FUZZ_CHECK(!system.LocalPrinters(3).ok);
    for (const auto& p : system.printers) {
        FUZZ_CHECK(WholeCp932(p.name) && WholeCp932(p.driver) && WholeCp932(p.port) &&
                   WholeCp932(p.comment));
        if (const auto fonts = system.Fonts(p.name)) {
            for (const auto& f : *fonts) {
                FUZZ_CHECK(WholeCp932(f.face));
            }
        }
        const auto caps = system.Capabilities(p.name);
        FUZZ_CHECK(caps.has_value());
        for (const auto* list : {&caps->papers, &caps->sources}) {
            if (*list) {
                for (const auto& info : **list) {
                    FUZZ_CHECK(WholeCp932(info.name));
                }
            }
        }
    }
    const std::string unlisted = UnlistedName(system);
    FUZZ_CHECK(!system.Fonts(unlisted) && !system.Capabilities(unlisted) &&
               !system.CurrentSettings(unlisted));

    // The round trip.
    ListedPrinterSystem again = platform::ParsePrinterDescription(Describe(system));
    // A mismatch from here on can come from Describe as well as from the parser: anything new that
    // the queries report must also be written there.
    FUZZ_CHECK(again.DefaultPrinter() == system.DefaultPrinter());
    for (int level : {1, 2}) {
        FUZZ_CHECK(again.LocalPrinters(level) == system.LocalPrinters(level));
    }
    // The names come from the first parse, so a name altered on the way through UTF-8 would also
    // show up here as a failed query.
    for (const auto& p : system.printers) {
        FUZZ_CHECK(again.Fonts(p.name) == system.Fonts(p.name));
        FUZZ_CHECK(again.Capabilities(p.name) == system.Capabilities(p.name));
        FUZZ_CHECK(again.CurrentSettings(p.name) == system.CurrentSettings(p.name));
    }
    return 0;
}
