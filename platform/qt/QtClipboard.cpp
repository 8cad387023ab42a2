#include "platform/qt/QtClipboard.h"

#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QMimeData>
#include <QObject>
#include <utility>

#include "platform/XClipboardQuestions.h"
#include "platform/XClipboardReader.h"

namespace platform {

QtClipboard::QtClipboard(std::string xDisplay)
    : m_xDisplay(std::move(xDisplay)), m_context(std::make_unique<QObject>()) {
    for (const QByteArray& type : QImageReader::supportedMimeTypes()) {
        m_pictureTypes.push_back(type.toStdString());
    }
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr) {
        return;
    }
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        // The answer comes on the questions' thread and is handed to the
        // main thread, where the clipboard's state lives; once the context
        // is gone, an answer still on its way is dropped.
        QObject* context = m_context.get();
        m_questions = std::make_unique<XClipboardQuestions>(
            m_xDisplay, m_pictureTypes, [this, context](std::uint64_t question, bool offered) {
                QMetaObject::invokeMethod(
                    context, [this, question, offered] { Answer(question, offered); },
                    Qt::QueuedConnection);
            });
    }
    QObject::connect(clipboard, &QClipboard::dataChanged, m_context.get(),
                     [this] { ContentChanged(); });
    ContentChanged();
}

QtClipboard::~QtClipboard() {
    // The thread goes first, so that nothing is handed to a context that is gone.
    m_questions.reset();
}

bool QtClipboard::Open() {
    return QGuiApplication::clipboard() != nullptr;
}

bool QtClipboard::HeldElsewhereOnX() const {
    // Qt knows by itself whether this program holds the clipboard: nobody
    // is asked.
    return m_questions != nullptr && !QGuiApplication::clipboard()->ownsClipboard();
}

void QtClipboard::AskForPicture(std::uint64_t question) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr) {
        Answer(question, false);
        return;
    }
    if (HeldElsewhereOnX()) {
        m_questions->Ask(question);
        return;
    }
    // Our own content on X; elsewhere what Qt's platform holds in this
    // process: on its offscreen platform the content itself, on Wayland the
    // list of types the compositor sent with it.
    const QMimeData* data = clipboard->mimeData();
    Answer(question, data != nullptr && data->hasImage());
}

bool QtClipboard::PutPicture(const MonoImage& image) {
    QImage picture(image.width, image.height, QImage::Format_Mono);
    if (picture.isNull()) {
        return false;
    }
    picture.setColorCount(2);
    picture.setColor(0, qRgb(255, 255, 255));
    picture.setColor(1, qRgb(0, 0, 0));
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            picture.setPixel(x, y, image.IsBlack(x, y) ? 1 : 0);
        }
    }
    // setImage replaces the content in one step, so the old content goes
    // only now that the new picture exists.
    QGuiApplication::clipboard()->setImage(picture);
    // Known at once: the content is this program's now.
    ContentKnown(true);
    return true;
}

ClipboardRead QtClipboard::GetPicture(MonoImage& out) {
    QImage picture;
    if (HeldElsewhereOnX()) {
        // Qt would wait five seconds for each answer; our own reader waits
        // kClipboardOwnerWait for them all.
        if (!m_reader) {
            m_reader = std::make_unique<XClipboardReader>(m_xDisplay);
        }
        const auto deadline = XClipboardReader::Clock::now() + kClipboardOwnerWait;
        const std::optional<std::vector<std::string>> targets = m_reader->Targets(deadline);
        const std::optional<std::string> type =
            targets ? ChoosePictureType(*targets, m_pictureTypes) : std::nullopt;
        const std::optional<std::string> bytes =
            type ? m_reader->Fetch(*type, deadline) : std::nullopt;
        if (bytes) {
            picture.loadFromData(
                QByteArray::fromRawData(bytes->data(), static_cast<qsizetype>(bytes->size())));
        }
    } else {
        // Local, except on Wayland, where Qt reads the holder's data with a
        // time limit of its own: a second without data for each picture
        // type offered.
        picture = QGuiApplication::clipboard()->image();
    }
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0) {
        return ClipboardRead::NoPicture;
    }
    QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    if (rgb.isNull()) {
        return ClipboardRead::ConvertFailed;
    }
    MonoImage mono(rgb.width(), rgb.height());
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            mono.SetBlack(x, y, !IsExactWhite(line[x]));
        }
    }
    out = std::move(mono);
    return ClipboardRead::Ok;
}

}  // namespace platform
