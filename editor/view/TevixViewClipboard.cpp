// Exchanging a rectangle of the matrix with the clipboard as a
// black-and-white picture, one pixel per dot.
#include <cstdint>

#include "editor/EditorMessage.h"
#include "editor/view/TevixView.h"
#include "platform/Clipboard.h"

namespace editor {
namespace {

// Moves dots between the matrix and the system clipboard; ApplyAreaOperation calls it with a
// rectangle whose corners are already in order. Each direction opens the clipboard, exchanges one
// picture and closes it before reporting a failed transfer, so the clipboard is not held while
// that message shows. A failed paste returns 0 before any dot is written; a successful one returns
// the width.
constexpr char kCannotOpen[] = "Cannot Open Clipboad!";
constexpr char kErrorGet[] = "Error Get Clipboad!";
constexpr char kErrorCopying[] = "Error Copying Clipboad!";

}  // namespace

bool CTevixView::CopyAreaToClipboard(int x, int y, int width, int height) {
    platform::Clipboard& clipboard = platform::SystemClipboard();
    if (!clipboard.Open()) {
        ShowEditorMessage(kCannotOpen);
        return false;
    }
    platform::MonoImage picture(width, height);
    for (int i = 0; i < width; ++i) {
        for (int j = 0; j < height; ++j) {
            picture.SetBlack(i, j, m_matrix(x + i, y + j) == 1);
        }
    }
    bool put = clipboard.PutPicture(picture);
    clipboard.Close();
    if (!put) {
        ShowEditorMessage(kErrorCopying);
    }
    return put;
}

int CTevixView::PasteAreaFromClipboard(int x, int y, int width, int height) {
    platform::Clipboard& clipboard = platform::SystemClipboard();
    if (!clipboard.Open()) {
        ShowEditorMessage(kCannotOpen);
        return 0;
    }
    platform::MonoImage picture;
    platform::ClipboardRead read = clipboard.GetPicture(picture);
    clipboard.Close();
    // A picture without pixels counts as no picture, since the sampling below would have nothing
    // to read.
    if (read == platform::ClipboardRead::Ok && (picture.width <= 0 || picture.height <= 0)) {
        read = platform::ClipboardRead::NoPicture;
    }
    if (read != platform::ClipboardRead::Ok) {
        ShowEditorMessage(read == platform::ClipboardRead::NoPicture ? kErrorGet : kErrorCopying);
        return 0;
    }
    // Nearest neighbour: dot i takes source pixel floor(i * source / target),
    // whatever the picture's size.
    for (int i = 0; i < width; ++i) {
        // The product is formed in 64 bits so that a large picture cannot overflow it. As i stays
        // below width, sx stays below the picture's width: with 24 pixels pasted into 8 dots, dot
        // 5 takes pixel 15.
        int sx = static_cast<int>(static_cast<std::int64_t>(i) * picture.width / width);
        for (int j = 0; j < height; ++j) {
            int sy = static_cast<int>(static_cast<std::int64_t>(j) * picture.height / height);
            m_matrix(x + i, y + j) = picture.IsBlack(sx, sy) ? 1 : 0;
        }
    }
    return width;
}

}  // namespace editor
