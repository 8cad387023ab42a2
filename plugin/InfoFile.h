// The information file: a five-section text report of the parameter block as
// it stands after a switch string was applied, asked for by /P (InfoMode 1)
// or /@ (InfoMode 2, three more lines in the DOS section).
#pragma once

#include <cstdint>
#include <string>

#include "common/PrintParameterBlock.h"

namespace lanvex {

// The whole file in code page 932, its final zero byte included.
std::string BuildInfoText(const PrintParameterBlock& block, int16_t infoMode);

// Writes the plug-in's block to InfoFileName by InfoMode: replaces the file,
// or appends to it when it cannot be replaced. Failures are error 10,
// reported with `modeText`; a failed write leaves an existing file as it was
// and removes a file it created.
void WriteInfoFile(const char* modeText);

}  // namespace lanvex
