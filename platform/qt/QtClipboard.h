// The real clipboard: pictures travel as QImage through QClipboard, except
// that on X another program's content is asked for over a connection of our
// own (XClipboardReader), whose waits have a deadline.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Clipboard.h"

class QObject;

namespace platform {

class XClipboardQuestions;
class XClipboardReader;

class QtClipboard final : public Clipboard {
public:
    // Made once the application object exists. `xDisplay` names the X
    // display Qt connected to, as its -display switch does; empty for
    // DISPLAY. The clipboard's content at start is asked about at once.
    explicit QtClipboard(std::string xDisplay = {});
    ~QtClipboard() override;
    QtClipboard(const QtClipboard&) = delete;
    QtClipboard& operator=(const QtClipboard&) = delete;

    // The application's clipboard is one per process and needs no lock.
    bool Open() override;
    void Close() override {}
    bool PutPicture(const MonoImage& image) override;
    ClipboardRead GetPicture(MonoImage& out) override;

private:
    void AskForPicture(std::uint64_t question) override;
    // Whether the content is another program's on X, where asking Qt would
    // wait on that program.
    bool HeldElsewhereOnX() const;

    std::string m_xDisplay;
    std::vector<std::string> m_pictureTypes;           // the MIME types Qt reads pictures from
    std::unique_ptr<QObject> m_context;                // receives Qt's signals and the answers
    std::unique_ptr<XClipboardQuestions> m_questions;  // on X only
    std::unique_ptr<XClipboardReader> m_reader;        // on X, for a paste
};

}  // namespace platform
