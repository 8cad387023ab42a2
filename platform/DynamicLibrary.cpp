#include "platform/DynamicLibrary.h"

#include "platform/FacilitySlot.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <climits>
#include <cstring>

namespace platform {
namespace {

std::string BaseName(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

class SystemLoader final : public DynamicLibrary {
public:
    LibraryHandle Load(const std::string& path) override {
        // A bare name would send the loader searching the system's folders;
        // only a path is loaded, so what runs is what the caller named.
        if (path.find('/') == std::string::npos) {
            return nullptr;
        }
        return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    }

    LibraryHandle FindLoaded(const std::string& fileName) override {
        if (fileName.empty() || fileName.find('/') != std::string::npos) {
            return nullptr;
        }
        // The loader matches a bare name against the sonames of loaded
        // objects; a library without one is found by walking the loaded
        // objects for a path that ends in the name.
        if (LibraryHandle h = dlopen(fileName.c_str(), RTLD_NOW | RTLD_NOLOAD)) {
            return h;
        }
        struct Search {
            const std::string* name;
            std::string path;
        } search{&fileName, {}};
        dl_iterate_phdr(
            [](dl_phdr_info* info, std::size_t, void* data) {
                auto* s = static_cast<Search*>(data);
                if (info->dlpi_name && *info->dlpi_name && BaseName(info->dlpi_name) == *s->name) {
                    s->path = info->dlpi_name;
                    return 1;
                }
                return 0;
            },
            &search);
        if (search.path.empty()) {
            return nullptr;
        }
        return dlopen(search.path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    }

    void* Entry(LibraryHandle library, const char* name) override {
        if (!library || !name) {
            return nullptr;
        }
        return dlsym(library, name);
    }

    void Free(LibraryHandle library) override {
        if (library) {
            dlclose(library);
        }
    }
};

SystemLoader g_systemLoader;
constinit FacilitySlot<DynamicLibrary> g_loader{g_systemLoader};

}  // namespace

DynamicLibrary& Libraries() {
    return g_loader.Get();
}

DynamicLibrary* SetLibraries(DynamicLibrary* loader) {
    return g_loader.Set(loader);
}

std::string ProgramDirectory() {
    char path[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0 || n >= static_cast<ssize_t>(sizeof path - 1)) {
        return {};  // unknown, or possibly cut short
    }
    path[n] = '\0';
    std::string dir(path, static_cast<std::size_t>(n));
    std::size_t slash = dir.rfind('/');
    return slash == std::string::npos ? std::string() : dir.substr(0, slash + 1);
}

}  // namespace platform
