// The parameter dialog "QXMODE" as a modal Qt dialog: the style name, the
// printer list, the Register, Cancel and Default buttons, and a tab control
// over the pages, which are the dialog's own children at the pages' place.
// The rules live in lanvex::ParameterDialog; this class only builds the
// windows and forwards what the user does.
#pragma once

#include <QDialog>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "plugin/pages/ParameterDialog.h"
#include "plugin/ui/PageWidget.h"

class QTabWidget;

namespace lanvex::ui {

// The dialog's own template: 438 by 301 dialog units.
extern const PageTemplate kParameterDialogTemplate;

class ParameterDialogWidget final : public QDialog, public ParameterDialogWindow {
    Q_OBJECT
public:
    ParameterDialogWidget(PrintParameterBlock& block, QWidget* owner);
    ~ParameterDialogWidget() override;

    // Opens the dialog for `flags` and runs it modally: its result, 1
    // registered, 0 cancelled, or a negative page result.
    int Run(const PageFlagArray& flags, std::string_view styleName);

    // For tests: the dialog's own controls, its tabs and its pages.
    PageWidget& DialogControls() { return *m_controls; }
    QTabWidget* Tabs() const { return m_tabs; }
    PageWidget* Page(int index) const;

    // ParameterDialogWindow.
    PageControls& Controls() override { return *m_controls; }
    PageControls& CreatePage(const PageOperations& page) override;
    void ShowPage(int index, bool shown) override;
    void SelectTab(int index) override;
    void EndDialog(int result) override;

public slots:
    void reject() override;  // Esc and the close box

private:
    PageWidget* m_controls;
    QTabWidget* m_tabs;
    std::vector<std::unique_ptr<PageWidget>> m_pages;
    ParameterDialog m_rules;
    std::optional<int> m_result;
};

// The runner the library installs: the dialog, owned by the calling
// thread's active window as ModalRun describes, or -1 where no window can
// be made.
int RunQtParameterDialog(PrintParameterBlock& block, std::string_view styleName);

// The version dialog "QXABOUT". Nothing in the library opens it.
class AboutDialog final : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* owner);

public slots:
    void reject() override;  // the close box ends it with 1 too
};

}  // namespace lanvex::ui
