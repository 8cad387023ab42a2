#include "platform/qt/QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <utility>

namespace platform {

bool QtClipboard::Open() {
    return QGuiApplication::clipboard() != nullptr;
}

bool QtClipboard::HasPicture() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    return data != nullptr && data->hasImage();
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
    return true;
}

ClipboardRead QtClipboard::GetPicture(MonoImage& out) {
    QImage picture = QGuiApplication::clipboard()->image();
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
