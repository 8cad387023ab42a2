// Numeric command identifiers. Menus, keys, toolbar buttons and prompts all
// name a command by these numbers; the framework-style ones keep the values
// the editor's resources have always used.
#pragma once

#include <cstdint>

namespace editor {

using CommandId = std::uint16_t;

// Commands of the application, the frames and the document.
inline constexpr CommandId ID_FILE_NEW = 57600;
inline constexpr CommandId ID_FILE_OPEN = 57601;
inline constexpr CommandId ID_FILE_CLOSE = 57602;
inline constexpr CommandId ID_FILE_SAVE = 57603;
inline constexpr CommandId ID_FILE_SAVE_AS = 57604;
inline constexpr CommandId ID_FILE_PRINT_SETUP = 57606;
inline constexpr CommandId ID_FILE_MRU_FILE1 = 57616;
inline constexpr CommandId ID_FILE_MRU_LAST = 57631;
inline constexpr CommandId ID_WINDOW_NEW = 57648;
inline constexpr CommandId ID_WINDOW_ARRANGE = 57649;
inline constexpr CommandId ID_WINDOW_CASCADE = 57650;
inline constexpr CommandId ID_WINDOW_TILE_HORZ = 57651;
inline constexpr CommandId ID_APP_ABOUT = 57664;
inline constexpr CommandId ID_APP_EXIT = 57665;
inline constexpr CommandId ID_HELP_INDEX = 57670;
inline constexpr CommandId ID_VIEW_TOOLBAR = 59392;
inline constexpr CommandId ID_VIEW_STATUS_BAR = 59393;

// Commands of the view.
inline constexpr CommandId ID_FILE_PRINT = 57607;
inline constexpr CommandId ID_FILE_PRINT_DIRECT = 57608;
inline constexpr CommandId ID_FILE_PRINT_PREVIEW = 57609;
inline constexpr CommandId ID_EDIT_CLEAR_ALL = 57633;
inline constexpr CommandId ID_EDIT_COPY = 57634;
inline constexpr CommandId ID_EDIT_CUT = 57635;
inline constexpr CommandId ID_EDIT_PASTE = 57637;
inline constexpr CommandId ID_EDIT_UNDO = 57643;
inline constexpr CommandId ID_AREA_CLEAR = 32771;
inline constexpr CommandId ID_AREA_FILL = 32772;
inline constexpr CommandId ID_AREA_INVERT = 32773;
inline constexpr CommandId ID_AREA_HATCH = 32774;
inline constexpr CommandId ID_AREA_MIRROR_LR = 32775;
inline constexpr CommandId ID_AREA_MIRROR_TB = 32776;
inline constexpr CommandId ID_AREA_COPY = 32777;
inline constexpr CommandId ID_AREA_PASTE = 32778;
inline constexpr CommandId ID_FLIP_VERTICAL = 32779;
inline constexpr CommandId ID_FLIP_HORIZONTAL = 32780;
inline constexpr CommandId ID_ROTATE_LEFT = 32781;
inline constexpr CommandId ID_ROTATE_RIGHT = 32782;
inline constexpr CommandId ID_MARKER_AND = 32783;
inline constexpr CommandId ID_MARKER_OR = 32784;
inline constexpr CommandId ID_MARKER_XOR = 32785;
inline constexpr CommandId ID_MARKER_EXCHANGE = 32786;
inline constexpr CommandId ID_MARKER_WRITE = 32787;
inline constexpr CommandId ID_MARKER_READ = 32788;
inline constexpr CommandId ID_DOT_INSERT = 32789;
inline constexpr CommandId ID_DOT_DELETE = 32790;
inline constexpr CommandId ID_ROW_INSERT = 32791;
inline constexpr CommandId ID_ROW_DELETE = 32792;
inline constexpr CommandId ID_ROW_COPY = 32793;
inline constexpr CommandId ID_COLUMN_INSERT = 32794;
inline constexpr CommandId ID_COLUMN_DELETE = 32795;
inline constexpr CommandId ID_COLUMN_COPY = 32796;
inline constexpr CommandId ID_SCROLL_UP = 32797;
inline constexpr CommandId ID_SCROLL_DOWN = 32798;
inline constexpr CommandId ID_SCROLL_LEFT = 32799;
inline constexpr CommandId ID_SCROLL_RIGHT = 32800;
inline constexpr CommandId ID_CODE_NEXT = 32801;
inline constexpr CommandId ID_CODE_PREV = 32802;
inline constexpr CommandId ID_CODE_NEXT_UNREGISTERED = 32803;
inline constexpr CommandId ID_CODE_PREV_UNREGISTERED = 32804;
inline constexpr CommandId ID_CODE_FIRST = 32805;
inline constexpr CommandId ID_CODE_LAST = 32806;
inline constexpr CommandId ID_PAGE_NEXT = 32807;
inline constexpr CommandId ID_PAGE_PREV = 32808;
inline constexpr CommandId ID_CODE_JUMP = 32809;
inline constexpr CommandId ID_PAGE_JUMP = 32810;
inline constexpr CommandId ID_CHAR_INSERT = 32811;
inline constexpr CommandId ID_CHAR_DELETE = 32812;
inline constexpr CommandId ID_CHAR_DELETE_ALL = 32813;
inline constexpr CommandId ID_DISPLAY_CODE = 32814;
inline constexpr CommandId ID_INVERT_ALL = 32815;
inline constexpr CommandId ID_MACHINE_CHANGE = 32816;

// Resource numbers.
inline constexpr int IDR_MAINFRAME = 128;
inline constexpr int IDR_TEVIXTYPE = 129;
inline constexpr int IDD_ABOUTBOX = 100;

}  // namespace editor
