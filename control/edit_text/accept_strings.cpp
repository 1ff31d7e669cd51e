// The refused-item messages, as data.
#include "control/edit_text/accept_strings.h"

// Pairs each refusal message's number with its text; the `%s` has to be filled in with an item
// before display.
const StringResource acceptStringTable[] = {
    {GF_MSG_VALUE_REQUIRED, "Value required for this item."},
    {GF_MSG_FAILS_VALIDATION, "Item '%s' does not pass validation test."},
    {GF_MSG_BAD_CRITERIA, "Specified criteria is invalid."},
};

// Counted here because the header declares the array without a size.
const std::size_t acceptStringTableCount = sizeof(acceptStringTable) / sizeof(acceptStringTable[0]);
