#include "platform/qt/QtFileChooser.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>

namespace platform {

std::optional<std::string> QtFileChooser::ChooseOpenPath(const std::string& title,
                                                         const std::string& filter) {
    QString path =
        QFileDialog::getOpenFileName(QApplication::activeWindow(), QString::fromStdString(title),
                                     QString(), QString::fromStdString(filter));
    if (path.isEmpty()) {
        return std::nullopt;
    }
    return QFile::encodeName(path).toStdString();
}

std::optional<std::string> QtFileChooser::ChooseSavePath(const std::string& title,
                                                         const std::string& filter,
                                                         const std::string& current) {
    QString path = QFileDialog::getSaveFileName(
        QApplication::activeWindow(), QString::fromStdString(title),
        QFile::decodeName(QByteArray::fromStdString(current)), QString::fromStdString(filter));
    if (path.isEmpty()) {
        return std::nullopt;
    }
    return QFile::encodeName(path).toStdString();
}

}  // namespace platform
