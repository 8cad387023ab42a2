// Following symbolic links to the file a save writes. A save resolves the
// last link of a path itself, since a dangling link names a file it creates
// and a link must stay a link; the system resolves every other one. So it
// follows a link only where the system would follow it for this user: in a
// folder that is both sticky and writable by everyone (the temporary folder,
// a shared drop folder) the system, while it protects links there
// (fs.protected_symlinks), follows a link only for the link's owner or the
// folder's owner. Otherwise another user could plant a link there that
// turns a save of a shared file into a save over a file of the saver's own.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace platform {

// What the system weighs before it follows one link.
struct LinkFacts {
    bool protectedLinks = true;  // fs.protected_symlinks is on
    uid_t follower = 0;          // the user following it (the process's effective user)
    uid_t linkOwner = 0;
    uid_t folderOwner = 0;  // of the folder the link stands in
    mode_t folderMode = 0;
};

// Whether the system follows the link, by its own rule: always while links
// are not protected; else unless the link stands in a sticky folder that
// everyone may write, and neither the follower nor the folder's owner owns
// it. Root is held to the rule as anyone is.
bool MayFollowLink(const LinkFacts& facts);

// Whether this machine protects links now (fs.protected_symlinks); a
// setting that cannot be read counts as on, as it is on most systems.
bool LinksProtected();

// Makes LinksProtected answer `protect` (tests); nullopt restores the
// machine's setting. Gives the answer it replaces.
std::optional<bool> OverrideLinksProtected(std::optional<bool> protect);

// The folder the last name of `path` stands in: "." for a bare name, "/"
// for a name at the root.
std::string FolderOf(const std::string& path);

// Follows the links at the end of `path` to the file they name, which need
// not exist yet; the folders on the way are the system's to resolve.
// Nothing when a link is one the system would not follow for this user
// (errno EACCES), when the links loop (ELOOP), or when a path on the way
// cannot be looked at.
std::optional<std::string> FollowLinksAsTheSystemWould(std::string path);

}  // namespace platform
