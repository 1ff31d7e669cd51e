// The module's default button pictures, bitmaps 200 to 216, one for each
// button action that has one, drawn in the button colours' greys so that
// they can be mapped to the system's button colours.
#pragma once

#include <cstdint>

#include "platform/gdi/gdi.h"

constexpr int kButtonPictureFirst = 200;
constexpr int kButtonPictureLast = 216;
constexpr int kButtonPictureSize = 16;

// The bitmap resource of a button `action`: 200 for actions 1 and 2,
// 198 + action for actions 3 to 18; 0 (none) for every other action.
int gfPaintButtonPictureId(int32_t action);

// A new 16 x 16 bitmap of picture `id`, compatible with the screen, on the
// button face's silver with its shadow in grey; the caller deletes it. 0 for
// an id outside 200 ... 216.
HBITMAP gfPaintLoadButtonPicture(int id);
