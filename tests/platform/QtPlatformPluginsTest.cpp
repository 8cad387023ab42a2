// Which of Qt's platforms count as installed: those whose plug-in Qt could
// load, found where Qt looks, against plug-ins of the tests' own in front
// of Qt's (tests/support/qpa): one that loads, and one that claims Qt's
// Wayland and minimal platforms but cannot be loaded.
#include "platform/qt/QtPlatformPlugins.h"

#include <dlfcn.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/TempDir.h"

namespace {

TEST(QtPlatformPlugins, APlatformCountsOnlyWhenQtCouldLoadThePlugInItWouldTake) {
    const std::string ours = (std::filesystem::current_path() / "kit-qt-plugins").string();
    const std::string ourFolder = ours + "/platforms";
    const std::string nowhereFirst = "/nowhere:" + ours;
    struct Case {
        const char* pluginPath;          // QT_PLUGIN_PATH; nullptr: unset
        const char* platformPluginPath;  // QT_QPA_PLATFORM_PLUGIN_PATH; nullptr: unset
        const char* platform;
        bool installed;
    } const cases[] = {
        {nullptr, nullptr, "offscreen", true},
        {nullptr, nullptr, "kit-loadable", false},  // not where Qt looks
        {nullptr, nullptr, "kit-none", false},
        {ours.c_str(), nullptr, "kit-loadable", true},
        {ours.c_str(), nullptr, "KIT-Loadable", true},  // in any case
        {ours.c_str(), nullptr, "offscreen", true},     // Qt's own, after ours
        // A file that claims the platform but cannot be loaded ...
        {ours.c_str(), nullptr, "kit-unloadable", false},
        // ... is the one Qt would take, in front of its own.
        {ours.c_str(), nullptr, "minimal", false},
        {nowhereFirst.c_str(), nullptr, "minimal", false},
        // Qt's own folder is searched after every one of QT_PLUGIN_PATH.
        {nowhereFirst.c_str(), nullptr, "offscreen", true},
        // The platform plug-in folder is tried first; where its plug-in
        // cannot be loaded, Qt searches on as usual.
        {nullptr, ourFolder.c_str(), "kit-loadable", true},
        {nullptr, ourFolder.c_str(), "kit-unloadable", false},
        {nullptr, ourFolder.c_str(), "minimal", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pluginPath ? c.pluginPath : "(unset)") + " " +
                     (c.platformPluginPath ? c.platformPluginPath : "(unset)") + " " + c.platform);
        kit_test::ScopedEnv pluginPath("QT_PLUGIN_PATH", c.pluginPath);
        kit_test::ScopedEnv platformPluginPath("QT_QPA_PLATFORM_PLUGIN_PATH", c.platformPluginPath);
        EXPECT_EQ(platform::QtPlatformPlugins().Installed(c.platform), c.installed);
    }
}

TEST(QtPlatformPlugins, APlugInThatLoadsStaysLoadedForQt) {
    const std::string ours = (std::filesystem::current_path() / "kit-qt-plugins").string();
    const std::string file = ours + "/platforms/libkit_loadable_platform.so";
    kit_test::ScopedEnv pluginPath("QT_PLUGIN_PATH", ours);
    ASSERT_TRUE(platform::QtPlatformPlugins().Installed("kit-loadable"));
    void* loaded = dlopen(file.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    EXPECT_NE(loaded, nullptr) << "Qt's own load of it then costs nothing";
    if (loaded != nullptr) {
        dlclose(loaded);
    }
}

}  // namespace
