#include "plugin/ui/ParameterDialogWidget.h"

#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <optional>

#include "plugin/WindowAccess.h"
#include "plugin/pages/HelpTables.h"
#include "plugin/ui/GuardedControls.h"
#include "plugin/ui/PageFactory.h"
#include "plugin/ui/ResourceImages.h"
#include "plugin/ui/UiText.h"
#include "plugin/ui/WindowHost.h"

namespace lanvex::ui {
namespace {

constexpr ControlTemplate kParameterDialogControls[] = {
    {-1, ControlKind::Label, "スタイル名(&U)", 18, 11, 58, 8},
    {kStyleNameEdit, ControlKind::Edit, "", 85, 9, 260, 12},
    {-1, ControlKind::Label, "プリンタ名(&N)", 18, 27, 58, 8},
    {kPrinterList, ControlKind::DropDownList, "", 85, 25, 260, 81, kSorted | kVerticalScroll},
    {-1, ControlKind::EtchedFrame, "", 8, 3, 422, 42},
    {-1, ControlKind::GroupFrame, "", 356, 56, 74, 242},
    {kRegisterButton, ControlKind::PushButton, "登録", 370, 70, 52, 20},
    {kCancelButton, ControlKind::PushButton, "取消", 370, 100, 52, 20},
    {kDefaultButton, ControlKind::PushButton, "デフォルト", 370, 130, 52, 20},
    // Carries no command, and no longer takes Enter (see the constructor).
    {115, ControlKind::DefaultPushButton, "Button1", 373, 161, 50, 14, kHidden | kDisabled},
};

constexpr const char* kTitle = "パラメータ設定";

}  // namespace

const PageTemplate kParameterDialogTemplate{438, 301, kParameterDialogControls};

ParameterDialogWidget::ParameterDialogWidget(Events events) : m_events(std::move(events)) {
    setWindowTitle(FromUtf8(kTitle));
    setWindowFlag(Qt::WindowContextHelpButtonHint, true);
    setModal(true);

    m_controls = new PageWidget(kParameterDialogTemplate, this);
    m_controls->SetHelpTable(kParameterDialogHelp);
    setFont(m_controls->font());
    setFixedSize(m_controls->size());
    m_controls->SetNotify([this](int id, Notification what) {
        if (id != kStyleNameEdit) {
            m_events.command(id, what);
        }
    });
    // Enter presses the push button that has the focus and, with the focus
    // anywhere else, Register. The hidden default button of the template
    // then never takes Enter; it still carries no command.
    for (QPushButton* b : m_controls->findChildren<QPushButton*>()) {
        b->setAutoDefault(true);
    }
    if (auto* registerButton = qobject_cast<QPushButton*>(m_controls->Control(kRegisterButton))) {
        registerButton->setDefault(true);
    }

    // The tab control: 10 and 70 pixels in, as wide as the client less 128
    // pixels and as high as it less 74. The pages are the dialog's children
    // above it, not its own.
    m_tabs = new QTabWidget(this);
    m_tabs->setFont(m_controls->font());
    m_tabs->setGeometry(10, 70, width() - 128, height() - 74);
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        if (index >= 0) {
            m_events.tabChanged(index);
        }
    });
}

ParameterDialogWidget::~ParameterDialogWidget() {
    // The children outlive this object's own members; nothing they do while
    // they are taken down may reach the run any more.
    m_controls->SetNotify({});
    QObject::disconnect(m_tabs, nullptr, this, nullptr);
}

PageWidget* ParameterDialogWidget::Page(int index) const {
    return index >= 0 && index < static_cast<int>(m_pages.size()) ? m_pages[index].get() : nullptr;
}

PageWidget& ParameterDialogWidget::AddPage(const PageOperations& page, PageControls& commandsSee) {
    std::unique_ptr<PageWidget> widget = MakePage(page, this, &commandsSee);
    widget->move(m_controls->Units().Rect(kPageX, kPageY, kPageWidth, kPageHeight).topLeft());
    widget->raise();
    {
        const QSignalBlocker quiet(m_tabs);
        m_tabs->addTab(new QWidget, FromUtf8(page.tabText));
    }
    m_pages.push_back(std::move(widget));
    return *m_pages.back();
}

