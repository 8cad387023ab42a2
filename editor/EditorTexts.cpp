#include "editor/EditorTexts.h"
