// The editor's resources as data: the two menu bars, the accelerator table,
// the toolbar, the string table and the command prompts. The shell builds
// its menus, keys, buttons and texts from these tables and nothing else.
// Texts are UTF-8; "\t" separates a menu item from its key text and "\n"
// separates a prompt's status-bar text from its tool tip.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "editor/commands/CommandIds.h"

namespace editor {

// ---- Menus ----------------------------------------------------------------

enum class MenuRow : std::uint8_t {
    Popup,      // opens a (sub)menu titled `text`; closed by the matching End
    Item,       // command `id` with `text`
    Grayed,     // as Item, but shown disabled (the recent-file placeholder)
    Separator,  //
    End,        // closes the innermost open Popup
};

struct MenuEntry {
    MenuRow row;
    CommandId id;
    const char* text;
};

// Menu 128: the main window's menu while no document is open.
std::span<const MenuEntry> MainFrameMenu();
// Menu 129: the menu while a document window is active.
std::span<const MenuEntry> DocumentMenu();

// ---- Accelerators ---------------------------------------------------------

// Key codes of the accelerator table. Letters are their upper-case ASCII
// value; the others keep the numbers of the keys they name on a PC keyboard.
enum class Key : std::uint16_t {
    None = 0,
    Back = 0x08,
    PageUp = 0x21,
    PageDown = 0x22,
    Left = 0x25,
    Up = 0x26,
    Right = 0x27,
    Down = 0x28,
    Insert = 0x2D,
    Delete = 0x2E,
    F1 = 0x70,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
};

constexpr Key LetterKey(char upper) {
    return static_cast<Key>(upper);
}

enum KeyModifier : std::uint8_t {
    kNoModifier = 0,
    kShift = 1,
    kCtrl = 2,
    kAlt = 4,
};

struct Accelerator {
    Key key;            // the key pressed, for a key row
    std::uint8_t mods;  // exactly these modifiers, for a key row
    char character;     // the character typed, for a character row (else 0)
    CommandId id;
};

// Accelerator table 128, the only one: it serves in every state.
std::span<const Accelerator> Accelerators();

// One key press as the shell sees it: the key, the modifiers held and the
// character it types (0 when it types none or more than one ASCII byte).
struct KeyStroke {
    Key key;
    std::uint8_t mods;
    char character;
};

// The command of a key press, or 0. Key rows match the key with exactly the
// modifiers named; character rows match the typed character from whichever
// key typed it. Key rows are tried first, as a key press is seen before the
// character it produces.
CommandId FindAccelerator(const KeyStroke& stroke);

// ---- Toolbar --------------------------------------------------------------

// Toolbar 128: command ids in button order; 0 marks a separator. The button
// images come in the same order, one per command.
std::span<const CommandId> ToolbarButtons();

inline constexpr int kToolbarButtonWidth = 16;
inline constexpr int kToolbarButtonHeight = 15;

// ---- Strings --------------------------------------------------------------

inline constexpr int IDS_MAIN_TITLE = 128;
inline constexpr int IDS_DOCUMENT_STRING = 129;
inline constexpr int IDS_APP_TITLE = 57344;
inline constexpr int IDS_IDLE_MESSAGE = 57345;
inline constexpr int ID_INDICATOR_EXT = 59136;
inline constexpr int ID_INDICATOR_CAPS = 59137;
inline constexpr int ID_INDICATOR_NUM = 59138;
inline constexpr int ID_INDICATOR_SCRL = 59139;
inline constexpr int ID_INDICATOR_KANA = 59142;
inline constexpr int IDS_OPEN_FILE = 61440;
inline constexpr int IDS_SAVE_FILE = 61441;
inline constexpr int IDS_ALL_FILTER = 61442;
inline constexpr int IDP_ASK_TO_SAVE = 61699;
inline constexpr int IDP_HELP_FAILED = 61703;
inline constexpr int IDP_PARSE_INT_RANGE = 61714;
inline constexpr int IDP_PARSE_STRING_SIZE = 61716;
inline constexpr int IDP_PARSE_UINT = 61719;

// The text of string `id`, or "" when the table has none.
std::string_view LoadString(int id);

// The prompt of command `id` ("status text\ntool tip"), or "".
std::string_view CommandPrompt(CommandId id);
// Its two halves.
std::string_view PromptStatusText(CommandId id);
std::string_view PromptToolTip(CommandId id);

// Replaces %1 and %2 in `format`, as the framework's message formatting does.
std::string FormatString(std::string_view format, std::string_view arg1,
                         std::string_view arg2 = {});

// The pieces of the document string (129), split at "\n":
// 0 window title, 1 document name, 2 new-file name, 3 filter name,
// 4 filter extension, 5 file type id, 6 file type name.
std::string_view DocumentStringPart(int index);

}  // namespace editor
