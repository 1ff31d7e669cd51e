// WM_SIZE and WM_MOVE of the report control: the band geometry for the new
// client size, the strips the growth uncovered, the scroll bars and visible
// rows, and the host told of the new size or place.
#pragma once

#include <cstdint>

struct ReportObject;

// WM_SIZE with `clientSize` its lParam (width low, height high) and
// `sizeType` its wParam. Minimised with an icon the control only shows the
// icon from now on; otherwise the bands are laid out for the size, the
// strips the growth uncovered filled with the background at once, a report
// whose rows differ in height laid out again (scrolled to the top) when the
// height changed, and the scroll bars and visible rows recomputed. In a
// zoom-to-fit print preview the zoom is fitted again. Sends GFN_RESIZE with
// the event arguments (size type, width, height). Returns 0.
int32_t gfWinSize(ReportObject* report, int32_t clientSize, int32_t sizeType);

// WM_MOVE: closes an open drop-down list and sends GFN_MOVED. Returns the
// host's reply.
int32_t gfWinMove(ReportObject* report);
