// The texts of the image and cursor loaders' messages.
#include "runtime/images/images_strings.h"

#include <iterator>

const StringResource shImagesStringTable[] = {
    {SH_STR_CURSOR_CANNOT_OPEN, "Cannot open cursor file '%s'."},
    {SH_STR_CURSOR_NOT_VALID, "File '%s' is not a valid cursor."},
    {SH_STR_CURSOR_COLOUR, "File '%s' is not supported.  Only monochrome cursors supported."},
};

const std::size_t shImagesStringTableCount = std::size(shImagesStringTable);