void ParameterDialogWidget::ShowPage(int index, bool shown) {
    if (PageWidget* page = Page(index)) {
        page->setVisible(shown);
    }
}

void ParameterDialogWidget::SelectTab(int index) {
    const QSignalBlocker quiet(m_tabs);
    m_tabs->setCurrentIndex(index);
}

void ParameterDialogWidget::reject() {
    m_events.command(kCancelCommand, Notification::Clicked);
}

namespace {

// One run of the dialog, on the stack of the procedure that runs it: the
// window on the heap, watched, and what must outlive it.
class DialogRun final : public ParameterDialogWindow {
public:
    explicit DialogRun(PrintParameterBlock& block)
        : m_widget(new ParameterDialogWidget(
              {[this](int id, Notification what) { m_rules.OnCommand(id, what); },
               [this](int index) { m_rules.OnTabChange(index); }})),
          m_controls(&m_widget->DialogControls()),
          m_rules(*this, block) {}

    ~DialogRun() override {
        m_rules.OnDestroy();
        delete m_widget.data();
    }
    DialogRun(const DialogRun&) = delete;
    DialogRun& operator=(const DialogRun&) = delete;

    int Run(const PageFlagArray& flags, std::string_view styleName) {
        // Should the window beneath it go, the dialog ends as Cancel ends it.
        const QPointer<ParameterDialogWidget> widget = m_widget;
        const ModalRun run(*m_widget, [widget] {
            if (widget) {
                widget->reject();
            }
        });
        if (m_rules.Open(flags, styleName) && m_widget) {
            m_widget->raise();
            m_widget->activateWindow();
            m_widget->exec();
        }
        // A window deleted under its loop has been cancelled, unless the
        // user had ended it already.
        return m_result.value_or(kDialogCancelled);
    }

    // ParameterDialogWindow.
    PageControls& Controls() override { return m_controls; }
    PageControls& CreatePage(const PageOperations& page) override {
        auto controls = std::make_unique<GuardedControls>();
        if (m_widget) {
            controls->Attach(&m_widget->AddPage(page, *controls));
        }
        m_pages.push_back(std::move(controls));
        return *m_pages.back();
    }
    void ShowPage(int index, bool shown) override {
        if (m_widget) {
            m_widget->ShowPage(index, shown);
        }
    }
    void SelectTab(int index) override {
        if (m_widget) {
            m_widget->SelectTab(index);
        }
    }
    void EndDialog(int result) override {
        if (m_result || !m_widget) {
            return;  // already ending, or gone
        }
        m_result = result;
        m_widget->done(result > 0 ? QDialog::Accepted : QDialog::Rejected);
    }

private:
    QPointer<ParameterDialogWidget> m_widget;
    GuardedControls m_controls;
    std::vector<std::unique_ptr<GuardedControls>> m_pages;
    ParameterDialog m_rules;
    std::optional<int> m_result;
};

}  // namespace

int RunQtParameterDialog(PrintParameterBlock& block, std::string_view styleName) {
    if (!Windows().CanCreateWindows()) {
        return kDialogNotCreated;
    }
    DialogRun run(block);
    return run.Run(PageFlags(), styleName);
}

AboutDialog::AboutDialog(QWidget* owner) : QDialog(owner) {
    setWindowTitle(FromUtf8("印刷パラメータ変更ユーザプロシジャーのバージョン情報"));
    setFont(TemplateFont());
    const DialogUnits units(font());
    setFixedSize(units.Size(217, 55));
    auto* icon = new QLabel(this);
    icon->setPixmap(QPixmap::fromImage(ResourceImage("QXPRN", 32)));
    icon->setGeometry(units.Rect(11, 17, 20, 20));
    auto* text = new QLabel(FromUtf8("印刷パラメータ変更ユーザプロシジャ Ver3.20"), this);
    text->setGeometry(units.Rect(40, 10, 119, 8));
    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("113");
    ok->setDefault(true);
    ok->setGeometry(units.Rect(170, 7, 40, 14));
    // Closing the dialog or any command ends it with 1.
    connect(ok, &QPushButton::clicked, this, [this] { done(1); });
}

void AboutDialog::reject() {
    done(1);
}

}  // namespace lanvex::ui
