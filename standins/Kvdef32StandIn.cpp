// Our own parameter library in place of KVDEF32: it keeps one parameter
// block per mode, starting from the defaults below, and hands it out and
// takes it back through the four entries.
//
// Defaults: the three version texts " 3.20(32)"; separator ","; LogOut 0;
// every paper field (size, user length and width, orientation, source,
// copies) and the four margins -1; DOS-compatible units (Mode 6, UnitScale
// 1440, denominators 120); pica, 18/120 by 9/120, pitch number 4, line feed
// 20; ESC and FS characters 0 (standard); messages and common commands on;
// preview: whole page, 100 %, menu, tool and status bars shown. Every
// reserved byte and the bytes past the known fields hold 0x5A xor their
// offset, so a caller that writes them shows in the journal.
//
// Settings read through the reader given to kvdef_load, section [KVDEF32]:
//   SeparatorCode=N   the separator as a decimal byte (0: none)
//   LogOut=N          LogOut
// Environment (read at each call, wins over the reader):
//   KVDEF32_JOURNAL   file to which every call appends one line: the entry,
//                     mode, flag and the block as hexadecimal bytes
//   KVDEF32_VERSION   the version texts (cut to 10 bytes)
//   KVDEF32_SEPARATOR the separator as a decimal byte
//   KVDEF32_LOGOUT    LogOut
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "common/Kvdef32.h"
#include "common/PrintParameterBlock.h"

#define KIT_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

struct Settings {
    std::string version = " 3.20(32)";
    char separator = ',';
    std::int32_t logOut = 0;
};

std::mutex g_lock;
Settings g_settings;
KvdefIniReader g_reader = nullptr;
std::map<double, PrintParameterBlock> g_blocks;

PrintParameterBlock Defaults() {
    PrintParameterBlock b;
    for (std::size_t i = 0; i < b.size(); ++i) {
        b.data()[i] = 0;
    }
    const BlockReserved reserved[] = {
        ppb::Reserved0,    ppb::Reserved233,
        ppb::Reserved242,  ppb::Reserved252,
        ppb::Reserved523,  ppb::Reserved1075,
        ppb::Reserved1090, ppb::Reserved1368,
        ppb::Reserved1412, {ppb::kKnownEnd, ppb::kBlockSize - ppb::kKnownEnd}};
    for (const BlockReserved& r : reserved) {
        for (std::size_t i = r.offset; i < r.offset + r.size; ++i) {
            b.data()[i] = static_cast<unsigned char>(0x5A ^ (i & 0xFF));
        }
    }
    b.Set(ppb::Message, 1);
    b.Set(ppb::EscCommand, 1);
    b.Set(ppb::Mode, 6);
    b.Set(ppb::UnitScale, 1440);
    b.Set(ppb::CharHeightNum, 18);
    b.Set(ppb::CharWidthNum, 9);
    b.Set(ppb::CharHeightDen, 120);
    b.Set(ppb::CharPitchNum, 4);
    b.Set(ppb::CharPitchDen, 120);
    b.Set(ppb::FormHeightNum, 20);
    b.Set(ppb::FormHeightDen, 120);
    for (auto f :
         {ppb::PaperSize, ppb::UserLength, ppb::UserWidth, ppb::Orientation, ppb::Bin, ppb::Copy}) {
        b.Set(f, -1);
    }
    for (std::size_t i = 0; i < ppb::Margin.count; ++i) {
        b.Set(ppb::Margin, i, -1);
    }
    b.Set(ppb::StartPageNo, 1);
    b.Set(ppb::ZoomKind, 2);
    b.Set(ppb::ZoomPercent, 100);
    b.Set(ppb::MenuBar, 1);
    b.Set(ppb::ToolBar, 1);
    b.Set(ppb::StatusBar, 1);
    return b;
}

// NaN would break the map's order; it counts as the common mode -1.
double Key(double mode) {
    return std::isnan(mode) ? -1.0 : mode;
}

bool EnvNumber(const char* name, long& out) {
    const char* v = std::getenv(name);
    if (!v || !*v) {
        return false;
    }
    out = std::strtol(v, nullptr, 10);
    return true;
}

Settings Current() {
    Settings s = g_settings;
    if (const char* v = std::getenv("KVDEF32_VERSION")) {
        s.version = v;
    }
    long n = 0;
    if (EnvNumber("KVDEF32_SEPARATOR", n)) {
        s.separator = static_cast<char>(n);
    }
    if (EnvNumber("KVDEF32_LOGOUT", n)) {
        s.logOut = static_cast<std::int32_t>(n);
    }
    return s;
}

void Journal(const char* entry, double mode, long flag, const PrintParameterBlock* block) {
    const char* path = std::getenv("KVDEF32_JOURNAL");
    if (!path || !*path) {
        return;
    }
    std::FILE* f = std::fopen(path, "ab");
    if (!f) {
        return;
    }
    std::fprintf(f, "%s mode=%g flag=%ld", entry, mode, flag);
    if (block) {
        std::fputs(" block=", f);
        for (std::size_t i = 0; i < block->size(); ++i) {
            std::fprintf(f, "%02X", block->data()[i]);
        }
    }
    std::fputc('\n', f);
    std::fclose(f);
}

// Asks the reader for [KVDEF32] `key`; false when it has no such value.
bool ReadSetting(const char* key, long& out) {
    char value[64] = {};
    int n = g_reader(0, "KVDEF32", key, value, static_cast<int>(sizeof value));
    if (n <= 0) {
        return false;
    }
    value[sizeof value - 1] = '\0';
    out = std::strtol(value, nullptr, 10);
    return true;
}

}  // namespace

KIT_EXPORT int kvdef_load(KvdefIniReader reader) {
    std::lock_guard guard(g_lock);
    g_reader = reader;
    if (g_reader) {
        long n = 0;
        if (ReadSetting("SeparatorCode", n)) {
            g_settings.separator = static_cast<char>(n);
        }
        if (ReadSetting("LogOut", n)) {
            g_settings.logOut = static_cast<std::int32_t>(n);
        }
    }
    Journal("kvdef_load", 0, reader ? 1 : 0, nullptr);
    return 1;
}

KIT_EXPORT int kvdef_getall(void* block, double mode) {
    std::lock_guard guard(g_lock);
    if (!block) {
        return 0;
    }
    auto it = g_blocks.find(Key(mode));
    PrintParameterBlock b = it == g_blocks.end() ? Defaults() : it->second;
    Settings s = Current();
    b.SetText(ppb::AuxVersion, s.version);
    b.SetText(ppb::WinDriverVersion, s.version);
    b.SetText(ppb::DosDriverVersion, s.version);
    b.Set(ppb::SpecSeparator, s.separator);
    b.Set(ppb::LogOut, s.logOut);
    std::memcpy(block, b.data(), b.size());
    Journal("kvdef_getall", mode, 0, &b);
    return 1;
}

KIT_EXPORT int kvdef_setall(void* block, double mode, std::int32_t flag) {
    std::lock_guard guard(g_lock);
    if (!block) {
        return 0;
    }
    PrintParameterBlock b;
    std::memcpy(b.data(), block, b.size());
    g_blocks[Key(mode)] = b;
    Journal("kvdef_setall", mode, flag, &b);
    return 1;
}

KIT_EXPORT int kvdef_resetmode(double mode, std::int32_t zero) {
    std::lock_guard guard(g_lock);
    g_blocks.erase(Key(mode));
    Journal("kvdef_resetmode", mode, zero, nullptr);
    return 1;
}
