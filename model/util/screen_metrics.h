// The screen measures a report keeps for its layout: the system font's
// average character width and height and the screen's resolution.
#pragma once

struct ReportObject;

// Measures the system font and the screen's dots per inch and stores them
// in the report as both its measuring-device and its screen values.
void gfModelMeasureScreen(ReportObject* report);
