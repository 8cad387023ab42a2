#include "platform/qt/QtFolderBrowser.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>

namespace platform {

std::optional<std::string> QtFolderBrowser::ChooseFolder(const std::string& title,
                                                         const std::string& start) {
    const QString folder = QFileDialog::getExistingDirectory(
        QApplication::activeWindow(), QString::fromStdString(title),
        QFile::decodeName(QByteArray::fromStdString(start)));
    if (folder.isEmpty()) {
        return std::nullopt;
    }
    return QFile::encodeName(folder).toStdString();
}

}  // namespace platform
