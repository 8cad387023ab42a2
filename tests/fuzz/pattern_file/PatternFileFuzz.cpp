// The pattern-file reader on any bytes, then a save and a re-read.
//
// Properties: a file is taken exactly when its 16 bytes are the header;
// record n becomes character n, registered when it holds a dot; what the
// save writes is the file read, cut after its last non-blank record; and
// reading that back gives the same store.
#include <algorithm>
#include <cstring>

#include "editor/doc/TevixDoc.h"
#include "platform/fakes/FakeDocumentFiles.h"
#include "platform/fakes/FakeMessageBox.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

using editor::CTevixDoc;
using editor::kCharCount;
using editor::kFileHeaderBytes;
using editor::kPatternBytes;

bool IsBlank(const std::uint8_t* p) {
    static constexpr std::uint8_t kBlank[kPatternBytes] = {};
    return std::memcmp(p, kBlank, kPatternBytes) == 0;
}

bool SameStore(const CTevixDoc& a, const CTevixDoc& b) {
    for (int n = 0; n < kCharCount; ++n) {
        if (a.IsRegistered(n) != b.IsRegistered(n) ||
            std::memcmp(a.Pattern(n), b.Pattern(n), kPatternBytes) != 0) {
            return false;
        }
    }
    return true;
}

// Holds the doubles in force for one input.
struct Files {
    Files() : previous(platform::SetFiles(&memory)) {}
    ~Files() { platform::SetFiles(previous); }
    platform::fakes::MemoryFiles memory;
    platform::DocumentFiles* previous;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Files files;
    platform::fakes::FakeMessageBox boxes;
    files.memory.files["in"].assign(data, data + size);

    // Kept from input to input, as a document is opened again and again:
    // each open must start from a cleared store.
    static CTevixDoc doc;
    static CTevixDoc again;
    const bool headerOk =
        size >= kFileHeaderBytes &&
        std::equal(data, data + kFileHeaderBytes, editor::kPatternFileHeader.begin());
    const bool opened = doc.OnOpenDocument("in");
    FUZZ_CHECK(opened == headerOk);
    if (!opened) {
        // Refused with its message, and nothing of it loaded.
        FUZZ_CHECK(boxes.shown.size() == 1 && boxes.LastText() == "データの誤りです。");
        FUZZ_CHECK(doc.LastRegistered() == -1);
        return 0;
    }
    FUZZ_CHECK(boxes.shown.empty());
    FUZZ_CHECK(!doc.IsModified());

    // Record n is character n; a short last record and whatever follows
    // record 2349 are ignored.
    const std::size_t records =
        std::min<std::size_t>((size - kFileHeaderBytes) / kPatternBytes, kCharCount);
    for (int n = 0; n < kCharCount; ++n) {
        const std::uint8_t* record =
            static_cast<std::size_t>(n) < records
                ? data + kFileHeaderBytes + static_cast<std::size_t>(n) * kPatternBytes
                : nullptr;
        const bool dots = record && !IsBlank(record);
        FUZZ_CHECK(doc.IsRegistered(n) == dots);
        FUZZ_CHECK(dots ? std::memcmp(doc.Pattern(n), record, kPatternBytes) == 0
                        : IsBlank(doc.Pattern(n)));
    }

    // The save writes the file read, up to its last record with a dot.
    doc.SetModifiedFlag();
    FUZZ_CHECK(doc.OnSaveDocument("out"));
    FUZZ_CHECK(!doc.IsModified() && boxes.shown.empty());
    const std::vector<std::uint8_t>& out = files.memory.files["out"];
    const std::size_t expected =
        kFileHeaderBytes + static_cast<std::size_t>(doc.LastRegistered() + 1) * kPatternBytes;
    FUZZ_CHECK(out.size() == expected);
    FUZZ_CHECK(std::equal(out.begin(), out.end(), data));

    // And reads back as the same store.
    FUZZ_CHECK(again.OnOpenDocument("out"));
    FUZZ_CHECK(SameStore(doc, again));
    return 0;
}
