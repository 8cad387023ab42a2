#include "platform/DocumentFile.h"

#include "platform/FacilitySlot.h"
#include "platform/FileAttributes.h"
#include "platform/SymbolicLinks.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace platform {
namespace {

std::string ErrorText(const char* step, const std::string& path, int cause) {
    return std::string(step) + " " + path + ": errno " + std::to_string(cause);
}

class PosixReader final : public FileReader {
public:
    PosixReader(int fd, std::string path) : m_fd(fd), m_path(std::move(path)) {}
    ~PosixReader() override { ::close(m_fd); }
    PosixReader(const PosixReader&) = delete;
    PosixReader& operator=(const PosixReader&) = delete;

    std::size_t Read(void* buffer, std::size_t size) override {
        auto* out = static_cast<unsigned char*>(buffer);
        std::size_t done = 0;
        while (done < size) {
            ssize_t n = ::read(m_fd, out + done, size - done);
            if (n < 0) {
                if (errno == EINTR) {
                    continue;
                }
                throw FileException(ErrorText("read", m_path, errno), errno);
            }
            if (n == 0) {
                break;
            }
            done += static_cast<std::size_t>(n);
        }
        return done;
    }

private:
    int m_fd;
    std::string m_path;
};

// A write past the user's file-size limit (ulimit -f) fails with EFBIG, and
// the system raises SIGXFSZ with it, which by default ends the process: in
// the middle of a save, with the file half written and nothing put back.
// While a save writes, the signal is held back from the writing thread, and
// one its writes raised is taken off again, so that such a write fails as
// any other does. A signal that was already waiting is left to its owner.
class FileSizeSignalHeld {
public:
    FileSizeSignalHeld() {
        sigemptyset(&m_signal);
        sigaddset(&m_signal, SIGXFSZ);
        ::pthread_sigmask(SIG_BLOCK, &m_signal, &m_old);
        m_wasWaiting = Waiting();
    }
    ~FileSizeSignalHeld() {
        const int saved = errno;
        if (!m_wasWaiting && Waiting()) {
            const timespec now{0, 0};
            while (::sigtimedwait(&m_signal, nullptr, &now) < 0 && errno == EINTR) {
            }
        }
        ::pthread_sigmask(SIG_SETMASK, &m_old, nullptr);
        errno = saved;
    }
    FileSizeSignalHeld(const FileSizeSignalHeld&) = delete;
    FileSizeSignalHeld& operator=(const FileSizeSignalHeld&) = delete;

private:
    static bool Waiting() {
        sigset_t pending;
        return ::sigpending(&pending) == 0 && sigismember(&pending, SIGXFSZ) == 1;
    }

