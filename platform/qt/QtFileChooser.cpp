/*
 * Builds a QFileDialog for opening, saving or a detailed request, and turns its outcome into a
 * path or nothing. Each chooser method sets up its dialog on the heap and hands it to
 * RunFileDialog, which runs it through the owner, reads the choice and deletes the dialog. Paths
 * cross between std::string and QString through QFile's name encoding, while titles and filters
 * are taken as UTF-8.
 */
#include "platform/qt/QtFileChooser.h"

#include <QFile>
#include <QFileDialog>
#include <QPointer>

namespace platform {
namespace {

// "*.*" means every file on the desktop the texts come from; here it would
// only match names with a dot, and pattern files need none. The dialog gets
// "*" as its pattern and shows the filter's text as it stands.
QString DialogFilter(const std::string& filter, QFileDialog::Options& options) {
    QString text = QString::fromStdString(filter);
    if (text.endsWith("(*.*)")) {
        // With details hidden only the last parenthesised part is dropped from view: "All (*.*)"
        // becomes "All (*.*) (*)", is shown as "All (*.*)" and matches by "*".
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

QString Path(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

}  // namespace

std::optional<std::string> RunFileDialog(DialogOwner& owner, QFileDialog* made) {
    const QPointer<QFileDialog> dialog = made;
    // The closure holds its own QPointer, so a call after the dialog's deletion does nothing.
    const int result = owner.RunModal(*dialog, [dialog] {
        if (dialog) {
            dialog->reject();
        }
    });
    // This test comes before `result` is used: whatever exec() returned, a deleted dialog has no
    // selection to read.
    if (dialog.isNull()) {
        return std::nullopt;
    }
    std::optional<std::string> chosen;
    if (result == QDialog::Accepted && !dialog->selectedFiles().isEmpty()) {
        chosen = Chosen(dialog->selectedFiles().first());
    }
    delete dialog.data();
    return chosen;
}

std::optional<std::string> QtFileChooser::ChooseOpenPath(const std::string& title,
                                                         const std::string& filter) {
    QFileDialog::Options options;
    const QString filters = DialogFilter(filter, options);
    auto* dialog = new QFileDialog(m_owner.ParentForNewDialog(), QString::fromStdString(title),
                                   QString(), filters);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setOptions(options);
    return RunFileDialog(m_owner, dialog);
}

std::optional<std::string> QtFileChooser::ChooseSavePath(const std::string& title,
                                                         const std::string& filter,
                                                         const std::string& current) {
    QFileDialog::Options options;
    const QString filters = DialogFilter(filter, options);
    auto* dialog = new QFileDialog(m_owner.ParentForNewDialog(), QString::fromStdString(title),
                                   Path(current), filters);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setOptions(options);
    return RunFileDialog(m_owner, dialog);
}

std::optional<std::string> QtFileChooser::ChooseFile(const FileRequest& request) {
    auto* dialog = new QFileDialog(m_owner.ParentForNewDialog());
    // AnyFile accepts a name that does not exist yet; ExistingFile refuses it.
    dialog->setFileMode(request.promptToCreate ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    QStringList filters;
    QFileDialog::Options options;
    for (const auto& [description, patterns] : request.filters) {
        QString text = QString::fromStdString(description);
        QString pattern = QString::fromStdString(patterns);
        // As in DialogFilter: "*.*" is every file, with or without a dot.
        if (pattern == "*.*") {
            pattern = "*";
            // The option belongs to the whole dialog, so one such filter hides the patterns of the
            // others too.
            options |= QFileDialog::HideNameFilterDetails;
        }
        // Qt's filter syntax separates patterns by spaces: "Sources" with "*.c;*.h" becomes
        // "Sources (*.c *.h)".
        filters << text + " (" + pattern.replace(';', ' ') + ")";
    }
    dialog->setOptions(options);
    dialog->setNameFilters(filters);
    if (!request.directory.empty()) {
        dialog->setDirectory(Path(request.directory));
    }
    if (!request.fileName.empty()) {
        dialog->selectFile(Path(request.fileName));
    }
    QString suffix = QString::fromStdString(request.defaultExtension);
    // Leaves the bare suffix: "*.txt" loses "*" and then "." to become "txt", while "*" alone ends
    // empty, which adds no suffix.
    while (suffix.startsWith('*') || suffix.startsWith('.')) {
        suffix.remove(0, 1);
    }
    dialog->setDefaultSuffix(suffix);
    return RunFileDialog(m_owner, dialog);
}

}  // namespace platform
