#include "common/PrintParameterBlock.h"

#include "common/Kvdef32.h"
#include "common/Kvdrv32.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(PrintParameterBlock, NumbersLandLittleEndianAtTheirOffsets) {
    PrintParameterBlock b;
    b.Set(ppb::CharHeightNum, 0x1234);  // int16 at 51
    b.Set(ppb::LogOut, 0x01020304);     // int32 at 238
    b.Set(ppb::SpecSeparator, ',');     // char at 237
    b.Set(ppb::TevixCode, 0xFFFF);      // uint16 at 521
    b.Set(ppb::PaperSize, -1);          // int16 at 1078
    b.Set(ppb::Margin, ppb::kMarginBottom, -2);
    const unsigned char* p = b.data();
    EXPECT_EQ(p[51], 0x34);
    EXPECT_EQ(p[52], 0x12);
    EXPECT_EQ(p[237], ',');
    EXPECT_EQ(std::memcmp(p + 238, "\x04\x03\x02\x01", 4), 0);
    EXPECT_EQ(std::memcmp(p + 521, "\xFF\xFF", 2), 0);
    EXPECT_EQ(std::memcmp(p + 1078, "\xFF\xFF", 2), 0);
    EXPECT_EQ(std::memcmp(p + 1364, "\xFE\xFF\xFF\xFF", 4), 0);  // 1352 + 3 * 4
    EXPECT_EQ(b.Get(ppb::CharHeightNum), 0x1234);
    EXPECT_EQ(b.Get(ppb::Margin, ppb::kMarginBottom), -2);
    EXPECT_EQ(b.Get(ppb::Margin, 4), 0);  // past the end: nothing read
}

TEST(PrintParameterBlock, RoundTripKeepsEveryUnnamedByte) {
    // A library may leave anything in the reserved runs; reading and setting
    // named fields must not disturb them.
    PrintParameterBlock b;
    for (std::size_t i = 0; i < b.size(); ++i) {
        b.data()[i] = static_cast<unsigned char>(i * 7 + 3);
    }
    PrintParameterBlock before = b;
    b.Set(ppb::CharType, b.Get(ppb::CharType));
    b.Set(ppb::OutCode, 31, b.Get(ppb::OutCode, 31));
    b.Set(ppb::FsChar, b.Get(ppb::FsChar));
    EXPECT_EQ(b, before);
    b.Set(ppb::EscapeChar, 0x1B);
    EXPECT_EQ(b.Bytes(0, 225), before.Bytes(0, 225));
    EXPECT_EQ(b.Bytes(226, b.size() - 226), before.Bytes(226, b.size() - 226));
}

TEST(PrintParameterBlock, TextsAreBoundedAndCutOnCharacterBoundaries) {
    PrintParameterBlock b;
    std::memset(b.data(), 'x', b.size());
    EXPECT_TRUE(b.SetText(ppb::TevixFile, "PrnTevix.tmp"));
    EXPECT_EQ(b.Text(ppb::TevixFile), "PrnTevix.tmp");
    EXPECT_EQ(b.data()[261 + 12], 0);
    EXPECT_EQ(b.data()[261 + 259], 0);    // rest of the field cleared
    EXPECT_EQ(b.data()[261 + 260], 'x');  // TevixCode untouched

    // 11 bytes wide: at most 10 bytes of text. Five double-byte characters
    // fit; an 'A' in front pushes the fifth out rather than split it.
    const std::string kanji = "\x8A\x4F\x8E\x9A\x8A\x4F\x8E\x9A\x8A\x4F";
    EXPECT_TRUE(b.SetText(ppb::AuxVersion, kanji));
    EXPECT_EQ(b.Text(ppb::AuxVersion), kanji);
    EXPECT_FALSE(b.SetText(ppb::AuxVersion, "A" + kanji));
    EXPECT_EQ(b.Text(ppb::AuxVersion), "A" + kanji.substr(0, 8));
    EXPECT_EQ(b.data()[13], 'x');  // WinDriverVersion untouched

    // A field with no terminator is read to its width, never beyond.
    std::memset(b.data() + 13, 'V', 11);
    EXPECT_EQ(b.Text(ppb::WinDriverVersion), std::string(11, 'V'));
}

}  // namespace
