#!/usr/bin/env python3
"""Writes the expected print streams of the editor's five sheets.

Written apart from the editor's code, straight from the sheet layout, so the
golden files check the code rather than repeat it. Run from this folder.
"""


def sjis(n):
    """Shift-JIS code of character index n (0..2349), from F040."""
    lead, t = 0xF0 + n // 188, n % 188
    return (lead << 8) | (0x40 + t if t < 63 else 0x80 + t - 63)


def code_text(n, disp):
    row, cell = 95 + n // 94, n % 94 + 1
    if disp == 0:
        return "%04X" % sjis(n)
    if disp == 1:
        return "%02X%02X" % (row + 0x20, cell + 0x20)
    return "%d" % (row * 100 + cell)


LABEL = {0: b"SJIS", 1: b"JIS ", 2: "句点".encode("cp932")}
GAIJI = "外字".encode("cp932")
PAGE = "ﾍﾟ-ｼﾞ".encode("cp932")


def cell(n, disp):
    c = (code_text(n, disp) + "     ")[:9].encode()
    return c + bytes([sjis(n) >> 8, sjis(n) & 0xFF]) + b"    "


def header(page, disp, two):
    h = LABEL[disp] + b"    " + GAIJI + b"    "
    title = b" " * 12 + h + ((b" " + h) if two else b"")
    title += b"    (" + PAGE + b": " + (b" " if page < 10 else b"") + str(page).encode() + b")\n"
    rule = b" " * 12 + b"-" * 22 + ((b" " + b"-" * 22) if two else b"") + b"-" * 15 + b"\n"
    return b"\n" * 5 + title + rule


def page_sheet(page, disp):
    base = (page - 1) * 94
    out = header(page, disp, True)
    for i in range(47):
        out += b" " * 12 + cell(base + i, disp) + b"  " + cell(base + i + 47, disp) + b"\n"
    return out + b"\f"


def enlarged(dots):
    out = b"\n" * 5
    for y in range(24):
        out += b" " * 10
        for x in range(24):
            out += "●".encode("cp932") if (x, y) in dots else "・".encode("cp932")
        out += b"\n"
    return out + b"\f"


def write(name, data):
    with open(name, "wb") as f:
        f.write(data)


write("mode0_dot00.bin", enlarged({(0, 0)}))
# Two dots off the diagonal, so rows and columns cannot be mixed up unseen.
write("mode0_x1y0_x23y2.bin", enlarged({(1, 0), (23, 2)}))
write("mode1.bin", b"\n" * 5 + b" " * 10 + b"\xF0\x40\n\f")
# Marker on page 3, cell 5, codes shown in kuten.
write("mode2_p3c5_kuten.bin",
      header(3, 2, False) + b" " * 12 + cell(2 * 94 + 5, 2) + b"\n" + b"\f")
write("mode3_page2_sjis.bin", page_sheet(2, 0))
write("mode3_page25_jis.bin", page_sheet(25, 1))
write("mode4_sjis.bin", b"".join(page_sheet(p, 0) for p in range(1, 26)))
