// Keeping the control's scroll bars in step with its layout, rows and
// client size.
#pragma once

struct ReportObject;

// Recomputes the horizontal and vertical maxima, clamps the positions, sets
// bar ranges (0..10000 when a bar becomes needed, 0..0 when it no longer
// is) and positions, chooses tall-row mode, and lays the control's own bar
// children out. Nothing for a nested child. When the usable client size
// changed it lays the bands out for it and recomputes the visible rows.
void gfUpdateScrollBars(ReportObject* report);
