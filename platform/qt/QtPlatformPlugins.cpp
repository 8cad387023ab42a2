#include "platform/qt/QtPlatformPlugins.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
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

// Qt looks for platform plug-ins in these folders; a name that none of them
// offers makes it give up the process.
QStringList PluginFolders() {
    QStringList folders;
    const QString own = Value("QT_QPA_PLATFORM_PLUGIN_PATH");
    if (!own.isEmpty()) {
        folders << own;
    }
    for (const QString& p :
         Value("QT_PLUGIN_PATH").split(QDir::listSeparator(), Qt::SkipEmptyParts)) {
        folders << p + QStringLiteral("/platforms");
    }
    folders << QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms");
    return folders;
}

}  // namespace

bool QtPlatformPlugins::Installed(const std::string& name) const {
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

}  // namespace platform
