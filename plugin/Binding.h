// The binding descriptor the runtime reads after it has loaded the plug-in:
// the module name and seven procedure rows with their names, entries,
// argument counts and type letters. Both records are packed and keep their
// field order; pointers are native.
#pragma once

#include <cstddef>
#include <cstdint>

namespace lanvex {

// Every procedure takes only texts and returns an int32; the host casts an
// entry back to the signature its argument count calls for.
using ProcedureAddress = void (*)();

#pragma pack(push, 1)
struct ProcedureEntry {
    const char* name;
    ProcedureAddress entry;
    int16_t argumentCount;
    const char* typeLetters;
};

struct BindDescriptor {
    char reserved[10];
    int16_t procedureCount;
    const ProcedureEntry* procedures;
    const char* moduleName;
    int32_t reserved2;
};
#pragma pack(pop)

static_assert(offsetof(ProcedureEntry, entry) == sizeof(void*));
static_assert(offsetof(ProcedureEntry, argumentCount) == 2 * sizeof(void*));
static_assert(offsetof(ProcedureEntry, typeLetters) == 2 * sizeof(void*) + 2);
static_assert(sizeof(ProcedureEntry) == 3 * sizeof(void*) + 2);
static_assert(offsetof(BindDescriptor, procedureCount) == 10);
static_assert(offsetof(BindDescriptor, procedures) == 12);
static_assert(offsetof(BindDescriptor, moduleName) == 12 + sizeof(void*));
static_assert(sizeof(BindDescriptor) == 16 + 2 * sizeof(void*));

inline constexpr int kProcedureCount = 7;

extern const ProcedureEntry ProcedureTable[kProcedureCount];
extern const BindDescriptor VeltroBindDescriptor;

}  // namespace lanvex
