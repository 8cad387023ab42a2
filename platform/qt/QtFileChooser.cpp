#include "platform/qt/QtFileChooser.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>

namespace platform {
namespace {

// "*.*" means every file on the desktop the texts come from; here it would
// only match names with a dot, and pattern files need none. The dialog gets
// "*" as its pattern and shows the filter's text as it stands.
QString DialogFilter(const std::string& filter, QFileDialog::Options& options) {
    QString text = QString::fromStdString(filter);
    if (text.endsWith("(*.*)")) {
        options |= QFileDialog::HideNameFilterDetails;
        text += " (*)";
    }
    return text;
}

std::optional<std::string> Chosen(const QString& path) {
    if (path.isEmpty()) {
        return std::nullopt;
    }
    return QFile::encodeName(path).toStdString();
}

}  // namespace

std::optional<std::string> QtFileChooser::ChooseOpenPath(const std::string& title,
                                                         const std::string& filter) {
    QFileDialog::Options options;
    const QString filters = DialogFilter(filter, options);
    return Chosen(QFileDialog::getOpenFileName(QApplication::activeWindow(),
                                               QString::fromStdString(title), QString(), filters,
                                               nullptr, options));
}

std::optional<std::string> QtFileChooser::ChooseSavePath(const std::string& title,
                                                         const std::string& filter,
                                                         const std::string& current) {
    QFileDialog::Options options;
    const QString filters = DialogFilter(filter, options);
    return Chosen(QFileDialog::getSaveFileName(
        QApplication::activeWindow(), QString::fromStdString(title),
        QFile::decodeName(QByteArray::fromStdString(current)), filters, nullptr, options));
}

}  // namespace platform
