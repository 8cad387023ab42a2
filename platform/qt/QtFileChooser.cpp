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

std::optional<std::string> QtFileChooser::ChooseFile(const FileRequest& request) {
    QFileDialog dialog(QApplication::activeWindow());
    dialog.setFileMode(request.promptToCreate ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    QStringList filters;
    QFileDialog::Options options;
    for (const auto& [description, patterns] : request.filters) {
        QString text = QString::fromStdString(description);
        QString pattern = QString::fromStdString(patterns);
        // As in DialogFilter: "*.*" is every file, with or without a dot.
        if (pattern == "*.*") {
            pattern = "*";
            options |= QFileDialog::HideNameFilterDetails;
        }
        filters << text + " (" + pattern.replace(';', ' ') + ")";
    }
    dialog.setOptions(options);
    dialog.setNameFilters(filters);
    if (!request.directory.empty()) {
        dialog.setDirectory(QFile::decodeName(QByteArray::fromStdString(request.directory)));
    }
    if (!request.fileName.empty()) {
        dialog.selectFile(QFile::decodeName(QByteArray::fromStdString(request.fileName)));
    }
    QString suffix = QString::fromStdString(request.defaultExtension);
    while (suffix.startsWith('*') || suffix.startsWith('.')) {
        suffix.remove(0, 1);
    }
    dialog.setDefaultSuffix(suffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return Chosen(dialog.selectedFiles().first());
}

}  // namespace platform
