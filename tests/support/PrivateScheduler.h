// A private CUPS scheduler for a test program (tests/support/private-cupsd):
// its own files in a folder, a UNIX socket, nothing of the machine's own
// CUPS read or changed. The object stops the scheduler when it goes, also
// after a failed assertion; StopAllSchedulers() (run at exit as well)
// stops any that an abandoned object left behind.
//
// libcups reads its environment once per thread: a program calls
// SetClientEnvironment() before its first libcups call, and runs one
// scheduler for all its tests.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace kit_test {

namespace scheduler_detail {

inline std::vector<std::string>& Running() {
    static auto* dirs = new std::vector<std::string>;  // outlives every static object
    return *dirs;
}

// Runs `argv` with `extraEnv` added to the environment; its output goes to
// `log` (appended). The exit status, or -1 when it could not run.
inline int Run(const std::vector<std::string>& argv, const std::string& log,
               const std::vector<std::string>& extraEnv = {}) {
    std::vector<std::string> envText = extraEnv;
    for (char** e = environ; *e; ++e) {
        envText.emplace_back(*e);
    }
    std::vector<char*> args;
    for (const std::string& a : argv) {
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    std::vector<char*> env;
    for (const std::string& e : envText) {
        env.push_back(const_cast<char*>(e.c_str()));
    }
    env.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) {
        return -1;
    }
    if (pid == 0) {
        if (!log.empty()) {
            if (FILE* out = std::freopen(log.c_str(), "a", stdout)) {
                ::dup2(::fileno(out), STDERR_FILENO);
            }
        }
        ::execve(args[0], args.data(), env.data());
        ::_exit(127);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return -1;
        }
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline std::string Script() {
    return KIT_PRIVATE_CUPSD;
}

inline void Stop(const std::string& dir) {
    Run({Script(), "stop", dir}, "");
    auto& running = Running();
    running.erase(std::remove(running.begin(), running.end(), dir), running.end());
}

}  // namespace scheduler_detail

// Stops every scheduler still running.
inline void StopAllSchedulers() {
    const std::vector<std::string> dirs = scheduler_detail::Running();
    for (const std::string& dir : dirs) {
        scheduler_detail::Stop(dir);
    }
}

// True while a cupsd started with `dir`'s configuration runs (pgrep).
inline bool SchedulerProcessAlive(const std::string& dir) {
    return scheduler_detail::Run({"/usr/bin/pgrep", "-f", dir + "/root/cupsd.conf"}, "/dev/null") ==
           0;
}

class PrivateScheduler {
public:
    // Starts a scheduler in `dir`; `maxCopies` is its copies limit. With
    // `listen` ("ADDRESS:PORT") it also listens there over TCP.
    explicit PrivateScheduler(const std::filesystem::path& dir, int maxCopies = 9999,
                              const std::string& listen = {})
        : m_dir(std::filesystem::absolute(dir).string()) {
        std::filesystem::create_directories(m_dir);
        m_log = m_dir + "/private-cupsd.log";
        static const bool registered = [] { return std::atexit(StopAllSchedulers) == 0; }();
        (void)registered;
        scheduler_detail::Running().push_back(m_dir);
        m_running = scheduler_detail::Run({scheduler_detail::Script(), "start", m_dir}, m_log,
                                          {"MAXCOPIES=" + std::to_string(maxCopies),
                                           "LISTEN=" + listen}) == 0;
    }
    ~PrivateScheduler() {
        scheduler_detail::Stop(m_dir);
        RestoreEnvironment();
    }
    PrivateScheduler(const PrivateScheduler&) = delete;
    PrivateScheduler& operator=(const PrivateScheduler&) = delete;

    bool running() const { return m_running; }
    const std::string& dir() const { return m_dir; }

    // What the script said so far: the reason when it did not start.
    std::string log() const {
        std::ifstream in(m_log);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Adds an enabled queue from `ppd` and makes it the default.
    bool AddQueue(const std::string& name, const std::string& ppd) const {
        return scheduler_detail::Run({scheduler_detail::Script(), "queue", m_dir, name, ppd},
                                     m_log) == 0;
    }

    // Runs lpadmin with `args` against this scheduler.
    bool Admin(std::vector<std::string> args) const { return Command("lpadmin", std::move(args)); }

    // Runs the service's administration command `program` of /usr/sbin
    // (cupsreject, cupsaccept, ...) with `args` against this scheduler.
    bool Command(const std::string& program, std::vector<std::string> args) const {
        args.insert(args.begin(),
                    {scheduler_detail::Script(), "env", m_dir, "/usr/sbin/" + program});
        return scheduler_detail::Run(args, m_log) == 0;
    }

    // Sets this process's environment as `private-cupsd env` sets a client's
    // (and LANG=C, for the service's texts), until the scheduler goes.
    void SetClientEnvironment() {
        const std::pair<const char*, std::string> values[] = {
            {"CUPS_SERVER", m_dir + "/cups.sock"},  // a leading '/' means a UNIX socket
            {"CUPS_SERVERROOT", m_dir + "/clientroot"},
            {"HOME", m_dir + "/home"},
            {"TMPDIR", m_dir + "/tmp"},
            {"XDG_RUNTIME_DIR", m_dir + "/xdg"},
            {"DBUS_SYSTEM_BUS_ADDRESS", "unix:path=" + m_dir + "/no-system-bus"},
            {"LANG", "C"},
        };
        for (const auto& [name, value] : values) {
            Keep(name);
            ::setenv(name, value.c_str(), 1);
        }
        for (const char* name :
             {"LC_ALL", "LPDEST", "PRINTER", "CUPS_USER", "CUPS_ENCRYPTION", "IPP_PORT"}) {
            Keep(name);
            ::unsetenv(name);
        }
    }

    // The folder the service's temporary files go to.
    std::string tempDir() const { return m_dir + "/tmp"; }

private:
    void Keep(const char* name) {
        const char* value = std::getenv(name);
        m_saved.push_back({name, value != nullptr, value ? value : ""});
    }
    void RestoreEnvironment() {
        for (const Saved& s : m_saved) {
            if (s.had) {
                ::setenv(s.name, s.value.c_str(), 1);
            } else {
                ::unsetenv(s.name);
            }
        }
    }

    struct Saved {
        const char* name;
        bool had;
        std::string value;
    };
    std::vector<Saved> m_saved;
    std::string m_dir;
    std::string m_log;
    bool m_running = false;
};

}  // namespace kit_test
