// Our stand-in of the Veltro runtime, for the command line: it loads the
// parameter library from its own folder into the process, as the runtime's
// environment does, then the plug-in; binds it through VELTRO_BIND and calls
// its procedures by name with the texts given on the command line.
//
//   veltro-host [--no-kvdef] PLUGIN [CALL ...]
//
// A CALL is a procedure name followed by as many texts as the plug-in's
// binding row for it counts, or one of the host's own commands:
//   :list             print the plug-in's binding rows
//   :dump MODE        print the block the parameter library holds for MODE,
//                     16 bytes a line in hexadecimal
//   :save MODE FILE   write that block's bytes to FILE
// Each procedure's result is printed as "NAME = RESULT". --no-kvdef leaves
// the parameter library out of the process.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/Kvdef32.h"
#include "common/PrintParameterBlock.h"

namespace {

// The binding records as the runtime reads them: packed, native pointers.
#pragma pack(push, 1)
struct ProcedureRow {
    const char* name;
    void (*entry)();
    std::int16_t argumentCount;
    const char* typeLetters;
};
struct Binding {
    char reserved[10];
    std::int16_t procedureCount;
    const ProcedureRow* procedures;
    const char* moduleName;
    std::int32_t reserved2;
};
#pragma pack(pop)

using BindFn = const Binding* (*)();
using Text = const char*;

constexpr int kMaxArguments = 6;

int Usage() {
    std::fprintf(stderr,
                 "usage: veltro-host [--no-kvdef] PLUGIN [CALL ...]\n"
                 "  CALL: NAME TEXT... | :list | :dump MODE | :save MODE FILE\n");
    return 2;
}

std::string ProgramFolder() {
    char path[4096];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) {
        return "./";
    }
    std::string p(path, static_cast<std::size_t>(n));
    return p.substr(0, p.rfind('/') + 1);
}

// Calls `entry` with `args`, by the argument count of its row.
std::int32_t Call(void (*entry)(), const std::vector<Text>& a) {
    switch (a.size()) {
        case 0:
            return reinterpret_cast<std::int32_t (*)()>(entry)();
        case 1:
            return reinterpret_cast<std::int32_t (*)(Text)>(entry)(a[0]);
        case 2:
            return reinterpret_cast<std::int32_t (*)(Text, Text)>(entry)(a[0], a[1]);
        case 3:
            return reinterpret_cast<std::int32_t (*)(Text, Text, Text)>(entry)(a[0], a[1], a[2]);
        case 4:
            return reinterpret_cast<std::int32_t (*)(Text, Text, Text, Text)>(entry)(a[0], a[1],
                                                                                     a[2], a[3]);
        case 5:
            return reinterpret_cast<std::int32_t (*)(Text, Text, Text, Text, Text)>(entry)(
                a[0], a[1], a[2], a[3], a[4]);
        default:
            return reinterpret_cast<std::int32_t (*)(Text, Text, Text, Text, Text, Text)>(entry)(
                a[0], a[1], a[2], a[3], a[4], a[5]);
    }
}

bool FetchBlock(void* kvdef, const char* modeText, PrintParameterBlock& block) {
    auto getAll =
        kvdef ? reinterpret_cast<kvdef32::GetAllFn>(dlsym(kvdef, kvdef32::kGetAllEntry)) : nullptr;
    if (!getAll) {
        std::fprintf(stderr, "veltro-host: the parameter library is not loaded\n");
        return false;
    }
    getAll(block.data(), std::strtod(modeText, nullptr));
    return true;
}

void Dump(const PrintParameterBlock& block) {
    for (std::size_t i = 0; i < block.size(); i += 16) {
        std::printf("%04zu:", i);
        for (std::size_t j = i; j < i + 16 && j < block.size(); ++j) {
            std::printf(" %02X", block.data()[j]);
        }
        std::printf("\n");
    }
}

}  // namespace

int main(int argc, char** argv) {
    int i = 1;
    bool withKvdef = true;
    if (i < argc && std::strcmp(argv[i], "--no-kvdef") == 0) {
        withKvdef = false;
        ++i;
    }
    if (i >= argc) {
        return Usage();
    }
    void* kvdef = nullptr;
    if (withKvdef) {
        const std::string path = ProgramFolder() + kvdef32::kLibraryFile;
        kvdef = dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL);
        if (!kvdef) {
            std::fprintf(stderr, "veltro-host: cannot load %s: %s\n", path.c_str(), dlerror());
            return 1;
        }
    }
    std::string pluginPath = argv[i++];
    if (pluginPath.find('/') == std::string::npos) {
        pluginPath = "./" + pluginPath;  // never a search of the system's folders
    }
    void* plugin = dlopen(pluginPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!plugin) {
        std::fprintf(stderr, "veltro-host: cannot load %s: %s\n", pluginPath.c_str(), dlerror());
        return 1;
    }
    auto bind = reinterpret_cast<BindFn>(dlsym(plugin, "VELTRO_BIND"));
    const Binding* binding = bind ? bind() : nullptr;
    if (!binding || !binding->procedures || binding->procedureCount < 0) {
        std::fprintf(stderr, "veltro-host: %s has no binding\n", pluginPath.c_str());
        return 1;
    }

    int status = 0;
    while (i < argc && status == 0) {
        const std::string name = argv[i++];
        if (name == ":list") {
            std::printf("%s: %d procedures\n", binding->moduleName ? binding->moduleName : "",
                        binding->procedureCount);
            for (int r = 0; r < binding->procedureCount; ++r) {
                const ProcedureRow& row = binding->procedures[r];
                std::printf("  %s %d %s\n", row.name, row.argumentCount, row.typeLetters);
            }
            continue;
        }
        if (name == ":dump" || name == ":save") {
            const int need = name == ":dump" ? 1 : 2;
            if (argc - i < need) {
                status = Usage();
                break;
            }
            PrintParameterBlock block;
            if (!FetchBlock(kvdef, argv[i], block)) {
                status = 1;
                break;
            }
            if (name == ":dump") {
                Dump(block);
            } else if (std::FILE* f = std::fopen(argv[i + 1], "wb")) {
                std::fwrite(block.data(), 1, block.size(), f);
                std::fclose(f);
            } else {
                std::fprintf(stderr, "veltro-host: cannot write %s\n", argv[i + 1]);
                status = 1;
            }
            i += need;
            continue;
        }
        const ProcedureRow* row = nullptr;
        for (int r = 0; r < binding->procedureCount; ++r) {
            if (binding->procedures[r].name && name == binding->procedures[r].name) {
                row = &binding->procedures[r];
                break;
            }
        }
        if (!row || !row->entry || row->argumentCount < 0 || row->argumentCount > kMaxArguments) {
            std::fprintf(stderr, "veltro-host: no procedure %s\n", name.c_str());
            status = 1;
            break;
        }
        if (argc - i < row->argumentCount) {
            std::fprintf(stderr, "veltro-host: %s takes %d texts\n", name.c_str(),
                         row->argumentCount);
            status = 2;
            break;
        }
        std::vector<Text> args(argv + i, argv + i + row->argumentCount);
        i += row->argumentCount;
        std::printf("%s = %d\n", name.c_str(), static_cast<int>(Call(row->entry, args)));
        std::fflush(stdout);
    }
    dlclose(plugin);
    if (kvdef) {
        dlclose(kvdef);
    }
    return status;
}
