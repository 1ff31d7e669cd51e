// GetSystemMetrics of our USER: the fixed metrics of a Windows 3.1 VGA
// display, so that layout that depends on frame and border sizes gives the
// same pixels on every machine.
#pragma once

constexpr int SM_CXFRAME = 32;
constexpr int SM_CYFRAME = 33;

// The metric `index` in pixels; 0 for an index this layer does not know.
int GetSystemMetrics(int index);
