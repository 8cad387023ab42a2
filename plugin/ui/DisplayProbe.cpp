#include "plugin/ui/DisplayProbe.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QPluginLoader>
#include <QString>
#include <QStringList>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/DisplayServers.h"

namespace lanvex::ui {
namespace {

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

std::vector<std::string> Candidates() {
    std::vector<std::string> out;
    const std::string named = Env("QT_QPA_PLATFORM");
    if (!named.empty()) {
        std::size_t start = 0;
        while (start <= named.size()) {
            std::size_t end = named.find(';', start);
            if (end == std::string::npos) {
                end = named.size();
            }
            if (end > start) {
                out.push_back(named.substr(start, end - start));
            }
            start = end + 1;
        }
        return out;
    }
    if (!Env("WAYLAND_DISPLAY").empty() || Env("XDG_SESSION_TYPE") == "wayland") {
        out.push_back("wayland");
    }
    out.push_back("xcb");
    return out;
}

// The platform's name without its options ("xcb:option" gives "xcb"), in
// lower case as Qt compares them.
std::string NameOf(std::string_view spec) {
    std::string name(spec.substr(0, spec.find(':')));
    for (char& c : name) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return name;
}

// Whether the platform `name` can be reached; an X server that answers is
// left connected in `xServer`.
bool Reachable(const std::string& name, platform::XServerConnection& xServer) {
    if (name == "offscreen" || name == "minimal") {
        return true;
    }
    if (name == "xcb") {
        xServer = platform::ConnectXServer();
        return xServer.IsOpen();
    }
    if (name.starts_with("wayland")) {
        return platform::CompositorAnswers();
    }
    return false;
}

// Qt looks for platform plug-ins in these folders; a name that none of them
// offers makes it give up the process.
QStringList PluginFolders() {
    QStringList folders;
    const std::string own = Env("QT_QPA_PLATFORM_PLUGIN_PATH");
    if (!own.empty()) {
        folders << QString::fromLocal8Bit(own.c_str());
    }
    const QString paths = QString::fromLocal8Bit(Env("QT_PLUGIN_PATH").c_str());
    for (const QString& p : paths.split(QDir::listSeparator(), Qt::SkipEmptyParts)) {
        folders << p + QStringLiteral("/platforms");
    }
    folders << QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms");
    return folders;
}

bool PluginInstalled(const std::string& name) {
    const QString key = QString::fromStdString(name);
    for (const QString& folder : PluginFolders()) {
        const QDir dir(folder);
        for (const QString& file : dir.entryList(QDir::Files)) {
            // The plug-in's meta data is read from the file; nothing is loaded.
            QPluginLoader loader(dir.filePath(file));
            const QJsonObject meta = loader.metaData();
            if (!meta.value(QStringLiteral("IID"))
                     .toString()
                     .startsWith(QStringLiteral(
                         "org.qt-project.Qt.QPA.QPlatformIntegrationFactoryInterface"))) {
                continue;
            }
            const QJsonArray keys = meta.value(QStringLiteral("MetaData"))
                                        .toObject()
                                        .value(QStringLiteral("Keys"))
                                        .toArray();
            for (const auto& k : keys) {
                if (k.toString().compare(key, Qt::CaseInsensitive) == 0) {
                    return true;
                }
            }
        }
    }
    return false;
}

}  // namespace

ReachableDisplay ReachablePlatform() {
    for (const std::string& spec : Candidates()) {
        const std::string name = NameOf(spec);
        ReachableDisplay found{spec, {}};
        if (Reachable(name, found.xServer) && PluginInstalled(name)) {
            return found;
        }
    }
    return {};
}

}  // namespace lanvex::ui
