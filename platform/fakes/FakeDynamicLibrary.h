// Test double of the dynamic loader: libraries are tables of entry names to
// addresses (functions of the test), keyed by file name. Records every call
// and counts the handles that are still held. Installs itself for its lifetime.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/DynamicLibrary.h"

namespace platform::fakes {

class FakeDynamicLibrary final : public DynamicLibrary {
public:
    struct Library {
        std::map<std::string, void*> entries;
        bool loadedInProcess = false;  // found by FindLoaded
        int references = 0;
    };

    FakeDynamicLibrary() : m_previous(SetLibraries(this)) {}
    ~FakeDynamicLibrary() override { SetLibraries(m_previous); }
    FakeDynamicLibrary(const FakeDynamicLibrary&) = delete;
    FakeDynamicLibrary& operator=(const FakeDynamicLibrary&) = delete;

    // Makes `fileName` loadable, with the given entries.
    Library& Add(const std::string& fileName, std::map<std::string, void*> entries = {}) {
        auto& lib = m_libraries[fileName];
        if (!lib) {
            lib = std::make_unique<Library>();
        }
        lib->entries = std::move(entries);
        return *lib;
    }
    void Remove(const std::string& fileName) { m_libraries.erase(fileName); }

    LibraryHandle Load(const std::string& path) override {
        std::string name = path.substr(path.rfind('/') + 1);
        calls.push_back("load " + path);
        auto it = m_libraries.find(name);
        if (it == m_libraries.end()) {
            return nullptr;
        }
        ++it->second->references;
        return it->second.get();
    }

    LibraryHandle FindLoaded(const std::string& fileName) override {
        calls.push_back("find " + fileName);
        auto it = m_libraries.find(fileName);
        if (it == m_libraries.end() || !it->second->loadedInProcess) {
            return nullptr;
        }
        ++it->second->references;
        return it->second.get();
    }

    void* Entry(LibraryHandle library, const char* name) override {
        calls.push_back(std::string("entry ") + name);
        for (auto& [fileName, lib] : m_libraries) {
            if (lib.get() == library) {
                auto e = lib->entries.find(name);
                return e == lib->entries.end() ? nullptr : e->second;
            }
        }
        return nullptr;
    }

    void Free(LibraryHandle library) override {
        for (auto& [fileName, lib] : m_libraries) {
            if (lib.get() == library) {
                calls.push_back("free " + fileName);
                --lib->references;
                return;
            }
        }
        calls.push_back("free unknown");
    }

    // Handles given out and not yet freed, over all libraries.
    int HeldReferences() const {
        int n = 0;
        for (const auto& [fileName, lib] : m_libraries) {
            n += lib->references;
        }
        return n;
    }

    std::vector<std::string> calls;

private:
    std::map<std::string, std::unique_ptr<Library>> m_libraries;
    DynamicLibrary* m_previous;
};

}  // namespace platform::fakes
