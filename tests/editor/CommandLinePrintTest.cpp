// Printing from the command line: the switches, the scaling of the view's
// drawing to the printer's resolution, and the print of a file with the
// main window hidden, into a PDF printer.
#include <gtest/gtest.h>

#include "tests/support/QtApp.h"

#include <QApplication>
#include <QImage>
#include <QPrinter>
#include <filesystem>

#include "editor/app/TevixApp.h"
#include "editor/ui/CommandLinePrint.h"
#include "editor/ui/MainFrame.h"
#include "editor/view/TevixView.h"
#include "platform/fakes/FakeMessageBox.h"
#include "platform/fakes/MemoryProfileFiles.h"
#include "tests/support/TempDir.h"

namespace editor {
namespace {

TEST(CommandLinePrint, FindsThePrintSwitches) {
    struct Case {
        std::vector<std::string> args;
        bool found;
        bool printTo;
        std::string file, printer;
    } cases[] = {
        {{"/p", "a.dat"}, true, false, "a.dat", ""},
        {{"-P", "a.dat"}, true, false, "a.dat", ""},
        {{"/pt", "a.dat", "LBP", "drv", "LPT1:"}, true, true, "a.dat", "LBP"},
        {{"/PT", "/home/u/a.dat", "LBP"}, true, true, "/home/u/a.dat", "LBP"},
        {{"a.dat"}, false, false, "", ""},
        {{"/p"}, false, false, "", ""},
        {{"/pt", "a.dat"}, false, false, "", ""},
        {{"/x", "a.dat"}, false, false, "", ""},
    };
    for (const Case& c : cases) {
        std::optional<PrintRequest> r = FindPrintRequest(c.args);
        ASSERT_EQ(r.has_value(), c.found) << c.args[0];
        if (r) {
            EXPECT_EQ(r->printTo, c.printTo);
            EXPECT_EQ(r->file, c.file);
            EXPECT_EQ(r->printer, c.printer);
        }
    }
}

class CommandLinePrintApp : public ::testing::Test {
protected:
    static void SetUpTestSuite() { kit_test::EnsureApplication(); }
    void SetUp() override {
        kit_test::WriteFile(File(), std::string("\x18", 1) + std::string(15, '\0') +
                                        std::string(1, '\xFF') + std::string(71, '\0'));
        SetCommandLinePrinterFactory([this](const std::string& name) {
            asked.push_back(name);
            auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(QString::fromStdString(dir.File("sheet.pdf")));
            return printer;
        });
    }
    void TearDown() override {
        app.ExitInstance();
        SetCommandLinePrinterFactory(nullptr);
    }
    std::string File() const { return dir.File("glyphs.dat"); }

    kit_test::TempDir dir;
    platform::fakes::FakeMessageBox boxes;
    platform::fakes::MemoryProfileFiles profiles;
    std::vector<std::string> asked;
    CTevixApp app;
};

TEST_F(CommandLinePrintApp, PrintsTheFileHiddenAndEnds) {
    EXPECT_FALSE(app.InitInstance({"/p", File()}));
    EXPECT_EQ(asked, std::vector<std::string>{""});  // the default printer
    ASSERT_NE(app.MainWnd(), nullptr);
    EXPECT_FALSE(app.MainWnd()->isVisible());
    EXPECT_GT(std::filesystem::file_size(dir.File("sheet.pdf")), 1000u);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(CommandLinePrintApp, PrintsToTheNamedPrinter) {
    EXPECT_FALSE(app.InitInstance({"/pt", File(), "LBP", "driver", "LPT1:"}));
    EXPECT_EQ(asked, std::vector<std::string>{"LBP"});
    EXPECT_TRUE(std::filesystem::exists(dir.File("sheet.pdf")));
}

TEST_F(CommandLinePrintApp, AFileThatCannotBeOpenedPrintsNothing) {
    kit_test::WriteFile(File(), std::string("\0\x18", 2) + std::string(14, '\0'));
    EXPECT_FALSE(app.InitInstance({"/p", File()}));
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(boxes.LastText(), "データの誤りです。");
    EXPECT_FALSE(std::filesystem::exists(dir.File("sheet.pdf")));
}

QImage Device(QSize size, int dpi) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::gray);
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    return image;
}

TEST_F(CommandLinePrintApp, DrawingIsScaledToTheDevicesResolution) {
    CTevixDoc doc;
    ASSERT_TRUE(doc.OnNewDocument());
    CTevixView view(doc);
    ASSERT_TRUE(view.InitLayout());
    view.m_matrix(0, 0) = 1;
    view.m_matrix(3, 2) = 1;
    const QSize size(320, 240);
    QImage screen = Device(size, 96);
    QImage printer = Device(size * 2, 192);
    ASSERT_TRUE(PaintViewDrawing(view, size, screen, 96));
    ASSERT_TRUE(PaintViewDrawing(view, size, printer, 96));
    int black = 0;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const QRgb p = screen.pixel(x, y);
            black += qGray(p) < 64;
            ASSERT_EQ(printer.pixel(2 * x, 2 * y), p) << x << "," << y;
            ASSERT_EQ(printer.pixel(2 * x + 1, 2 * y + 1), p) << x << "," << y;
        }
    }
    EXPECT_GT(black, 0) << "the drawing shows";
}

}  // namespace
}  // namespace editor
