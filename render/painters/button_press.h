// The button the mouse is pressing: the control's mouse handling marks the
// button object and its row while the button is tracked, and whether the
// press is active (the mouse button held down over it). Only one button can
// be tracked at a time, as the mouse is captured by one window.
#pragma once

#include <cstdint>

struct ObjectRecord;
struct ReportObject;

struct ButtonPress {
  const ReportObject* report;
  const ObjectRecord* object;  // null: no button is tracked
  int32_t row;
  bool active;
};

// Marks `press` as the tracked button; a press with a null object clears it.
void gfPaintMarkButtonPress(const ButtonPress& press);

// The tracked button, or one with a null object.
ButtonPress gfPaintButtonPress();
