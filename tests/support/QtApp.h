// The one Qt application of a widget test program: made on first use and kept
// for the life of the process, since Qt allows a single application object
// and widgets made by one test may outlive it.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>

namespace kit_test {

inline void EnsureApplication() {
    if (qApp == nullptr) {
        static int argc = 1;
        static char name[] = "morvane";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
    }
}

// Makes the application before a test program's first test, for programs
// whose helpers need it outside any fixture.
class ApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override { EnsureApplication(); }
};

}  // namespace kit_test
