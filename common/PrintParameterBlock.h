// The print parameter block that the editor and the plug-in exchange with the
// parameter library KVDEF32: a run of 1692 bytes, little-endian, with every
// field at a fixed byte offset and no padding. It is held as plain bytes and
// read and written only through the accessors below, so a field never moves
// with the compiler's idea of alignment, and bytes nobody names (the reserved
// ones) travel back to the library exactly as it gave them.
//
// Usage:
//   PrintParameterBlock block;                 // all zero
//   kvdef_getall(block.data(), 0.0);           // the library fills it
//   block.Set(ppb::CharHeightNum, 18);
//   block.SetText(ppb::TevixFile, "PrnTevix.tmp");
//   std::string v = block.Text(ppb::AuxVersion);
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

static_assert(std::endian::native == std::endian::little,
              "the block's numbers are little-endian and are copied as they stand");

// A number of type T at a byte offset.
template <typename T>
struct BlockNumber {
    static_assert(std::is_arithmetic_v<T>);
    using type = T;
    std::size_t offset;
    static constexpr std::size_t size = sizeof(T);
};

// A zero-terminated code page 932 text whose width includes the terminator.
struct BlockText {
    std::size_t offset;
    std::size_t size;
};

// `count` numbers of type T one after another.
template <typename T>
struct BlockArray {
    using type = T;
    std::size_t offset;
    std::size_t count;
    constexpr std::size_t Size() const { return count * sizeof(T); }
};

// Bytes that neither deliverable reads or writes.
struct BlockReserved {
    std::size_t offset;
    std::size_t size;
};

