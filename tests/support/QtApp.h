// The one Qt application of a widget test program: made on first use and kept
// for the life of the process, since Qt allows a single application object
// and widgets made by one test may outlive it.
#pragma once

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

}  // namespace kit_test
