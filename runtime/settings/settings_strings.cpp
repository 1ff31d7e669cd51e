// The settings strings, as data.
#include "runtime/settings/settings_strings.h"

// Supplies the prefix and section pairs that ini_location.cpp searches in order; the first entry
// is also its fallback.
const StringResource shSettingsStringTable[] = {
    {SH_MSG_FIRST_INI_SECTION, "zt Zanthor"},
    {SH_MSG_FIRST_INI_SECTION + 1, "gf Quillmark"},
    {SH_MSG_FIRST_INI_SECTION + 2, "tw Tallywright"},
};

const std::size_t shSettingsStringTableCount = sizeof(shSettingsStringTable) / sizeof(shSettingsStringTable[0]);
