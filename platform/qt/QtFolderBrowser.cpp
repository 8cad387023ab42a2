/*
 * Asks for a directory with a QFileDialog limited to folders and leaves the rest to RunFileDialog,
 * so cancelling, deletion and an accepted path come out as they do for files.
 */
#include "platform/qt/QtFolderBrowser.h"

#include <QFile>
#include <QFileDialog>

#include "platform/qt/QtFileChooser.h"

namespace platform {

std::optional<std::string> QtFolderBrowser::ChooseFolder(const std::string& title,
                                                         const std::string& start) {
    auto* dialog = new QFileDialog(m_owner.ParentForNewDialog(), QString::fromStdString(title),
                                   QFile::decodeName(QByteArray::fromStdString(start)));
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    return RunFileDialog(m_owner, dialog);
}

}  // namespace platform
