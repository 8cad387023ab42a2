/*
 * Turns an error number into a warning box or a log line. ReportError first drops numbers out of
 * range, then anything in quiet mode, and only then asks the parameter block whether to log. For
 * the log, BuildLogLine makes the text and AppendLogLine adds it, opening and closing the file for
 * each report.
 */
#include "plugin/ErrorReporter.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "platform/CodePage.h"
#include "platform/MessageBox.h"
#include "plugin/PluginState.h"

namespace lanvex {
namespace {

TimeSource g_timeSource = nullptr;

void ShowWarning(int number) {
    platform::Messages().Show(kReporterCaption, ErrorMessages[number],
                              platform::MsgIcon::Exclamation, platform::MsgButtons::Ok);
}

// Appends one line. A file that cannot be opened loses the report; a line
// that is not written whole goes without its CR LF.
void AppendLogLine(const std::string& line) {
    std::FILE* f = std::fopen(LogFileName().c_str(), "ab");
    if (f == nullptr) {
        return;
    }
    if (std::fwrite(line.data(), 1, line.size(), f) == line.size()) {
        std::fwrite("\r\n", 1, 2, f);
    }
    std::fclose(f);
}

}  // namespace

TimeSource SetTimeSource(TimeSource source) {
    TimeSource old = g_timeSource;
    g_timeSource = source;
    return old;
}

std::time_t CurrentTime() {
    return g_timeSource ? g_timeSource() : std::time(nullptr);
}

std::tm LocalTimeOf(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

std::string LogFileName() {
    return "LANVEX." + std::to_string(static_cast<long>(getpid()));
}

std::string BuildLogLine(const std::tm& when, std::string_view modeText, int number) {
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%04d/%02d/%02d %02d:%02d:%02d", when.tm_year + 1900,
                  when.tm_mon + 1, when.tm_mday, when.tm_hour, when.tm_min, when.tm_sec);
    const std::string message = platform::Utf8ToCp932(ErrorMessages[number]);
    std::string line = stamp;
    line += ' ';
    // The line and its terminator must fit the buffer: the mode text gives way.
    const std::size_t fixed = line.size() + 2 + message.size() + 1;
    // With a 19-byte stamp and its space, two separating spaces, a 27-byte message and one spare
    // byte, `fixed` is 50 and the mode text gets 1998 bytes, so the line is at most 2047. The test
    // keeps the unsigned subtraction from wrapping.
    const std::size_t room = kLogLineBuffer > fixed ? kLogLineBuffer - fixed : 0;
    line += platform::Cp932Cut(modeText, room);
    line += "  ";
    line += message;
    return line;
}

void ReportError(int number, const char* modeText) {
    // The number indexes ErrorMessages on both paths below, so it is checked first.
    if (number < 0 || number >= kErrorCount) {
        return;
    }
    if (QuietFlag == 1) {
        return;
    }
    if (PluginBlock().Get(ppb::LogOut) == 0) {
        ShowWarning(number);
        return;
    }
    // A null mode text is logged as an empty one.
    const std::string_view mode = modeText ? std::string_view(modeText) : std::string_view();
    AppendLogLine(BuildLogLine(LocalTimeOf(CurrentTime()), mode, number));
}

}  // namespace lanvex
