/*
 * Handles printing requested on the command line, from finding the flag to the exit status.
 * FindPrintRequest picks out the file and printer; PrintFromCommandLine opens the file in a
 * document window, has ViewPageDocument render its view as a one-page PDF in memory, and submits
 * those bytes as the job. PaintViewDrawing does the drawing, going through an image so that the
 * view paints in screen pixels whatever the device's resolution.
 */
#include "editor/ui/CommandLinePrint.h"

#include <QBuffer>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>

#include "editor/app/CommandLineJob.h"
#include "editor/ui/ChildFrame.h"
#include "editor/ui/MainFrame.h"
#include "editor/ui/TevixViewWidget.h"
#include "platform/qt/QtCanvas.h"

namespace editor {
namespace {

// The screen the drawing's pixels are meant for.
constexpr int kScreenDpi = 96;

std::string Lower(std::string s) {
    // The unsigned char parameter matters: tolower is undefined for negative values, which bytes
    // above 127 can be as plain char.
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
    // The error_code overload does not throw; when the lookup fails it returns false, and the
    // argument counts as a flag.
    return a[0] == '-' || !std::filesystem::exists(a, ec);
}

}  // namespace

std::optional<PrintRequest> FindPrintRequest(const std::vector<std::string>& args) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (!IsFlag(args[i])) {
            continue;
        }
        const std::string flag = Lower(args[i].substr(1));
        // Other flags and plain arguments are skipped, so the first p or pt decides. For "/pt
        // a.dat P1" the file is a.dat and the printer P1; without P1 there is no request.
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
        // The inner scope destroys the canvas, ending its use of the picture, before the picture
        // is drawn onto the device.
        platform::qt::QtCanvas canvas(picture);
        view.OnDraw(canvas);
    }
    QPainter painter;
    if (!painter.begin(&device)) {
        return false;
    }
    // Scales screen pixels to device dots: at 1200 dpi against 96 the factor is 12.5, so the
    // drawing keeps its physical size.
    painter.scale(static_cast<double>(device.logicalDpiX()) / screenDpi,
                  static_cast<double>(device.logicalDpiY()) / screenDpi);
    painter.drawImage(0, 0, picture);
    return painter.end();
}

std::optional<std::string> ViewPageDocument(CTevixView& view, QSize size,
                                            const std::string& title) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The writer must be gone before the bytes are copied out below, hence the scope.
        QPdfWriter pdf(&buffer);
        pdf.setTitle(QString::fromStdString(title));
        pdf.setPageLayout(
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        // The page is written out when the painter ends, inside the drawing.
        if (!PaintViewDrawing(view, size, pdf, kScreenDpi)) {
            return std::nullopt;
        }
    }
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

int PrintFromCommandLine(CMainFrame& frame, const PrintRequest& request) {
    CChildFrame* child = frame.OpenDocumentFile(request.file);
    if (!child) {
        return kNotPrintedStatus;
    }
    TevixViewWidget* widget = child->ViewWidget();
    QSize size = widget->size();
    // A widget without an area would make PaintViewDrawing fail, so the size of a new document
    // window stands in.
    if (size.isEmpty()) {
        size = QSize(CChildFrame::kWidth, CChildFrame::kHeight);
    }
    const std::string title = child->windowTitle().toStdString();
    const std::optional<std::string> document = ViewPageDocument(widget->View(), size, title);
    if (!document) {
        std::fputs(kPageNotDrawnLine, stderr);
        return kNotPrintedStatus;
    }
    const CommandLinePrintResult result =
        SubmitCommandLinePrint(!request.printTo, request.printer, title, *document);
    std::fputs(result.errorLine.c_str(), stderr);
    return result.exitStatus;
}

}  // namespace editor
