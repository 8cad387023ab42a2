#include "plugin/Binding.h"

#include "plugin/Procedures.h"

namespace lanvex {
namespace {

template <typename Fn>
ProcedureAddress Address(Fn* fn) {
    return reinterpret_cast<ProcedureAddress>(fn);
}

}  // namespace

// KORMI_UPRM and SETSTYLE_UPRM carry one type letter more than they have
// arguments; the runtime has always been handed them so.
const ProcedureEntry ProcedureTable[kProcedureCount] = {
    {"KORMI_UPR", Address(&KORMI_UPR), 1, "A"},
    {"KORMI_UPRM", Address(&KORMI_UPRM), 2, "AAL"},
    {"SETSTYLE_UPR", Address(&SETSTYLE_UPR), 5, "AAAAA"},
    {"SETSTYLE_UPR2", Address(&SETSTYLE_UPR2), 3, "AAA"},
    {"SETSTYLE_UPRM", Address(&SETSTYLE_UPRM), 6, "AAAAAAA"},
    {"SETSTYLE_UPRM2", Address(&SETSTYLE_UPRM2), 4, "AAAA"},
    {"RESET_UPRM", Address(&RESET_UPRM), 1, "A"},
};

const BindDescriptor VeltroBindDescriptor = {
    {}, kProcedureCount, ProcedureTable, "LANVEX", 0,
};

}  // namespace lanvex
