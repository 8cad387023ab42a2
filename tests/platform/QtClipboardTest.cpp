/*
 * Runs QtClipboard against Qt's own clipboard: a picture put through it must come back equal,
 * content placed directly through Qt must be read or turned down, and watchers must hear of
 * changes. That clipboard is shared by the whole process, so the fixture empties it before each
 * test and makes at most one application for the suite.
 */
#include "platform/qt/QtClipboard.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

namespace {

using platform::ClipboardRead;
using platform::MonoImage;

class QtClipboardTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Qt allows one application object per process, so one that already exists is used. The
        // locals are static because QGuiApplication keeps referring to argc and argv for as long
        // as it lives.
        if (QGuiApplication::instance() == nullptr) {
            static int argc = 1;
            static char name[] = "platform_qt_tests";
            static char* argv[] = {name, nullptr};
            static QGuiApplication app(argc, argv);
        }
    }
    void SetUp() override { QGuiApplication::clipboard()->clear(); }

    platform::QtClipboard clipboard;
};

TEST_F(QtClipboardTest, MonochromePictureRoundTrips) {
    ASSERT_TRUE(clipboard.Open());
    EXPECT_FALSE(clipboard.HasPicture());
    MonoImage out;
    EXPECT_EQ(clipboard.GetPicture(out), ClipboardRead::NoPicture);

    MonoImage picture(5, 3);
    // The marks run along one diagonal, so a picture flipped left to right or top to bottom would
    // not compare equal.
    picture.SetBlack(0, 0, true);
    picture.SetBlack(4, 2, true);
    picture.SetBlack(2, 1, true);
    ASSERT_TRUE(clipboard.PutPicture(picture));
    clipboard.Close();
    EXPECT_TRUE(clipboard.HasPicture());
    ASSERT_EQ(clipboard.GetPicture(out), ClipboardRead::Ok);
    EXPECT_EQ(out, picture);
}

TEST_F(QtClipboardTest, OnlyExactWhiteStaysWhite) {
    QImage colour(4, 1, QImage::Format_RGB32);
    colour.setPixel(0, 0, qRgb(255, 255, 255));
    // A single step below white in one channel already counts as black; no brightness threshold is
    // involved.
    colour.setPixel(1, 0, qRgb(254, 255, 255));
    colour.setPixel(2, 0, qRgb(255, 0, 0));
    colour.setPixel(3, 0, qRgb(0, 0, 0));
    QGuiApplication::clipboard()->setImage(colour);
    MonoImage out;
    ASSERT_EQ(clipboard.GetPicture(out), ClipboardRead::Ok);
    ASSERT_EQ(out.width, 4);
    EXPECT_FALSE(out.IsBlack(0, 0));
    EXPECT_TRUE(out.IsBlack(1, 0));
    EXPECT_TRUE(out.IsBlack(2, 0));
    EXPECT_TRUE(out.IsBlack(3, 0));
}

TEST_F(QtClipboardTest, TextAloneIsNoPicture) {
    QGuiApplication::clipboard()->setText("F040");
    EXPECT_FALSE(clipboard.HasPicture());
    MonoImage out;
    EXPECT_EQ(clipboard.GetPicture(out), ClipboardRead::NoPicture);
}

// What Qt reports as a change of the clipboard (here the test sets it
// itself) reaches the watchers, with the answer Qt's platform has at hand.
TEST_F(QtClipboardTest, ChangesReachTheWatchers) {
    struct Watcher final : platform::ClipboardWatcher {
        void PictureOfferChanged() override { ++told; }
        int told = 0;
    } watcher;
    // SetUp has cleared the clipboard, so the answer starts as no picture. The first image changes
    // it, the first text changes it back, and the second text changes nothing.
    clipboard.AddWatcher(&watcher);
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.fill(Qt::black);
    QGuiApplication::clipboard()->setImage(picture);
    EXPECT_TRUE(clipboard.HasPicture());
    EXPECT_EQ(watcher.told, 1);
    QGuiApplication::clipboard()->setText("F040");
    EXPECT_FALSE(clipboard.HasPicture());
    EXPECT_EQ(watcher.told, 2);
    QGuiApplication::clipboard()->setText("F041");
    EXPECT_EQ(watcher.told, 2) << "told only when the answer changes";
    // The watcher is a local of this test while the clipboard belongs to the fixture and lives
    // longer, so it has to be removed before the test returns.
    clipboard.RemoveWatcher(&watcher);
    QGuiApplication::clipboard()->setImage(picture);
    EXPECT_EQ(watcher.told, 2);
}

}  // namespace
