// The graph text code's strings of the engine module's string table, as data.
#include "bgraph/text/graph_text_strings.h"

const StringResource bgrTextStringTable[] = {
    {BGR_STR_DEFAULT_FORMAT, "[General]"},
    {BGR_STR_DEFAULT_FACE, "Arial"},
};

const std::size_t bgrTextStringTableCount = sizeof bgrTextStringTable / sizeof bgrTextStringTable[0];
