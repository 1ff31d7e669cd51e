// The palettes of the report's pictures on the screen: WM_QUERYNEWPALETTE
// and WM_PALETTECHANGED realise them so that the pictures keep their
// colours.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

struct ReportObject;

// Selects and realises the palette of every bitmap and button object's
// picture that has one on the window's DC (in the background unless
// `message` is WM_QUERYNEWPALETTE), then puts the old palette back. When
// any realisation changed entries the window is invalidated with erasing
// and the result is 1; else 0.
int32_t gfWinRealizePalettes(ReportObject* report, UINT message);
