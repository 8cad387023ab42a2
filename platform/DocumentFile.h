// Reading and writing document files. Behaviour code asks through
// `platform::Files()`; tests install a double that fails on demand.
//
// Readers report a file that cannot be opened by a null result and raise
// `FileException` for an error while reading. Writers never touch the target
// until `Commit`, and a failed or abandoned save leaves the previous file
// exactly as it was. A save changes the file's bytes and nothing else: its
// owner, group, mode, access control list and extended attributes stay, and
// so do its other names. Where a temporary file beside it can carry all of
// that exactly and the file has no other name, the temporary is flushed to
// disk and renamed over it; otherwise (another name, an owner, group or
// attribute the user cannot give, attributes that cannot be read) the file is
// written where it stands, and its old bytes, kept aside, are put back when
// that write fails; a write past the user's file-size limit fails as any
// other does. A new file gets what the system gives any new file in its
// folder. Symbolic links are followed to the file they name, which is
// created when missing, but only where the system would follow them for
// this user (SymbolicLinks.h).
#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>

namespace platform {

// An error while reading or writing an open file. `Cause` is the system's
// error number (0 when the failure has none).
class FileException : public std::runtime_error {
public:
    FileException(const std::string& what, int cause) : std::runtime_error(what), m_cause(cause) {}
    int Cause() const { return m_cause; }

private:
    int m_cause;
};

class FileReader {
public:
    virtual ~FileReader() = default;
    // Reads up to `size` bytes and returns how many arrived; fewer than
    // `size` only at the end of the file. Throws FileException on an error.
    virtual std::size_t Read(void* buffer, std::size_t size) = 0;
};

class FileWriter {
public:
    // Dropping a writer that was not committed removes its temporary file.
    virtual ~FileWriter() = default;
    // Appends all `size` bytes or throws FileException.
    virtual void Write(const void* data, std::size_t size) = 0;
    // Flushes to disk, closes and puts the written file in place of the
    // target. Throws FileException; the target is then unchanged.
    virtual void Commit() = 0;
};

class DocumentFiles {
public:
    virtual ~DocumentFiles() = default;
    // A reader positioned at the start, or nullptr when the file cannot be
    // opened (missing, unreadable, a folder).
    virtual std::unique_ptr<FileReader> OpenRead(const std::string& path) = 0;
    // A writer for `path`, or nullptr when nothing can be written there (a
    // folder that takes no new file, a file the user may not write, a loop
    // of links, something other than a file).
    virtual std::unique_ptr<FileWriter> Create(const std::string& path) = 0;
    // True when `path` names an existing file that may be replaced; a save
    // asks for another name otherwise.
    virtual bool IsWritableFile(const std::string& path) = 0;
};

// The POSIX implementation, installed until another one is.
DocumentFiles& PosixFiles();

// The facility in force.
DocumentFiles& Files();

// Installs `files` (not owned; nullptr restores the POSIX one) and returns the
// one it replaces (nullptr for the POSIX one).
DocumentFiles* SetFiles(DocumentFiles* files);

}  // namespace platform
