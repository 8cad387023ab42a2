#include "platform/DocumentFile.h"

#include "platform/FacilitySlot.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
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

// Writes into "<folder>/.<name>.XXXXXX" and renames it over the target on
// commit: the rename is atomic within one file system, so readers see either
// the old file or the whole new one.
class PosixWriter final : public FileWriter {
public:
    PosixWriter(int fd, std::string temp, std::string target)
        : m_fd(fd), m_temp(std::move(temp)), m_target(std::move(target)) {}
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

    static std::string FolderOf(const std::string& path) {
        std::string::size_type slash = path.rfind('/');
        if (slash == std::string::npos) {
            return ".";
        }
        return slash == 0 ? "/" : path.substr(0, slash);
    }

private:
    int m_fd;
    std::string m_temp;
    std::string m_target;
    bool m_committed = false;
};

class PosixDocumentFiles final : public DocumentFiles {
public:
    std::unique_ptr<FileReader> OpenRead(const std::string& path) override {
        int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            return nullptr;
        }
        struct stat st {};
        if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
            ::close(fd);
            return nullptr;
        }
        return std::make_unique<PosixReader>(fd, path);
    }

    std::unique_ptr<FileWriter> Create(const std::string& path) override {
        if (path.empty()) {
            return nullptr;
        }
        // Replace what a link points at, not the link.
        std::string target = path;
        char resolved[PATH_MAX];
        if (::realpath(path.c_str(), resolved) != nullptr) {
            target = resolved;
        }
        struct stat st {};
        bool exists = ::stat(target.c_str(), &st) == 0;
        if (exists && !S_ISREG(st.st_mode)) {
            return nullptr;
        }
        std::string folder = PosixWriter::FolderOf(target);
        std::string name =
            target.substr(target.rfind('/') == std::string::npos ? 0 : target.rfind('/') + 1);
        std::string pattern = folder + "/." + name + ".XXXXXX";
        std::vector<char> temp(pattern.begin(), pattern.end());
        temp.push_back('\0');
        int fd = ::mkstemp(temp.data());
        if (fd < 0) {
            return nullptr;
        }
        // The new file keeps the old one's permissions; a new name gets the
        // usual ones for a document.
        mode_t mode;
        if (exists) {
            mode = st.st_mode & 07777;
        } else {
            mode_t mask = ::umask(0);
            ::umask(mask);
            mode = 0666 & ~mask;
        }
        ::fchmod(fd, mode);
        return std::make_unique<PosixWriter>(fd, std::string(temp.data()), target);
    }

    bool IsWritableFile(const std::string& path) override {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
               ::access(path.c_str(), W_OK) == 0;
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
