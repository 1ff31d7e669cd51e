// The attribute set of a graph part: sharing the owner's set, taking a
// private copy on the first change through the part (copy-on-write), and the
// setters and getters of its colours and pattern.
#pragma once

#include <cstdint>

class BgrAttributes;
class BgrDrawContext;
class BgrPart;

// Makes the part's set private with the colours and pattern of `set`: a part
// sharing its set gets a new copy of `set` and owns it; a part owning its set
// takes the colours and pattern into its own brushes. 0.
int16_t bgrPartOwnAttributes(BgrAttributes* set, BgrPart* part);

// Deletes the part's own set and shares `set` instead, taking its drawing
// context; 0, or 1 when `set` is null (the part is then left without set).
int16_t bgrPartShareAttributes(BgrPart* part, BgrAttributes* set);

// Gives the part `context` and the colours and pattern, in its own set (made
// when the part does not own one); 0.
int16_t bgrPartSetAttributes(BgrPart* part, BgrDrawContext* context, uint32_t fore, uint32_t back, uint32_t shade,
                             int32_t pattern);

// Gives the part the colours and pattern of `set` (bgrPartSetAttributes
// with the set's context) and then a transparent background, as texts over
// a graph are drawn; 0, or 1 when `set` is null.
int16_t bgrPartTakeColorsTransparent(BgrAttributes* set, BgrPart* part);

// Set one colour of the part's set, first making the set private: 1 when it
// resolves to the colour it has, 0 when changed, -1 when the part has no set.
int16_t bgrPartSetForeColor(uint32_t color, BgrPart* part);
int16_t bgrPartSetBackColor(uint32_t color, BgrPart* part);
int16_t bgrPartSetShadeColor(uint32_t color, BgrPart* part);

// Sets the pattern of the part's (private) set: 1 unchanged, 0 changed, -1
// without set.
int16_t bgrPartSetPattern(int32_t pattern, BgrPart* part);

// The part's resolved background colour and its pattern; 0 without set.
uint32_t bgrPartBackColor(BgrPart* part);
int32_t bgrPartPattern(BgrPart* part);
