#include "platform/qt/QtHelpViewer.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace platform {

bool QtHelpViewer::ShowIndex(const std::string& path) {
    // The handler is started asynchronously and cannot report a missing
    // file, so the file must exist before it is handed over.
    QFileInfo file(QString::fromStdString(path));
    if (!file.isFile()) {
        return false;
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath()));
}

bool QtHelpViewer::ShowContext(const std::string& path, int) {
    return ShowIndex(path);
}

}  // namespace platform