    sigset_t m_signal{};
    sigset_t m_old{};
    bool m_wasWaiting = false;
};

// Writes `size` bytes at `offset`; false with errno set on an error.
bool WriteAt(int fd, const unsigned char* data, std::size_t size, off_t offset) {
    while (size > 0) {
        ssize_t n = ::pwrite(fd, data, size, offset);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
        offset += n;
    }
    return true;
}

// What a new file must carry to stand for an existing one: its owner, group
// and mode, and every extended attribute, the access control list among
// them.
struct Carried {
    uid_t uid;
    gid_t gid;
    mode_t mode;
    FileAttributeList attributes;
};

// What the file at `path` carries, or nothing when another file cannot
// stand for it: it is no regular file, it has other names, or what it
// carries cannot all be read. The file is looked at before and after its
// attributes are read, so that attributes read while it was changed or
// swapped for another are not taken for its own.
std::optional<Carried> ReadCarried(const std::string& path) {
    struct stat before {};
    if (::lstat(path.c_str(), &before) != 0 || !S_ISREG(before.st_mode) || before.st_nlink != 1) {
        return std::nullopt;
    }
    std::optional<FileAttributeList> attributes = Attributes().Read(path);
    struct stat after {};
    if (!attributes || ::lstat(path.c_str(), &after) != 0 || after.st_dev != before.st_dev ||
        after.st_ino != before.st_ino || after.st_nlink != 1 ||
        after.st_ctim.tv_sec != before.st_ctim.tv_sec ||
        after.st_ctim.tv_nsec != before.st_ctim.tv_nsec) {
        return std::nullopt;
    }
    return Carried{after.st_uid, after.st_gid, after.st_mode & 07777, std::move(*attributes)};
}

bool HasAttribute(const FileAttributeList& list, const FileAttribute& attribute, bool sameValue) {
    return std::any_of(list.begin(), list.end(), [&](const FileAttribute& a) {
        return a.name == attribute.name && (!sameValue || a.value == attribute.value);
    });
}

// Gives the open file `fd` exactly what `carried` holds, and nothing else
// (a folder's default access control list gives a new file one of its own);
// false when any of it cannot be given, taken away or read back. While the
// file changes nobody but its owner may open it, so that it never gives
// anyone access that neither it nor the file it stands for gives.
bool GiveCarried(int fd, const Carried& carried) {
    FileAttributes& attributes = Attributes();
    struct stat now {};
    if (::fchmod(fd, S_IRUSR | S_IWUSR) != 0 || ::fstat(fd, &now) != 0) {
        return false;
    }
    // The owner first: giving a file away clears its set-id bits, and
    // the capabilities it may carry among its attributes.
    if ((now.st_uid != carried.uid || now.st_gid != carried.gid) &&
        ::fchown(fd, carried.uid, carried.gid) != 0) {
        return false;
    }
    std::optional<FileAttributeList> has = attributes.Read(fd);
    if (!has) {
        return false;
    }
    for (const FileAttribute& extra : *has) {
        if (!HasAttribute(carried.attributes, extra, false) && !attributes.Remove(fd, extra.name)) {
            return false;
        }
    }
    for (const FileAttribute& wanted : carried.attributes) {
        if (!HasAttribute(*has, wanted, true) && !attributes.Set(fd, wanted)) {
            return false;
        }
    }
    // The mode last: an access control list sets the group bits to its
    // mask, which the mode it came with agrees with, and the mode adds the
    // set-id bits.
    if (::fchmod(fd, carried.mode) != 0 || ::fstat(fd, &now) != 0) {
        return false;
    }
    has = attributes.Read(fd);
    return now.st_uid == carried.uid && now.st_gid == carried.gid &&
           (now.st_mode & 07777) == carried.mode && has && *has == carried.attributes;
}

// The save where a new file could not stand for the old one (other names,
// an owner, group or attribute the user cannot give, a folder the user
// cannot write): the existing file is written where it stands. It keeps a
// copy of the old bytes and puts them back when the write fails, so a failed
// save still leaves the old file. The new bytes wait in memory until the
// commit.
class InPlaceWriter final : public FileWriter {
public:
    InPlaceWriter(int fd, std::string target, std::vector<unsigned char> old)
        : m_fd(fd), m_target(std::move(target)), m_old(std::move(old)) {}
    ~InPlaceWriter() override {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    InPlaceWriter(const InPlaceWriter&) = delete;
    InPlaceWriter& operator=(const InPlaceWriter&) = delete;

    void Write(const void* data, std::size_t size) override {
        const auto* in = static_cast<const unsigned char*>(data);
        m_new.insert(m_new.end(), in, in + size);
    }

    void Commit() override {
        FileSizeSignalHeld held;
        const char* step = "write";
        bool done = WriteAt(m_fd, m_new.data(), m_new.size(), 0);
        if (done) {
            step = "truncate";
            done = ::ftruncate(m_fd, static_cast<off_t>(m_new.size())) == 0;
        }
        if (done) {
            step = "flush";
            done = ::fsync(m_fd) == 0;
        }
        int fd = m_fd;
        m_fd = -1;
        if (done) {
            step = "close";
            done = ::close(fd) == 0;
            fd = -1;
        }
        if (!done) {
            const int cause = errno;
            PutBack(fd);
            throw FileException(ErrorText(step, m_target, cause), cause);
        }
    }

private:
    // Puts the old bytes and length back, through `fd` while it is open.
    void PutBack(int fd) {
        if (fd < 0) {
            fd = ::open(m_target.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
        }
        if (fd < 0) {
            return;
        }
        WriteAt(fd, m_old.data(), m_old.size(), 0);
        ::ftruncate(fd, static_cast<off_t>(m_old.size()));
        ::fsync(fd);
        ::close(fd);
    }

    int m_fd;
    std::string m_target;
    std::vector<unsigned char> m_old;
    std::vector<unsigned char> m_new;
};

// The bytes of the open file `fd` (named `path` in errors) from its offset
// to its end, read through a duplicate of it, which moves that offset too.
// Throws FileException.
std::vector<unsigned char> ReadToEnd(int fd, const std::string& path) {
    PosixReader reader(::dup(fd), path);
    std::vector<unsigned char> bytes;
    unsigned char block[65536];
    while (std::size_t n = reader.Read(block, sizeof block)) {
        bytes.insert(bytes.end(), block, block + n);
    }
    return bytes;
}

// The existing `target` opened for writing where it stands, with a copy of
// its bytes; nullptr, with errno set, when it cannot be written or its bytes
// cannot be kept.
std::unique_ptr<FileWriter> OpenInPlace(const std::string& target) {
    int fd = ::open(target.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return nullptr;
    }
    struct stat st {};
    std::vector<unsigned char> old;
    bool kept = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    int cause = kept ? 0 : EINVAL;
    if (kept) {
        try {
            old = ReadToEnd(fd, target);
        } catch (const FileException& e) {
            kept = false;
            cause = e.Cause();
        }
    }
    if (!kept) {
        ::close(fd);
        errno = cause;
        return nullptr;
    }
    return std::make_unique<InPlaceWriter>(fd, target, std::move(old));
}

// Makes "<folder>/.<name>.XXXXXX" beside `target` anew, as mkstemp does, but
// with `mode` as the mode asked for, which the system then limits as it
// limits any new file's. Gives the open file and its name in `made`, or -1
// with errno set.
int MakeTemporary(const std::string& target, mode_t mode, std::string& made) {
    static constexpr char kLetters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    constexpr int kAttempts = 100;
    std::string::size_type slash = target.rfind('/');
    const std::string stem =
        FolderOf(target) + "/." + target.substr(slash == std::string::npos ? 0 : slash + 1) + ".";
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        unsigned char random[6];
        if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
            if (errno == EINTR) {
                continue;
            }
            return -1;
        }
        made = stem;
        for (unsigned char r : random) {
            made.push_back(kLetters[r % (sizeof kLetters - 1)]);
        }
        const int fd =
            ::open(made.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    errno = EEXIST;
    return -1;
}

// The safe save: writes into "<folder>/.<name>.XXXXXX", which carries what
// the target carries, and renames it over the target on commit. The rename
// is atomic within one file system, so readers see either the old file or
// the whole new one.
class PosixWriter final : public FileWriter {
public:
    // `existing`: the target was there, and the temporary stands for it.
    PosixWriter(int fd, std::string temp, std::string target, bool existing)
        : m_fd(fd), m_temp(std::move(temp)), m_target(std::move(target)), m_existing(existing) {}
    ~PosixWriter() override {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
        if (!m_committed) {
            ::unlink(m_temp.c_str());
        }
    }
    PosixWriter(const PosixWriter&) = delete;
    PosixWriter& operator=(const PosixWriter&) = delete;

    void Write(const void* data, std::size_t size) override {
        FileSizeSignalHeld held;
        const auto* in = static_cast<const unsigned char*>(data);
        while (size > 0) {
            ssize_t n = ::write(m_fd, in, size);
            if (n < 0) {
                if (errno == EINTR) {
                    continue;
                }
                throw FileException(ErrorText("write", m_target, errno), errno);
            }
            in += n;
            size -= static_cast<std::size_t>(n);
        }
    }

    void Commit() override {
        // The target is looked at again just before it is replaced: what it
        // carries may have changed since the save began, and writing took
        // any capabilities away from the temporary. Where the temporary can
        // no longer stand for it, it is written where it stands instead. A
        // target removed meanwhile is made anew, as it was.
        FileSizeSignalHeld held;
        struct stat st {};
        if (m_existing && (::lstat(m_target.c_str(), &st) == 0 || errno != ENOENT)) {
            std::optional<Carried> carried = ReadCarried(m_target);
            if (!carried || !GiveCarried(m_fd, *carried)) {
                CommitInPlace();
                return;
            }
        }
        if (::fsync(m_fd) != 0) {
            throw FileException(ErrorText("flush", m_target, errno), errno);
        }
        int fd = m_fd;
        m_fd = -1;
        if (::close(fd) != 0) {
            throw FileException(ErrorText("close", m_target, errno), errno);
        }
        if (::rename(m_temp.c_str(), m_target.c_str()) != 0) {
            throw FileException(ErrorText("rename", m_target, errno), errno);
        }
        m_committed = true;
        // Make the rename itself durable. The new file is already in place,
        // so a failure here is not reported as a failed save.
        int dir = ::open(FolderOf(m_target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
    }

private:
    // Writes the temporary's bytes into the target where it stands; the
    // temporary goes with the writer.
    void CommitInPlace() {
        std::unique_ptr<FileWriter> inPlace = OpenInPlace(m_target);
        if (!inPlace) {
            throw FileException(ErrorText("open", m_target, errno), errno);
        }
        if (::lseek(m_fd, 0, SEEK_SET) != 0) {
            throw FileException(ErrorText("read", m_temp, errno), errno);
        }
        const std::vector<unsigned char> written = ReadToEnd(m_fd, m_temp);
        inPlace->Write(written.data(), written.size());
        inPlace->Commit();
    }

    int m_fd;
    std::string m_temp;
    std::string m_target;
    bool m_existing;
    bool m_committed = false;
};

class PosixDocumentFiles final : public DocumentFiles {
public:
    std::unique_ptr<FileReader> OpenRead(const std::string& path) override {
        // Without O_NONBLOCK the open of a FIFO would wait for a writer;
        // only a regular file is a document.
        int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            return nullptr;
        }
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
            ::close(fd);
            return nullptr;
        }
        return std::make_unique<PosixReader>(fd, path);
    }

    std::unique_ptr<FileWriter> Create(const std::string& path) override {
        if (path.empty()) {
            return nullptr;
        }
        std::optional<std::string> target = FollowLinksAsTheSystemWould(path);
        if (!target) {
            return nullptr;
        }
        struct stat st {};
        if (::stat(target->c_str(), &st) != 0) {
            return CreateReplacement(*target, nullptr);
        }
        // Saving writes the existing file, so a file the user may not write
        // is refused, though its folder would take a replacement.
        if (!S_ISREG(st.st_mode) || ::faccessat(AT_FDCWD, target->c_str(), W_OK, AT_EACCESS) != 0) {
            return nullptr;
        }
        if (std::optional<Carried> carried = ReadCarried(*target)) {
            if (auto writer = CreateReplacement(*target, &*carried)) {
                return writer;
            }
        }
        return OpenInPlace(*target);
    }

    bool IsWritableFile(const std::string& path) override {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
               ::access(path.c_str(), W_OK) == 0;
    }

private:
    // A temporary file beside `target` that carries what the existing file
    // carries (`carried`), or for a new file (nullptr) has the usual
    // permissions for a document; nullptr when the folder takes no new file
    // or the temporary cannot be made to match.
    static std::unique_ptr<FileWriter> CreateReplacement(const std::string& target,
                                                         const Carried* carried) {
        // A new file is made as any program makes one, with read and write
        // for all, so that the system gives it what the folder gives new
        // files: the folder's default access control list where it has
        // one, else what the umask leaves. A replacement starts as the
        // owner's alone and is given what the old file carries.
        std::string temp;
        const int fd = MakeTemporary(target, carried ? S_IRUSR | S_IWUSR : 0666, temp);
        if (fd < 0) {
            return nullptr;
        }
        if (carried && !GiveCarried(fd, *carried)) {
            ::close(fd);
            ::unlink(temp.c_str());
            return nullptr;
        }
        return std::make_unique<PosixWriter>(fd, temp, target, carried != nullptr);
    }
};

PosixDocumentFiles g_posixFiles;
constinit FacilitySlot<DocumentFiles> g_files{g_posixFiles};

}  // namespace

DocumentFiles& PosixFiles() {
    return g_posixFiles;
}

DocumentFiles& Files() {
    return g_files.Get();
}

DocumentFiles* SetFiles(DocumentFiles* files) {
    return g_files.Set(files);
}

}  // namespace platform
