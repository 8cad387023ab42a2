// Qt's own texts (standard buttons, the file dialog, window menus) in
// Japanese, so that they match the rest of the editor.
#pragma once

class QCoreApplication;

namespace platform {

// Installs Qt's Japanese translation into `app`; false when the translation
// files are not installed, in which case Qt keeps its English texts.
bool InstallJapaneseQtTexts(QCoreApplication& app);

}  // namespace platform
