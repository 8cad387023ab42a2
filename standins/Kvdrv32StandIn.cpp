// Our own print driver in place of KVDRV32: it prints nothing, but writes
// each job's bytes, exactly as received, to a file, and records the driver
// string and the job title beside it.
//
// Environment (read when a job opens):
//   KVDRV32_OUTPUT       the file that receives the job's bytes; emptied at
//                        each open (default "KVDRV32.out" in the current
//                        folder). The driver string and title go to the same
//                        name with ".job" appended, as "spec=" and "title="
//                        lines.
//   KVDRV32_JOURNAL      file to which open, refusals and close append a line
//   KVDRV32_REFUSE_OPEN  non-zero: kvprint_open refuses the job
//   KVDRV32_REFUSE_BYTE  N: the N-th byte of a job (from 1) is refused
// A byte value above 255 is refused too, so a caller that sign-extends shows.
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

#include "common/Kvdrv32.h"

#define KIT_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

std::mutex g_lock;
std::FILE* g_out = nullptr;
unsigned long g_sent = 0;      // bytes accepted in this job
unsigned long g_received = 0;  // calls of kvprint_chr in this job
unsigned long g_refuseAt = 0;  // 0: refuse none

long EnvNumber(const char* name) {
    const char* v = std::getenv(name);
    return v && *v ? std::strtol(v, nullptr, 10) : 0;
}

void Journal(const std::string& line) {
    const char* path = std::getenv("KVDRV32_JOURNAL");
    if (!path || !*path) {
        return;
    }
    if (std::FILE* f = std::fopen(path, "ab")) {
        std::fputs(line.c_str(), f);
        std::fputc('\n', f);
        std::fclose(f);
    }
}

void CloseOutput() {
    if (g_out) {
        std::fclose(g_out);
        g_out = nullptr;
    }
}

}  // namespace

KIT_EXPORT int kvprint_open(std::int32_t, void*, const char* driverSpec, void*, const char* title,
                            std::int32_t, double, const char*) {
    std::lock_guard guard(g_lock);
    CloseOutput();
    std::string spec = driverSpec ? driverSpec : "";
    std::string name = title ? title : "";
    if (EnvNumber("KVDRV32_REFUSE_OPEN") != 0) {
        Journal("kvprint_open spec=" + spec + " title=" + name + " result=0");
        return 0;
    }
    const char* out = std::getenv("KVDRV32_OUTPUT");
    std::string path = out && *out ? out : "KVDRV32.out";
    g_out = std::fopen(path.c_str(), "wb");
    if (std::FILE* job = std::fopen((path + ".job").c_str(), "wb")) {
        std::fprintf(job, "spec=%s\ntitle=%s\n", spec.c_str(), name.c_str());
        std::fclose(job);
    }
    g_sent = 0;
    g_received = 0;
    long refuse = EnvNumber("KVDRV32_REFUSE_BYTE");
    g_refuseAt = refuse > 0 ? static_cast<unsigned long>(refuse) : 0;
    Journal("kvprint_open spec=" + spec + " title=" + name + " result=" + (g_out ? "1" : "0"));
    return g_out ? 1 : 0;
}

KIT_EXPORT int kvprint_chr(std::int32_t, unsigned int byte) {
    std::lock_guard guard(g_lock);
    if (!g_out) {
        return 0;
    }
    ++g_received;
    if (byte > 0xFF) {
        Journal("kvprint_chr refused value=" + std::to_string(byte));
        return 0;
    }
    if (g_received == g_refuseAt) {
        Journal("kvprint_chr refused n=" + std::to_string(g_received));
        return 0;
    }
    std::fputc(static_cast<int>(byte), g_out);
    ++g_sent;
    return 1;
}

KIT_EXPORT int kvprint_close(std::int32_t) {
    std::lock_guard guard(g_lock);
    Journal("kvprint_close bytes=" + std::to_string(g_sent));
    CloseOutput();
    g_sent = 0;
    g_received = 0;
    return 1;
}
