// Shared libraries loaded at run time. Behaviour code asks through
// `platform::Libraries()`; by default that is the system's dynamic loader,
// and tests install a double (platform/fakes/FakeDynamicLibrary.h) to stand
// in for libraries that are missing, refuse, or lack an entry.
#pragma once

#include <string>

namespace platform {

// An opened library, or nullptr. Every non-null handle from Load or
// FindLoaded is given back through Free exactly once.
using LibraryHandle = void*;

class DynamicLibrary {
public:
    virtual ~DynamicLibrary() = default;

    // Loads the library at `path` (a full path). nullptr when it cannot.
    virtual LibraryHandle Load(const std::string& path) = 0;

    // The library whose file name is `fileName` (e.g. "libKVDEF32.so") when
    // it is already loaded in the process; nullptr otherwise. Never loads
    // anything: the handle only holds a reference, which Free drops.
    virtual LibraryHandle FindLoaded(const std::string& fileName) = 0;

    // The address of the entry `name`, or nullptr when the library lacks it.
    virtual void* Entry(LibraryHandle library, const char* name) = 0;

    // Gives the handle back; the library is unloaded when nobody holds it.
    virtual void Free(LibraryHandle library) = 0;
};

// The loader in force.
DynamicLibrary& Libraries();

// Installs `loader` (not owned; nullptr restores the system loader) and
// returns the one it replaces (nullptr for the system loader).
DynamicLibrary* SetLibraries(DynamicLibrary* loader);

// The folder of the running program, ending with '/'; "" when the system
// cannot say. Libraries the program brings with it are loaded from there.
std::string ProgramDirectory();

// An entry as the function pointer type `Fn`, or nullptr.
template <typename Fn>
Fn EntryAs(LibraryHandle library, const char* name) {
    return reinterpret_cast<Fn>(Libraries().Entry(library, name));
}

}  // namespace platform
