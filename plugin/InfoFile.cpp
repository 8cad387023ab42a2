/*
 * Renders the parameter block as lines of padded key, "= " and value, and puts the result on disk.
 * WriteInfoFile takes the block, the mode and the file name from the plug-in state and has
 * BuildInfoText collect the report in memory before it opens the file. BuildInfoText passes one
 * InfoText through the five section functions in a fixed order and moves the value column before
 * the last two. As the text is complete by then, its size tells WriteInfoFile how many old bytes
 * to hold for a rollback.
 */
#include "plugin/InfoFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "platform/CodePage.h"
#include "plugin/ErrorReporter.h"
#include "plugin/NameTables.h"
#include "plugin/PluginState.h"

namespace lanvex {
namespace {

// Values start after 20 characters in the first three sections and after
// 19 in the last two.
constexpr std::size_t kDriverColumn = 20;
constexpr std::size_t kLayoutColumn = 19;
constexpr int kCodesPerLine = 16;

// Collects the report. Heading converts its argument to code page 932, but Line appends key and
// value as they are, so callers convert Japanese values first. The column must be at least 2,
// because Line takes off 2 for the "= ".
class InfoText {
public:
    explicit InfoText(std::size_t column) : m_column(column) {}

    void Heading(const char* utf8) {
        if (!m_text.empty()) {
            m_text += "\r\n";  // an empty line between two sections
        }
        m_text += platform::Utf8ToCp932(utf8);
        m_text += "\r\n";
    }

    void Column(std::size_t column) { m_column = column; }

    // The key padded so that "= " ends at the column, then the value.
    void Line(const char* key, const std::string& value) {
        std::string k = key;
        // With column 20 the key field is 18 bytes: "Message" gets 11 blanks. resize would also
        // cut a longer key, so a new key has to fit.
        k.resize(m_column - 2, ' ');
        m_text += k;
        m_text += "= ";
        m_text += value;
        m_text += "\r\n";
    }

