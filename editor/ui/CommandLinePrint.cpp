#include "editor/ui/CommandLinePrint.h"

#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <cctype>
#include <filesystem>

#include "editor/ui/ChildFrame.h"
#include "editor/ui/MainFrame.h"
#include "editor/ui/TevixViewWidget.h"
#include "platform/qt/QtCanvas.h"

namespace editor {
namespace {

// The screen the drawing's pixels are meant for.
constexpr int kScreenDpi = 96;

std::unique_ptr<QPrinter> SystemPrinter(const std::string& name) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!name.empty()) {
        printer->setPrinterName(QString::fromStdString(name));
    }
    return printer;
}

CommandLinePrinterFactory& Factory() {
    static CommandLinePrinterFactory factory = &SystemPrinter;
    return factory;
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// A slash also starts every absolute path: "/p" is a file when one of that
// name exists.
bool IsFlag(const std::string& a) {
    if (a.size() < 2 || (a[0] != '/' && a[0] != '-')) {
        return false;
    }
    std::error_code ec;
    return a[0] == '-' || !std::filesystem::exists(a, ec);
}

}  // namespace

std::optional<PrintRequest> FindPrintRequest(const std::vector<std::string>& args) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (!IsFlag(args[i])) {
            continue;
        }
        const std::string flag = Lower(args[i].substr(1));
        if (flag != "p" && flag != "pt") {
            continue;
        }
        PrintRequest request;
        request.printTo = flag == "pt";
        std::vector<std::string> rest;
        for (std::size_t j = i + 1; j < args.size(); ++j) {
            rest.push_back(args[j]);
        }
        // The file itself may start with a slash: it is the next argument.
        if (rest.empty()) {
            return std::nullopt;
        }
        request.file = rest[0];
        if (request.printTo) {
            if (rest.size() < 2) {
                return std::nullopt;
            }
            request.printer = rest[1];
        }
        return request;
    }
    return std::nullopt;
}

bool PaintViewDrawing(CTevixView& view, QSize size, QPaintDevice& device, int screenDpi) {
    if (size.isEmpty() || screenDpi <= 0) {
        return false;
    }
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        platform::qt::QtCanvas canvas(picture);
        view.OnDraw(canvas);
    }
    QPainter painter;
    if (!painter.begin(&device)) {
        return false;
    }
    painter.scale(static_cast<double>(device.logicalDpiX()) / screenDpi,
                  static_cast<double>(device.logicalDpiY()) / screenDpi);
    painter.drawImage(0, 0, picture);
    return painter.end();
}

bool PrintFromCommandLine(CMainFrame& frame, const PrintRequest& request) {
    CChildFrame* child = frame.OpenDocumentFile(request.file);
    if (!child) {
        return false;
    }
    std::unique_ptr<QPrinter> printer = Factory()(request.printTo ? request.printer : "");
    // Without a printer of the system's, a printer falls back to writing a
    // file it has no name for: there is nothing to print on.
    if (!printer || !printer->isValid() ||
        (printer->outputFormat() == QPrinter::PdfFormat && printer->outputFileName().isEmpty())) {
        return false;
    }
    TevixViewWidget* widget = child->ViewWidget();
    QSize size = widget->size();
    if (size.isEmpty()) {
        size = QSize(CChildFrame::kWidth, CChildFrame::kHeight);
    }
    PaintViewDrawing(widget->View(), size, *printer, kScreenDpi);
    return false;
}

CommandLinePrinterFactory SetCommandLinePrinterFactory(CommandLinePrinterFactory factory) {
    CommandLinePrinterFactory old = std::move(Factory());
    Factory() = factory ? std::move(factory) : CommandLinePrinterFactory(&SystemPrinter);
    return old;
}

}  // namespace editor