// The fields, by the names both deliverables use for them.
namespace ppb {

inline constexpr BlockReserved Reserved0{0, 2};
inline constexpr BlockText AuxVersion{2, 11};
inline constexpr BlockText WinDriverVersion{13, 11};
inline constexpr BlockText DosDriverVersion{24, 11};
inline constexpr BlockNumber<std::int32_t> Message{35};
inline constexpr BlockNumber<std::int32_t> EscCommand{39};
inline constexpr BlockNumber<std::int16_t> Mode{43};
inline constexpr BlockNumber<std::int16_t> UnitScale{45};
inline constexpr BlockNumber<std::int16_t> CharType{47};
inline constexpr BlockNumber<std::int16_t> CharOrigin{49};
inline constexpr BlockNumber<std::int16_t> CharHeightNum{51};
inline constexpr BlockNumber<std::int16_t> CharWidthNum{53};
inline constexpr BlockNumber<std::int16_t> CharHeightDen{55};
inline constexpr BlockNumber<std::int16_t> CharPitchNum{57};
inline constexpr BlockNumber<std::int16_t> CharPitchDen{59};
inline constexpr BlockNumber<std::int16_t> FormHeightNum{61};
inline constexpr BlockNumber<std::int16_t> FormHeightDen{63};
inline constexpr BlockText FontName0{65, 32};
inline constexpr BlockText FontName1{97, 32};
inline constexpr BlockText FontName2{129, 32};
inline constexpr BlockText FontName3{161, 32};
inline constexpr BlockText BoldName{193, 32};
inline constexpr BlockNumber<std::uint8_t> EscapeChar{225};
inline constexpr BlockNumber<std::uint8_t> FsChar{226};
inline constexpr BlockNumber<std::int32_t> BackPrint{227};
inline constexpr BlockNumber<std::int16_t> PrintDialog{231};
inline constexpr BlockReserved Reserved233{233, 4};
inline constexpr BlockNumber<char> SpecSeparator{237};
inline constexpr BlockNumber<std::int32_t> LogOut{238};
inline constexpr BlockReserved Reserved242{242, 9};
inline constexpr BlockNumber<std::uint8_t> OutCodeCount{251};
inline constexpr BlockReserved Reserved252{252, 3};
inline constexpr BlockNumber<std::uint8_t> CharSize{255};
inline constexpr BlockNumber<std::uint16_t> UserFlagLow{256};
inline constexpr BlockNumber<std::uint16_t> UserFlagHigh{258};
inline constexpr BlockNumber<std::uint8_t> UserFlagBit0Set{260};
inline constexpr BlockText TevixFile{261, 260};
inline constexpr BlockNumber<std::uint16_t> TevixCode{521};
inline constexpr BlockReserved Reserved523{523, 520};
inline constexpr BlockArray<std::uint8_t> OutCode{1043, 32};
inline constexpr BlockReserved Reserved1075{1075, 3};
inline constexpr BlockNumber<std::int16_t> PaperSize{1078};
inline constexpr BlockNumber<std::int16_t> UserLength{1080};
inline constexpr BlockNumber<std::int16_t> UserWidth{1082};
inline constexpr BlockNumber<std::int16_t> Orientation{1084};
inline constexpr BlockNumber<std::int16_t> Bin{1086};
inline constexpr BlockNumber<std::int16_t> Copy{1088};
inline constexpr BlockReserved Reserved1090{1090, 2};
inline constexpr BlockNumber<std::int16_t> UserDef{1092};
inline constexpr BlockNumber<std::int16_t> PaperSizeName{1094};
inline constexpr BlockText PaperName{1096, 256};
inline constexpr BlockArray<std::int32_t> Margin{1352, 4};  // left, top, right, bottom
inline constexpr BlockReserved Reserved1368{1368, 4};
inline constexpr BlockNumber<std::int32_t> PageLayout{1372};
inline constexpr BlockNumber<std::int32_t> StartPageNo{1376};
inline constexpr BlockNumber<std::int32_t> ZoomKind{1380};
inline constexpr BlockNumber<std::int32_t> ZoomPercent{1384};
inline constexpr BlockNumber<std::uint8_t> Preview{1388};
inline constexpr BlockNumber<std::uint8_t> NoPrint{1389};
inline constexpr BlockNumber<std::uint8_t> NoDialog{1390};
inline constexpr BlockNumber<std::uint8_t> Thumbnail{1391};
inline constexpr BlockNumber<std::uint8_t> MenuBar{1392};
inline constexpr BlockNumber<std::uint8_t> ToolBar{1393};
inline constexpr BlockNumber<std::uint8_t> StatusBar{1394};
inline constexpr BlockNumber<std::uint8_t> Flat{1395};
inline constexpr BlockNumber<std::int32_t> PageFit{1396};
inline constexpr BlockNumber<std::uint8_t> PageSize{1400};
inline constexpr BlockNumber<std::uint8_t> AutoDirection{1401};
inline constexpr BlockNumber<std::int16_t> DivisionSize{1402};
inline constexpr BlockNumber<std::int32_t> DeleteFlat{1404};
inline constexpr BlockNumber<std::int32_t> ExitEsc{1408};
inline constexpr BlockReserved Reserved1412{1412, 4};
inline constexpr BlockNumber<std::int32_t> TextPrint{1416};
inline constexpr BlockNumber<std::int32_t> TextPreview{1420};
inline constexpr BlockText OutputFolder{1424, 261};

// Margin members.
inline constexpr std::size_t kMarginLeft = 0;
inline constexpr std::size_t kMarginTop = 1;
inline constexpr std::size_t kMarginRight = 2;
inline constexpr std::size_t kMarginBottom = 3;

// Where the known fields end, and what every holder of a block reserves.
inline constexpr std::size_t kKnownEnd = 1685;
inline constexpr std::size_t kBlockSize = 1692;

// Every field and reserved run in layout order, as (offset, size). The checks
// below prove that they tile the block from byte 0 to kKnownEnd without gap
// or overlap, so a mistyped offset does not compile.
struct Extent {
    std::size_t offset;
    std::size_t size;
};
template <typename T>
constexpr Extent ExtentOf(BlockNumber<T> f) {
    return {f.offset, f.size};
}
constexpr Extent ExtentOf(BlockText f) {
    return {f.offset, f.size};
}
constexpr Extent ExtentOf(BlockReserved f) {
    return {f.offset, f.size};
}
template <typename T>
constexpr Extent ExtentOf(BlockArray<T> f) {
    return {f.offset, f.Size()};
}

inline constexpr Extent kLayout[] = {
    ExtentOf(Reserved0),
    ExtentOf(AuxVersion),
    ExtentOf(WinDriverVersion),
    ExtentOf(DosDriverVersion),
    ExtentOf(Message),
    ExtentOf(EscCommand),
    ExtentOf(Mode),
    ExtentOf(UnitScale),
    ExtentOf(CharType),
    ExtentOf(CharOrigin),
    ExtentOf(CharHeightNum),
    ExtentOf(CharWidthNum),
    ExtentOf(CharHeightDen),
    ExtentOf(CharPitchNum),
    ExtentOf(CharPitchDen),
    ExtentOf(FormHeightNum),
    ExtentOf(FormHeightDen),
    ExtentOf(FontName0),
    ExtentOf(FontName1),
    ExtentOf(FontName2),
    ExtentOf(FontName3),
    ExtentOf(BoldName),
    ExtentOf(EscapeChar),
    ExtentOf(FsChar),
    ExtentOf(BackPrint),
    ExtentOf(PrintDialog),
    ExtentOf(Reserved233),
    ExtentOf(SpecSeparator),
    ExtentOf(LogOut),
    ExtentOf(Reserved242),
    ExtentOf(OutCodeCount),
    ExtentOf(Reserved252),
    ExtentOf(CharSize),
    ExtentOf(UserFlagLow),
    ExtentOf(UserFlagHigh),
    ExtentOf(UserFlagBit0Set),
    ExtentOf(TevixFile),
    ExtentOf(TevixCode),
    ExtentOf(Reserved523),
    ExtentOf(OutCode),
    ExtentOf(Reserved1075),
    ExtentOf(PaperSize),
    ExtentOf(UserLength),
    ExtentOf(UserWidth),
    ExtentOf(Orientation),
    ExtentOf(Bin),
    ExtentOf(Copy),
    ExtentOf(Reserved1090),
    ExtentOf(UserDef),
    ExtentOf(PaperSizeName),
    ExtentOf(PaperName),
    ExtentOf(Margin),
    ExtentOf(Reserved1368),
    ExtentOf(PageLayout),
    ExtentOf(StartPageNo),
    ExtentOf(ZoomKind),
    ExtentOf(ZoomPercent),
    ExtentOf(Preview),
    ExtentOf(NoPrint),
    ExtentOf(NoDialog),
    ExtentOf(Thumbnail),
    ExtentOf(MenuBar),
    ExtentOf(ToolBar),
    ExtentOf(StatusBar),
    ExtentOf(Flat),
    ExtentOf(PageFit),
    ExtentOf(PageSize),
    ExtentOf(AutoDirection),
    ExtentOf(DivisionSize),
    ExtentOf(DeleteFlat),
    ExtentOf(ExitEsc),
    ExtentOf(Reserved1412),
    ExtentOf(TextPrint),
    ExtentOf(TextPreview),
    ExtentOf(OutputFolder),
};

constexpr bool LayoutTiles() {
    std::size_t next = 0;
    for (const Extent& e : kLayout) {
        if (e.offset != next || e.size == 0) {
            return false;
        }
        next = e.offset + e.size;
    }
    return next == kKnownEnd;
}
static_assert(LayoutTiles(), "the fields must tile bytes 0 to 1684 in order");
static_assert(kKnownEnd <= kBlockSize);

// Anchors at a few fields that the library and both deliverables rely on.
static_assert(AuxVersion.offset == 2 && SpecSeparator.offset == 237 && LogOut.offset == 238);
static_assert(TevixFile.offset == 261 && OutCode.offset == 1043 && Margin.offset == 1352);
static_assert(OutputFolder.offset == 1424 && OutputFolder.size == 261);

}  // namespace ppb

