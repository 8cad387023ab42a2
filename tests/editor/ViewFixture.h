// A new document with one initialised view, a recording message box and a
// fake clipboard, plus helpers to set and compare the 24 by 24 dots.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <utility>

#include "editor/doc/TevixDoc.h"
#include "editor/view/TevixView.h"
#include "platform/fakes/FakeClipboard.h"
#include "platform/fakes/FakeMessageBox.h"

namespace kit_test {

using Dot = std::pair<int, int>;
using Dots = std::set<Dot>;

inline editor::EditMatrix MatrixOf(const Dots& dots) {
    editor::EditMatrix m;
    for (auto [x, y] : dots) {
        m(x, y) = 1;
    }
    return m;
}

// A fixed irregular pattern, not symmetric under any flip or rotation.
inline editor::EditMatrix IrregularMatrix(unsigned seed = 1) {
    editor::EditMatrix m;
    unsigned v = seed * 2654435761u + 12345u;
    for (int x = 0; x < 24; ++x) {
        for (int y = 0; y < 24; ++y) {
            v = v * 1103515245u + 12345u;
            m(x, y) = static_cast<std::uint8_t>((v >> 16) & 1);
        }
    }
    m(0, 0) = 1;
    m(23, 0) = 0;
    m(0, 23) = 0;
    m(23, 23) = 0;
    return m;
}

// True when every byte outside the 24 by 24 dots is 0.
inline bool OutsideIsZero(const editor::EditMatrix& m) {
    for (int x = 0; x < editor::kMatrixSide; ++x) {
        for (int y = 0; y < editor::kMatrixSide; ++y) {
            if ((x >= 24 || y >= 24) && m(x, y) != 0) {
                return false;
            }
        }
    }
    return true;
}

class ViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(doc.OnNewDocument());
        view = std::make_unique<editor::CTevixView>(doc);
        ASSERT_TRUE(view->InitLayout());
    }

    platform::fakes::FakeMessageBox box;
    platform::fakes::FakeClipboard clipboard;
    editor::CTevixDoc doc;
    std::unique_ptr<editor::CTevixView> view;
};

}  // namespace kit_test
