// The one private scheduler of a test program (see PrivateScheduler.h): its
// folder, the scheduler, and whether its queues were all added. A fixture
// starts it in SetUpTestSuite, checks Ready() in SetUp and stops it in
// TearDownTestSuite.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "tests/support/PrivateScheduler.h"
#include "tests/support/TempDir.h"

namespace kit_test {

// A PPD of tests/data/cups.
inline std::string TestPpd(const char* name) {
    return std::string(KIT_TEST_DATA) + "/cups/" + name;
}

class ProgramScheduler {
public:
    // Starts the scheduler, runs `addQueues` on it (the last queue it adds
    // is the default), and points this program's libcups at it.
    void Start(const std::function<bool(PrivateScheduler&)>& addQueues, int maxCopies = 9999) {
        m_folder = std::make_unique<TempDir>();
        m_scheduler = std::make_unique<PrivateScheduler>(m_folder->path() / "cups", maxCopies);
        if (!m_scheduler->running()) {
            return;
        }
        m_ready = addQueues(*m_scheduler);
        m_scheduler->SetClientEnvironment();
    }

    // Stops the scheduler; true when no process of it is left.
    bool Stop() {
        const std::string dir = m_scheduler ? m_scheduler->dir() : std::string();
        m_scheduler.reset();
        m_folder.reset();
        return dir.empty() || !SchedulerProcessAlive(dir);
    }

    ::testing::AssertionResult Ready() const {
        if (!m_scheduler || !m_scheduler->running()) {
            return ::testing::AssertionFailure() << "cupsd did not start:\n"
                                                 << (m_scheduler ? m_scheduler->log() : "");
        }
        if (!m_ready) {
            return ::testing::AssertionFailure() << m_scheduler->log();
        }
        return ::testing::AssertionSuccess();
    }

    PrivateScheduler& operator*() const { return *m_scheduler; }
    PrivateScheduler* operator->() const { return m_scheduler.get(); }

private:
    std::unique_ptr<TempDir> m_folder;
    std::unique_ptr<PrivateScheduler> m_scheduler;
    bool m_ready = false;
};

}  // namespace kit_test