    std::string Finish() {
        // The zero byte counts in the string's size, so it reaches the file too. The text is moved
        // out, which makes this the last call on the object.
        m_text += '\0';
        return std::move(m_text);
    }

private:
    std::size_t m_column;
    std::string m_text;
};

std::string YesNo(long long v) {
    return v != 0 ? "Y" : "N";
}
// For keys worded as the opposite of their field: a nonzero Preview prints NoPreview as N.
std::string NoYes(long long v) {
    return v != 0 ? "N" : "Y";
}
std::string Dec(long long v) {
    return std::to_string(v);
}

// The format must take exactly one unsigned argument.
std::string Hex(unsigned v, const char* format) {
    char buf[16];
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}

// A text field, or `fallbackUtf8` when it is empty.
std::string TextOr(const PrintParameterBlock& b, BlockText f, const char* fallbackUtf8) {
    std::string t = b.Text(f);
    return t.empty() ? platform::Utf8ToCp932(fallbackUtf8) : t;
}

// Nothing is divided or reduced: 10 and 2 give "10/2", and a zero denominator is simply printed.
std::string Fraction(const PrintParameterBlock& b, BlockNumber<int16_t> num,
                     BlockNumber<int16_t> den) {
    return Dec(b.Get(num)) + "/" + Dec(b.Get(den));
}

std::string TevixCodeText(uint16_t code) {
    // Tested first, since 0xFFFF would also pass the test for two-byte codes below and come out as
    // "ffff".
    if (code == 0xFFFF) {
        return "@";
    }
    if (code == 1) {
        return "?";
    }
    // High byte first: 0x8140 gives "8140". Other codes below 0x1000 give an empty value.
    if (code >= 0x1000) {
        return Hex(code >> 8, "%02x") + Hex(code & 0xFF, "%02x");
    }
    return "";
}

// The first OutCodeCount codes as two hex digits each, comma separated; the
// 17th code starts a second line under the first.
std::string OutCodeText(const PrintParameterBlock& b) {
    int n = b.Get(ppb::OutCodeCount);
    // Keeps the index inside the array whatever count the block holds. With a count of zero or
    // less the loop is not entered and the value is empty.
    if (n > static_cast<int>(ppb::OutCode.count)) {
        n = static_cast<int>(ppb::OutCode.count);
    }
    std::string s;
    for (int i = 0; i < n; ++i) {
        if (i > 0) {
            s += ',';
            // At i = 16 the comma has just ended the first line. The blanks must match the column
            // in force during DosSection, or the 17th code would not stand under the first.
            if (i == kCodesPerLine) {
                s += "\r\n";
                s.append(kDriverColumn, ' ');
            }
        }
        s += Hex(b.Get(ppb::OutCode, static_cast<std::size_t>(i)), "%02x");
    }
    return s;
}

void CommonSection(InfoText& t, const PrintParameterBlock& b) {
    t.Heading("[WINDOWS版/DOS互換版共通パラメータ]");
    t.Line("Version(KVDEF32)", b.Text(ppb::AuxVersion));
    t.Line("EscCommand(/C)", YesNo(b.Get(ppb::EscCommand)));
    const unsigned esc = b.Get(ppb::EscapeChar);
    const unsigned fs = b.Get(ppb::FsChar);
    // A zero field is shown as 1b here and as 1c on the next line.
    t.Line("EscapeChar(/E)", Hex(esc != 0 ? esc : 0x1B, "%x"));
    t.Line("FSChar(/X)", Hex(fs != 0 ? fs : 0x1C, "%x"));
    t.Line("Message", YesNo(b.Get(ppb::Message)));
    t.Line("BackPrint", YesNo(b.Get(ppb::BackPrint)));
    t.Line("LogOut", YesNo(b.Get(ppb::LogOut)));
}

void WindowsSection(InfoText& t, const PrintParameterBlock& b) {
    static constexpr const char* kCurrentFont = "ﾌﾟﾘﾝﾀのｶﾚﾝﾄﾌｫﾝﾄ";
    t.Heading("[WINDOWS版パラメータ]");
    t.Line("Version(KVWIN32)", b.Text(ppb::WinDriverVersion));
    const int16_t type = b.Get(ppb::CharType);
    t.Line("CharType(/D)", type == 0 ? "P" : type == 1 ? "H" : "I");
    t.Line("CharPitch(/D,/K)", Fraction(b, ppb::CharPitchNum, ppb::CharPitchDen));
    t.Line("FormHeight(/F,/T)", Fraction(b, ppb::FormHeightNum, ppb::FormHeightDen));
    t.Line("CharHeight(/H)", Fraction(b, ppb::CharHeightNum, ppb::CharHeightDen));
    // Height and width share the one denominator.
    t.Line("CharWidth(/W)", Fraction(b, ppb::CharWidthNum, ppb::CharHeightDen));
    const int16_t mode = b.Get(ppb::Mode);
    t.Line("Mode", mode == 5 ? "I" : mode == 3 ? "M" : "D");
    t.Line("CharOrigin", b.Get(ppb::CharOrigin) == 0 ? "U" : "D");
    t.Line("FontName0", TextOr(b, ppb::FontName0, kCurrentFont));
    t.Line("BoldName", TextOr(b, ppb::BoldName, "標準ﾌｫﾝﾄの強調"));
    t.Line("FontName1", TextOr(b, ppb::FontName1, kCurrentFont));
    t.Line("FontName2", TextOr(b, ppb::FontName2, kCurrentFont));
    t.Line("FontName3", TextOr(b, ppb::FontName3, kCurrentFont));
    t.Line("PrintDialog", YesNo(b.Get(ppb::PrintDialog)));
}

void DosSection(InfoText& t, const PrintParameterBlock& b, int16_t infoMode) {
    const bool full = infoMode == 2;
    t.Heading("[DOS互換版パラメータ]");
    t.Line("Version(KVDRV32)", b.Text(ppb::DosDriverVersion));
    t.Line("CharType(/D)", b.Get(ppb::CharType) == 1 ? "H" : "P");
    // The denominator is left out here, as it is for the form height below.
    t.Line("CharPitch(/D)", Dec(b.Get(ppb::CharPitchNum)));
    if (full) {
        t.Line("CharSize(/D)", Dec(b.Get(ppb::CharSize)));
    }
    t.Line("FormHeight(/F)", Dec(b.Get(ppb::FormHeightNum)));
    t.Line("TevixFile", b.Text(ppb::TevixFile));
    t.Line("TevixCode", TevixCodeText(b.Get(ppb::TevixCode)));
    if (full) {
        t.Line("OutCode", OutCodeText(b));
        // Both halves are padded to four digits so that each keeps its place: 0x0001 and 0x0002
        // give 00010002. KORMI_UPRM may have set bit 0 of the low half just before this report.
        t.Line("UserFlag",
               Hex(b.Get(ppb::UserFlagHigh), "%04X") + Hex(b.Get(ppb::UserFlagLow), "%04X"));
    }
}

void PaperSection(InfoText& t, const PrintParameterBlock& b) {
    t.Heading("[用紙レイアウトパラメータ]");
    const int16_t paper = b.Get(ppb::PaperSize);
    // A code of 0 or more wins over a stored paper name, and prints in decimal when the table
    // lacks it.
    if (paper >= 0) {
        t.Line("PaperSize", CodeToName(paper, PaperNames));
    } else if (b.Get(ppb::PaperSizeName) != 0) {
        t.Line("PaperSize", b.Text(ppb::PaperName));
    } else {
        t.Line("PaperSize", platform::Utf8ToCp932("(ﾌﾟﾘﾝﾀのｶﾚﾝﾄｻｲｽﾞ)"));
    }
    t.Line("PaperSizeName", b.Get(ppb::PaperSizeName) == 1 ? "Y" : "N");
    const int16_t orientation = b.Get(ppb::Orientation);
    // -1 is caught before the lookup, which would otherwise print it as a number.
    t.Line("Orientation", orientation == -1 ? platform::Utf8ToCp932("(ﾌﾟﾘﾝﾀのｶﾚﾝﾄ向き)")
                                            : CodeToName(orientation, OrientationNames));
    const int16_t bin = b.Get(ppb::Bin);
    t.Line("Bin",
           bin == -1 ? platform::Utf8ToCp932("(ﾌﾟﾘﾝﾀのｶﾚﾝﾄ方法)") : CodeToName(bin, BinNames));
    const int16_t copies = b.Get(ppb::Copy);
    t.Line("Copy", copies == -1 ? platform::Utf8ToCp932("(ﾌﾟﾘﾝﾀのｶﾚﾝﾄ枚数)") : Dec(copies));
    if (b.Get(ppb::UserLength) != -1) {
        t.Line("UserSize", Dec(b.Get(ppb::UserLength)) + "X" + Dec(b.Get(ppb::UserWidth)));
    }
    t.Line("UserDef", b.Get(ppb::UserDef) == 1 ? "Y" : "N");
    // The top margin alone decides whether the line appears; the order is top, left, bottom,
    // right.
    const int32_t top = b.Get(ppb::Margin, ppb::kMarginTop);
    if (top >= 0) {
        t.Line("Margin", Dec(top) + "X" + Dec(b.Get(ppb::Margin, ppb::kMarginLeft)) + "X" +
                             Dec(b.Get(ppb::Margin, ppb::kMarginBottom)) + "X" +
                             Dec(b.Get(ppb::Margin, ppb::kMarginRight)));
    }
}

void PreviewSection(InfoText& t, const PrintParameterBlock& b) {
    t.Heading("[ReportsVeltroパラメータ]");
    t.Line("NoPreview", NoYes(b.Get(ppb::Preview)));
    t.Line("NoPrint", YesNo(b.Get(ppb::NoPrint)));
    t.Line("NoDialog", YesNo(b.Get(ppb::NoDialog)));
    t.Line("Thumbnail", YesNo(b.Get(ppb::Thumbnail)));
    t.Line("NoMenuBar", NoYes(b.Get(ppb::MenuBar)));
    t.Line("NoToolBar", NoYes(b.Get(ppb::ToolBar)));
    t.Line("NoStatusBar", NoYes(b.Get(ppb::StatusBar)));
    t.Line("Flat", YesNo(b.Get(ppb::Flat)));
    // Counted from 1 here; wide arithmetic so the largest layout cannot overflow.
    t.Line("PageLayout", Dec(static_cast<long long>(b.Get(ppb::PageLayout)) + 1));
    // Kind 0 prints the percentage, so the null entry is never read; it lets kinds 1 to 3 index
    // directly.
    static constexpr const char* kZoomLetters[] = {nullptr, "i", "p", "w"};
    const int32_t zoom = b.Get(ppb::ZoomKind);
    t.Line("Zoom", zoom == 0                  ? Dec(b.Get(ppb::ZoomPercent))
                   : (zoom >= 1 && zoom <= 3) ? kZoomLetters[zoom]
                                              : "a");
    t.Line("StartPageNo", Dec(b.Get(ppb::StartPageNo)));
    t.Line("PageSize", YesNo(b.Get(ppb::PageSize)));
    if (b.Get(ppb::PageSize) == 0) {
        t.Line("PageFit", Dec(b.Get(ppb::PageFit)));
        t.Line("AutoDirection", YesNo(b.Get(ppb::AutoDirection)));
    }
}

// Writes all `size` bytes at `offset`, or where the file stands for -1.
bool WriteAll(int fd, const char* data, std::size_t size, off_t offset) {
    while (size > 0) {
        const ssize_t n = offset < 0 ? ::write(fd, data, size) : ::pwrite(fd, data, size, offset);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
        if (offset >= 0) {
            offset += n;
        }
    }
    return true;
}

}  // namespace

std::string BuildInfoText(const PrintParameterBlock& block, int16_t infoMode) {
    InfoText t(kDriverColumn);
    CommonSection(t, block);
    WindowsSection(t, block);
    DosSection(t, block, infoMode);
    // Must stay between DosSection and PaperSection: OutCodeText indents for column 20.
    t.Column(kLayoutColumn);
    PaperSection(t, block);
    PreviewSection(t, block);
    return t.Finish();
}

// Relies on the procedure lock held by KORMI_UPRM, as it reads shared state. A failure is reported
// but not returned.
void WriteInfoFile(const char* modeText) {
    const std::string text = BuildInfoText(PluginBlock(), InfoMode);
    struct stat st {};
    // Asked before the open, because O_CREAT would make the file exist.
    const bool existed = ::stat(InfoFileName, &st) == 0;
    // The file is replaced, but opened without cutting it, so that nothing
    // of it is lost until the new text is in. One that cannot be replaced
    // may still take the text at its end.
    bool append = false;
    // Read access is for the pread below; a file that can be written but not read therefore falls
    // through to the append open.
    int fd = ::open(InfoFileName, O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        fd = ::open(InfoFileName, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
        append = true;
    }
    if (fd < 0) {
        ReportError(10, modeText);
        return;
    }
    // A device or FIFO simply takes the text; a file gets back what it held
    // when the write fails, as on a full disk.
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    const off_t oldSize = regular && existed ? st.st_size : 0;
    bool ok;
    if (!regular || append) {
        // Appending overwrites nothing, so cutting the file back to its old size undoes a partial
        // write.
        ok = WriteAll(fd, text.data(), text.size(), -1);
        if (!ok && regular) {
            ::ftruncate(fd, oldSize);
        }
    } else {
        // Only the bytes the text will cover can be lost; keep those.
        std::string held(std::min<std::size_t>(static_cast<std::size_t>(oldSize), text.size()),
                         '\0');
        // A short read counts as failure while the file is still untouched.
        ok = ::pread(fd, held.data(), held.size(), 0) == static_cast<ssize_t>(held.size());
        if (ok) {
            // The cut comes last: with 5000 old bytes and a text of 1800, the first 1800 are held
            // and the other 3200 stay in the file until the text is in.
            ok = WriteAll(fd, text.data(), text.size(), 0) &&
                 ::ftruncate(fd, static_cast<off_t>(text.size())) == 0;
            if (!ok) {
                // Restores the overwritten start; the cut after it drops whatever a longer text
                // had added.
                WriteAll(fd, held.data(), held.size(), 0);
                ::ftruncate(fd, oldSize);
            }
        }
    }
    ::close(fd);
    if (!ok) {
        // A file made for this text goes again.
        char made[PATH_MAX];
        // realpath follows a symbolic link, so unlink removes the file the open created and not
        // the link that led to it.
        if (!existed && ::realpath(InfoFileName, made) != nullptr) {
            ::unlink(made);
        }
        ReportError(10, modeText);
    }
}

}  // namespace lanvex
