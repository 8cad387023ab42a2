// Switch strings through KORMI_UPRM, with a fuzzed mode text and the
// parameter library's log switch on, so every report goes to the log file.
//
// Input: the mode text, then up to eight switch strings, each ended by a
// zero byte; the calls share the library's block, as a host's calls would.
// An input that starts with byte FF takes the next eight bytes as UnitScale
// and the three denominators (little-endian) of the library's block.
//
// The process works in a scratch folder of its own, and every name a switch
// can give stays inside it: the harness turns "." into "_" (no "..", no
// reach to the log file) and a "/" right after a quote into "_" (no
// absolute name). The plug-in itself takes such names as they stand.
//
// Properties: the block goes back only after a clean parse, unchanged but
// for the fields the switches own, each of those within what its switch
// allows, and with the mode it came with; a failed call reports exactly one
// error, a quiet one none, and each report is one bounded, dated log line,
// never a box; an information file that was asked for holds the report of
// the block.
#include <cmath>
#include <cstring>

#include "plugin/InfoFile.h"
#include "plugin/PluginState.h"
#include "plugin/SwitchString.h"
#include "tests/fuzz/PluginFuzzSupport.h"

namespace {

using kit_fuzz::g_library;

// The library's first block: every byte that no field sets holds a pattern,
// so that a write to it shows; the version passes, the log switch is on.
PrintParameterBlock FirstBlock() {
    PrintParameterBlock b;
    for (std::size_t i = 0; i < PrintParameterBlock::kSize; ++i) {
        b.data()[i] = static_cast<unsigned char>(0x5A ^ i);
    }
    b.SetText(ppb::AuxVersion, " 3.20(32)");
    b.Set(ppb::LogOut, 1);
    b.Set(ppb::UnitScale, 1440);
    b.Set(ppb::CharHeightDen, 120);
    b.Set(ppb::CharPitchDen, 120);
    b.Set(ppb::FormHeightDen, 120);
    return b;
}

// `block` with the bytes the switches may change set to zero.
PrintParameterBlock WithoutSwitchFields(PrintParameterBlock block) {
    auto clear = [&](std::size_t offset, std::size_t size) {
        std::memset(block.data() + offset, 0, size);
    };
    for (const auto& f : {ppb::CharType, ppb::CharPitchNum, ppb::FormHeightNum, ppb::CharHeightNum,
                          ppb::CharWidthNum}) {
        clear(f.offset, f.size);
    }
    for (const auto& f :
         {ppb::CharSize, ppb::EscapeChar, ppb::FsChar, ppb::OutCodeCount, ppb::UserFlagBit0Set}) {
        clear(f.offset, f.size);
    }
    clear(ppb::EscCommand.offset, ppb::EscCommand.size);
    clear(ppb::UserFlagLow.offset, ppb::UserFlagLow.size);
    clear(ppb::UserFlagHigh.offset, ppb::UserFlagHigh.size);
    clear(ppb::OutCode.offset, ppb::OutCode.Size());
    return block;
}

// See the head of the file.
std::string Confined(std::string switches) {
    for (std::size_t i = 0; i < switches.size(); ++i) {
        if (switches[i] == '.' || (switches[i] == '/' && i > 0 && switches[i - 1] == '"')) {
            switches[i] = '_';
        }
    }
    return switches;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static kit_fuzz::PluginProcess process;
    kit_fuzz::FuzzInput input(data, size);
    PrintParameterBlock first = FirstBlock();
    if (size >= 9 && data[0] == 0xFF) {
        input.Byte();
        std::int16_t v[4];
        for (std::int16_t& n : v) {
            n = static_cast<std::int16_t>(input.Byte() | input.Byte() << 8);
        }
        first.Set(ppb::UnitScale, v[0]);
        first.Set(ppb::CharHeightDen, v[1]);
        first.Set(ppb::CharPitchDen, v[2]);
        first.Set(ppb::FormHeightDen, v[3]);
    }
    process.Reset(first);
    lanvex::QuietFlag = 0;
    lanvex::InfoMode = 0;
    lanvex::InfoFileName[0] = '\0';

    const std::string mode = input.Piece();
    for (int call = 0; call < 8 && !input.Empty(); ++call) {
        const std::string switches = Confined(input.Piece());
        const std::string logBefore = kit_fuzz::ReadAll(lanvex::LogFileName());
        const int getAlls = g_library.getAlls;
        const int setAlls = g_library.setAlls;

        const int32_t result = lanvex::KORMI_UPRM(switches.c_str(), mode.c_str());

        FUZZ_CHECK(result == 0 || result == 1);
        FUZZ_CHECK(g_library.getAlls == getAlls + 1);
        FUZZ_CHECK(g_library.setAlls == setAlls + result);
        FUZZ_CHECK(!std::isnan(g_library.getMode));
        const bool quiet = lanvex::HasQuietSwitch(switches.c_str()) == 1;
        FUZZ_CHECK(lanvex::QuietFlag == (quiet ? 1 : 0));

        if (result == 1) {
            // Handed back with the mode it came with, and changed only where
            // a switch writes.
            FUZZ_CHECK(g_library.setMode == g_library.getMode);
            FUZZ_CHECK(std::memcmp(WithoutSwitchFields(g_library.handedOut).data(),
                                   WithoutSwitchFields(g_library.handedBack).data(),
                                   PrintParameterBlock::kSize) == 0);
            // A field a switch wrote holds what the switch allows.
            const auto changedTo = [&](auto field, long long max) {
                const long long now = g_library.handedBack.Get(field);
                return now == g_library.handedOut.Get(field) || (now >= 0 && now <= max);
            };
            FUZZ_CHECK(changedTo(ppb::OutCodeCount, 32));
            FUZZ_CHECK(changedTo(ppb::CharSize, 2));
            FUZZ_CHECK(changedTo(ppb::CharType, 2));
            FUZZ_CHECK(changedTo(ppb::EscCommand, 1));
            FUZZ_CHECK(changedTo(ppb::UserFlagBit0Set, 1));
        }

        // One report for a failure, none in quiet mode; at most one, a
        // failed information file, after success. Never a box.
        FUZZ_CHECK(process.boxes.shown.empty());
        const std::string added = kit_fuzz::LogAddedSince(logBefore);
        if (quiet) {
            FUZZ_CHECK(added.empty());
        } else if (result == 0) {
            FUZZ_CHECK(!added.empty());
        }
        FUZZ_CHECK(added.empty() || kit_fuzz::OneLogLine(added));

        // The information file, when one was asked for and written.
        FUZZ_CHECK(::strnlen(lanvex::InfoFileName, lanvex::kInfoFileNameSize) <
                   lanvex::kInfoFileNameSize);
        if (result == 1 && lanvex::InfoMode != 0 && !quiet && added.empty()) {
            FUZZ_CHECK(kit_fuzz::ReadAll(lanvex::InfoFileName) ==
                       lanvex::BuildInfoText(lanvex::PluginBlock(), lanvex::InfoMode));
        }
    }
    return 0;
}
