// Taking the in-place edit off the screen, in its least form until the
// edit's placing and loading are built: the edit child is hidden and moved
// outside the client area.
#pragma once

struct ReportObject;

// Hides the current edit child and moves it to (-width, -height) with its
// size kept, so that it lies outside the client area. Nothing for a
// headless control or without an edit child.
void gfEditHide(ReportObject* report);
