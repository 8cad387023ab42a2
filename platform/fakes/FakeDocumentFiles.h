// Test doubles of the document file facility.
//
// `MemoryFiles` keeps files in a map, with the same all-or-nothing commit as
// the real writer. `FaultyFiles` wraps another facility (the real one unless
// told otherwise), installs itself for its lifetime and fails on demand: at
// open, while reading, while writing after a number of bytes, or at the
// flush or close of a commit.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/DocumentFile.h"

namespace platform::fakes {

// Stands in for the file facility in two ways, one storing bytes in memory and one passing calls
// on to another facility until a set fault strikes. In both, opening yields a reader or writer
// object that does the rest of the work, and nullptr reports a failed open. A memory reader works
// on its own copy of the bytes, so later commits don't disturb it. A memory writer gathers its
// bytes privately and reaches the shared map only in Commit, through a reference to its owner,
// which must therefore outlive it. The two can be combined by giving a MemoryFiles to FaultyFiles.
class MemoryFiles final : public DocumentFiles {
public:
    using Bytes = std::vector<std::uint8_t>;

    std::unique_ptr<FileReader> OpenRead(const std::string& path) override {
        auto it = files.find(path);
        if (it == files.end()) {
            return nullptr;
        }
        return std::make_unique<Reader>(it->second);
    }

    std::unique_ptr<FileWriter> Create(const std::string& path) override {
        if (path.empty()) {
            return nullptr;
        }
        return std::make_unique<Writer>(*this, path);
    }

    bool IsWritableFile(const std::string& path) override { return files.count(path) != 0; }

    std::map<std::string, Bytes> files;

private:
    class Reader final : public FileReader {
    public:
        explicit Reader(Bytes data) : m_data(std::move(data)) {}
        std::size_t Read(void* buffer, std::size_t size) override {
            // m_pos never passes the end, so the subtraction cannot wrap. With 10 bytes and m_pos
            // at 8, a request for 4 gives 2, and the next gives 0, the end of the file.
            std::size_t n = std::min(size, m_data.size() - m_pos);
            // An empty vector's data() may be null, which memcpy must not be given even for zero
            // bytes.
            if (n > 0) {
                std::memcpy(buffer, m_data.data() + m_pos, n);
            }
            m_pos += n;
            return n;
        }

    private:
        Bytes m_data;
        std::size_t m_pos = 0;
    };

    class Writer final : public FileWriter {
    public:
        Writer(MemoryFiles& owner, std::string path) : m_owner(owner), m_path(std::move(path)) {}
        void Write(const void* data, std::size_t size) override {
            const auto* p = static_cast<const std::uint8_t*>(data);
            m_data.insert(m_data.end(), p, p + size);
        }
        // Replaces the whole entry or creates it; a writer destroyed without Commit leaves the map
        // as it was.
        void Commit() override { m_owner.files[m_path] = std::move(m_data); }

    private:
        MemoryFiles& m_owner;
        std::string m_path;
        Bytes m_data;
    };
};

// A wrapper whose settings are copied into each reader or writer when it is opened: changing a
// fault afterwards affects only files opened later, and every file counts its bytes from zero.
class FaultyFiles final : public DocumentFiles {
public:
    // The largest size_t, tested for before any counting, so an unlimited file is never counted
    // down.
    static constexpr std::size_t kNever = static_cast<std::size_t>(-1);
    enum class CommitFault { None, Flush, Close };

    // SetFiles hands back the facility it replaces, which the destructor puts back; nested
    // instances must therefore go in reverse order of creation.
    explicit FaultyFiles(DocumentFiles& inner = PosixFiles())
        : m_inner(inner), m_previous(SetFiles(this)) {}
    ~FaultyFiles() override { SetFiles(m_previous); }
    FaultyFiles(const FaultyFiles&) = delete;
    FaultyFiles& operator=(const FaultyFiles&) = delete;

    // The faults. Reads and writes fail once this many bytes have passed.
    bool failOpenRead = false;
    bool failCreate = false;
    std::size_t failReadAfter = kNever;
    std::size_t failWriteAfter = kNever;
    CommitFault commitFault = CommitFault::None;

    std::unique_ptr<FileReader> OpenRead(const std::string& path) override {
        if (failOpenRead) {
            return nullptr;
        }
        auto inner = m_inner.OpenRead(path);
        // A failure of the wrapped facility itself comes through as nullptr, just like an injected
        // one.
        return inner ? std::make_unique<Reader>(std::move(inner), failReadAfter) : nullptr;
    }

    std::unique_ptr<FileWriter> Create(const std::string& path) override {
        if (failCreate) {
            return nullptr;
        }
        auto inner = m_inner.Create(path);
        return inner ? std::make_unique<Writer>(std::move(inner), failWriteAfter, commitFault)
                     : nullptr;
    }

    bool IsWritableFile(const std::string& path) override { return m_inner.IsWritableFile(path); }

private:
    class Reader final : public FileReader {
    public:
        Reader(std::unique_ptr<FileReader> inner, std::size_t failAfter)
            : m_inner(std::move(inner)), m_left(failAfter) {}
        std::size_t Read(void* buffer, std::size_t size) override {
            // The size asked for is what counts, not what the file still holds. With a limit of
            // 10, two reads of 4 pass and a third throws, since only 2 are left; nothing is read
            // from the inner file then.
            if (m_left != kNever && size > m_left) {
                throw FileException("injected read failure", 5);
            }
            std::size_t n = m_inner->Read(buffer, size);
            if (m_left != kNever) {
                // A short read uses up only the bytes it delivered; n is at most size, which is at
                // most m_left, so this cannot wrap.
                m_left -= n;
            }
            return n;
        }

    private:
        std::unique_ptr<FileReader> m_inner;
        std::size_t m_left;
    };

    class Writer final : public FileWriter {
    public:
        Writer(std::unique_ptr<FileWriter> inner, std::size_t failAfter, CommitFault fault)
            : m_inner(std::move(inner)), m_left(failAfter), m_fault(fault) {}
        void Write(const void* data, std::size_t size) override {
            if (m_left != kNever && size > m_left) {
                // A disk that fills up takes part of the block before failing.
                m_inner->Write(data, m_left);
                // With a limit of 10 and writes of 6 and 6, the second passes on 4 bytes and
                // throws; from here on every write that is not empty throws as well.
                m_left = 0;
                throw FileException("injected write failure", 28);
            }
            m_inner->Write(data, size);
            if (m_left != kNever) {
                m_left -= size;
            }
        }
        void Commit() override {
            // Either fault throws before the inner Commit is reached, so the inner writer stays
            // uncommitted; over a MemoryFiles the old content remains in the map.
            if (m_fault == CommitFault::Flush) {
                throw FileException("injected flush failure", 5);
            }
            if (m_fault == CommitFault::Close) {
                throw FileException("injected close failure", 5);
            }
            m_inner->Commit();
        }

    private:
        std::unique_ptr<FileWriter> m_inner;
        std::size_t m_left;
        CommitFault m_fault;
    };

    // Not owned: the wrapped facility must outlive this object and the readers and writers it
    // opened.
    DocumentFiles& m_inner;
    DocumentFiles* m_previous;
};

}  // namespace platform::fakes
