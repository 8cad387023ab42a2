// Context help of the dialogs: for each dialog, the controls that have
// help, with their help numbers (8192 plus the control id, but 8904 for the
// paper page's left margin), in the order the help file's map was written.
#pragma once

#include "plugin/pages/PageProtocol.h"

namespace lanvex {

inline constexpr HelpIdPair kParameterDialogHelp[] = {
    {400, 8592},
    {401, 8593},
};

inline constexpr HelpIdPair kPaperPageHelp[] = {
    {700, 8892}, {701, 8893}, {702, 8894}, {703, 8895}, {704, 8896},
    {705, 8897}, {707, 8899}, {708, 8900}, {711, 8903}, {712, 8904},
    {713, 8904}, {714, 8906}, {715, 8907}, {720, 8912}, {721, 8913},
};

inline constexpr HelpIdPair kPreviewPageHelp[] = {
    {953, 9145}, {951, 9143}, {952, 9144}, {954, 9146}, {959, 9151}, {955, 9147}, {956, 9148},
    {957, 9149}, {958, 9150}, {961, 9153}, {962, 9154}, {960, 9152}, {963, 9155}, {964, 9156},
    {965, 9157}, {966, 9158}, {969, 9161}, {970, 9162}, {971, 9163}, {972, 9164}, {973, 9165},
};

inline constexpr HelpIdPair kDosPageHelp[] = {
    {500, 8692}, {501, 8693}, {600, 8792}, {601, 8793}, {602, 8794}, {603, 8795},
    {523, 8715}, {524, 8716}, {525, 8717}, {604, 8796}, {606, 8798}, {607, 8799},
    {608, 8800}, {609, 8801}, {610, 8802}, {611, 8803},
};

inline constexpr HelpIdPair kWinPageHelp[] = {
    {500, 8692}, {501, 8693}, {502, 8694}, {503, 8695}, {504, 8696}, {505, 8697}, {506, 8698},
    {507, 8699}, {508, 8700}, {509, 8701}, {511, 8703}, {510, 8702}, {513, 8705}, {512, 8704},
    {515, 8707}, {514, 8706}, {517, 8709}, {516, 8708}, {518, 8710}, {519, 8711}, {520, 8712},
    {521, 8713}, {522, 8714}, {523, 8715}, {524, 8716}, {525, 8717}, {526, 8718},
};

// The help file of the dialogs, relative to the current folder.
inline constexpr const char* kHelpFile = "SUPPORT/QXPRN.CHM";

// Opens the help file at the help number of `controlId` when `table` has a
// row for it; a control without a row gets no help.
void ShowControlHelp(HelpIdTable table, int controlId);

}  // namespace lanvex