class PrintParameterBlock {
public:
    static constexpr std::size_t kSize = ppb::kBlockSize;

    // A block of zero bytes. Callers fill it from the library before any use.
    PrintParameterBlock() : m_bytes{} {}

    unsigned char* data() { return m_bytes.data(); }
    const unsigned char* data() const { return m_bytes.data(); }
    static constexpr std::size_t size() { return kSize; }

    template <typename T>
    T Get(BlockNumber<T> f) const {
        T v;
        std::memcpy(&v, m_bytes.data() + f.offset, sizeof v);
        return v;
    }
    template <typename T>
    void Set(BlockNumber<T> f, std::type_identity_t<T> v) {
        std::memcpy(m_bytes.data() + f.offset, &v, sizeof v);
    }

    template <typename T>
    T Get(BlockArray<T> f, std::size_t i) const {
        T v{};
        if (i < f.count) {
            std::memcpy(&v, m_bytes.data() + f.offset + i * sizeof(T), sizeof v);
        }
        return v;
    }
    // An index past the array's end is ignored.
    template <typename T>
    void Set(BlockArray<T> f, std::size_t i, std::type_identity_t<T> v) {
        if (i < f.count) {
            std::memcpy(m_bytes.data() + f.offset + i * sizeof(T), &v, sizeof v);
        }
    }

    // The text up to its terminator; a field with no terminator in its width
    // (only a foreign library could leave one) is read to the field's end.
    std::string Text(BlockText f) const {
        const char* p = reinterpret_cast<const char*>(m_bytes.data() + f.offset);
        std::size_t n = 0;
        while (n < f.size && p[n] != '\0') {
            ++n;
        }
        return std::string(p, n);
    }

    // Writes `cp932` and its terminator and clears the rest of the field.
    // A text longer than the width less one is cut there, never inside a
    // double-byte character. Returns false when it had to be cut.
    bool SetText(BlockText f, std::string_view cp932) {
        std::size_t n = FitLength(cp932, f.size - 1);
        unsigned char* p = m_bytes.data() + f.offset;
        std::memset(p, 0, f.size);
        std::memcpy(p, cp932.data(), n);
        return n == cp932.size();
    }

    // The raw bytes of any extent (reserved runs included), for tests and
    // for callers that must hand bytes through untouched.
    std::string_view Bytes(std::size_t offset, std::size_t size) const {
        if (offset > kSize) {
            offset = kSize;
        }
        if (size > kSize - offset) {
            size = kSize - offset;
        }
        return {reinterpret_cast<const char*>(m_bytes.data() + offset), size};
    }

    friend bool operator==(const PrintParameterBlock&, const PrintParameterBlock&) = default;

private:
    // Same rule as the code page helpers, kept here so the block needs
    // nothing above it: lead bytes are 81..9F and E0..FC.
    static std::size_t FitLength(std::string_view s, std::size_t max) {
        std::size_t i = 0;
        while (i < s.size()) {
            unsigned char b = static_cast<unsigned char>(s[i]);
            std::size_t len = ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) ? 2 : 1;
            if (i + len > max || i + len > s.size()) {
                break;
            }
            i += len;
        }
        return i;
    }

    std::array<unsigned char, kSize> m_bytes;
};

static_assert(sizeof(PrintParameterBlock) == PrintParameterBlock::kSize);
static_assert(std::is_trivially_copyable_v<PrintParameterBlock>);
