#include "platform/MessageBox.h"

#include <gtest/gtest.h>

#include "platform/fakes/FakeMessageBox.h"

namespace {

using namespace platform;

TEST(MessageBox, FakeRecordsAndAnswersFromScriptThenRestores) {
    MessageBox* before = &Messages();
    {
        fakes::FakeMessageBox fake;
        fake.answers = {MsgAnswer::No};
        EXPECT_EQ(&Messages(), &fake);
        EXPECT_EQ(Messages().Show("Tevix", "消去しますか?", MsgIcon::Question, MsgButtons::YesNo),
                  MsgAnswer::No);
        EXPECT_EQ(Messages().Show("Tevix", "two", MsgIcon::Exclamation, MsgButtons::YesNo),
                  MsgAnswer::Yes);
        ASSERT_EQ(fake.shown.size(), 2u);
        EXPECT_EQ(fake.shown[0].caption, "Tevix");
        EXPECT_EQ(fake.shown[0].icon, MsgIcon::Question);
        EXPECT_EQ(fake.LastText(), "two");
    }
    EXPECT_EQ(&Messages(), before);
}

}  // namespace
