#include "platform/qt/QtPlatformPlugins.h"

#include <QDir>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibrary>
#include <QLibraryInfo>
#include <QPluginLoader>
#include <QString>
#include <QStringList>
#include <cstdlib>

namespace platform {
namespace {

QString Value(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? QString::fromLocal8Bit(value) : QString();
}

// The folders of Qt's own search, in its order: it adds the folder
// QT_QPA_PLATFORM_PLUGIN_PATH names to its plug-in folders first.
QStringList SearchFolders(const QString& own) {
    QStringList folders;
    if (!own.isEmpty()) {
        folders << own + QStringLiteral("/platforms");
    }
    for (const QString& p :
         Value("QT_PLUGIN_PATH").split(QDir::listSeparator(), Qt::SkipEmptyParts)) {
        folders << p + QStringLiteral("/platforms");
    }
    folders << QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms");
    return folders;
}

// Whether the plug-in meta data `meta` claims the platform `key`.
bool Claims(const QJsonObject& meta, const QString& key) {
    if (!meta.value(QStringLiteral("IID"))
             .toString()
             .startsWith(
                 QStringLiteral("org.qt-project.Qt.QPA.QPlatformIntegrationFactoryInterface"))) {
        return false;
    }
    const QJsonArray keys =
        meta.value(QStringLiteral("MetaData")).toObject().value(QStringLiteral("Keys")).toArray();
    for (const auto& k : keys) {
        if (k.toString().compare(key, Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

// The first file in `folders` that claims the platform `key`, each folder
// read in the order the system lists it, as Qt reads it; empty for none.
// Nothing is loaded.
QString FirstClaiming(const QStringList& folders, const QString& key) {
    for (const QString& folder : folders) {
        QDirIterator files(folder, QDir::Files);
        while (files.hasNext()) {
            const QString path = files.next();
            if (Claims(QPluginLoader(path).metaData(), key)) {
                return path;
            }
        }
    }
    return {};
}

// Whether Qt could load the plug-in `path`: loaded as Qt loads it, it
// stays loaded when it can be (see the header).
bool Loads(const QString& path) {
    QPluginLoader loader(path);
    loader.setLoadHints(QLibrary::PreventUnloadHint);
    return loader.load();
}

}  // namespace

bool QtPlatformPlugins::Installed(const std::string& name) const {
    const QString key = QString::fromStdString(name);
    const QString own = Value("QT_QPA_PLATFORM_PLUGIN_PATH");
    if (!own.isEmpty()) {
        const QString file = FirstClaiming({own}, key);
        if (!file.isEmpty() && Loads(file)) {
            return true;
        }
    }
    const QString file = FirstClaiming(SearchFolders(own), key);
    return !file.isEmpty() && Loads(file);
}

}  // namespace platform
