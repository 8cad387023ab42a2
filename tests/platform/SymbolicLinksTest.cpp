/*
 * Runs a table of made-up link facts through MayFollowLink, with no real links, folders or users
 * involved, and compares the answers with what the system would do.
 */
#include "platform/SymbolicLinks.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using platform::LinkFacts;
using platform::MayFollowLink;

constexpr uid_t kRoot = 0, kSaver = 1000, kOther = 1001;
constexpr mode_t kShared = S_ISVTX | 0777;  // as the temporary folder is

// Whom the system follows a link for, by who owns the link and the folder
// it stands in.
TEST(MayFollowLink, FollowsAsTheSystemDoes) {
    struct Case {
        const char* name;
        // In order: whether links are protected, who follows, who owns the link, who owns the
        // folder, and the folder's mode. A protected link is refused only in a folder that is both
        // sticky and writable by everyone, and only when its owner is neither the follower nor the
        // folder's owner; 0775 lacks the write bit for others, so it passes.
        LinkFacts facts;
        bool follows;
    };
    // clang-format off
    const Case cases[] = {
        {"another's link in a shared folder",      {true, kSaver, kOther, kRoot, kShared},          false},
        {"root follows another's link",            {true, kRoot, kOther, kRoot, kShared},           false},
        {"another's link, folder of a third user", {true, kSaver, kOther, kRoot + 5, kShared},      false},
        {"unprotected: any link",                  {false, kSaver, kOther, kRoot, kShared},         true},
        {"the saver's own link",                   {true, kSaver, kSaver, kRoot, kShared},          true},
        {"the folder owner's link",                {true, kSaver, kOther, kOther, kShared},         true},
        {"root's link in root's folder",           {true, kSaver, kRoot, kRoot, kShared},           true},
        {"a folder everyone writes, not sticky",   {true, kSaver, kOther, kRoot, 0777},             true},
        {"a sticky folder only its group writes",  {true, kSaver, kOther, kRoot, S_ISVTX | 0775},   true},
        {"the user's own folder",                  {true, kSaver, kOther, kSaver, 0755},            true},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(MayFollowLink(c.facts), c.follows) << c.name;
    }
}

}  // namespace
