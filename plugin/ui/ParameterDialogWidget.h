// The parameter dialog "QXMODE" as a modal Qt dialog: the style name, the
// printer list, the Register, Cancel and Default buttons, and a tab control
// over the pages, which are the dialog's own children at the pages' place.
// The rules live in lanvex::ParameterDialog; this class only builds the
// windows and forwards what the user does.
//
// The window is made on the heap, and a host may delete it while it runs
// (ModalRun). So what must outlive it lives with the run on the caller's
// stack (RunQtParameterDialog): the rules, the dialog's result and the
// controls that the rules and the pages' commands reach, which go through
// to the widgets only while they live (GuardedControls).
#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "plugin/pages/ParameterDialog.h"
#include "plugin/ui/PageWidget.h"

class QTabWidget;

namespace lanvex::ui {

// The dialog's own template: 438 by 301 dialog units.
extern const PageTemplate kParameterDialogTemplate;

class ParameterDialogWidget final : public QDialog {
    Q_OBJECT
public:
    // What the window tells its run: a command of one of its own controls
    // (Esc and the close box give the cancel command), and the tab chosen.
    struct Events {
        std::function<void(int id, Notification what)> command;
        std::function<void(int index)> tabChanged;
    };

    explicit ParameterDialogWidget(Events events);
    ~ParameterDialogWidget() override;

    // Builds `page` as the dialog's next page with its tab; its commands see
    // `commandsSee` as the page's controls.
    PageWidget& AddPage(const PageOperations& page, PageControls& commandsSee);
    void ShowPage(int index, bool shown);
    // The tab header's selection, without telling the run.
    void SelectTab(int index);

    // The dialog's own controls, its tabs and its pages.
    PageWidget& DialogControls() { return *m_controls; }
    QTabWidget* Tabs() const { return m_tabs; }
    PageWidget* Page(int index) const;

public slots:
    void reject() override;  // Esc and the close box

private:
    Events m_events;
    PageWidget* m_controls;
    QTabWidget* m_tabs;
    std::vector<std::unique_ptr<PageWidget>> m_pages;
};

// The runner the library installs: the dialog, made and watched as
// ModalRun describes, or -1 where no window can be made.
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
