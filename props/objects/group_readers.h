// Describe's readers of the attribute groups several object kinds share:
// background.*, brush.*, pen.* and font.*.
#pragma once

struct BackgroundPair;
struct BrushSpec;
struct DescribeContext;
struct FontSpec;
struct ObjectRecord;
struct PenSpec;

// Each returns -1 when the attribute is not one of the group's, else writes
// the value ("?" when the group record is missing) and returns 1. 0 is kept
// for a failed answer, which none of the groups gives today.
int gfDescBackground(DescribeContext* context, ObjectRecord* object, const BackgroundPair* group,
                     const char* attribute);
int gfDescBrush(DescribeContext* context, ObjectRecord* object, const BrushSpec* group, const char* attribute);
int gfDescPen(DescribeContext* context, ObjectRecord* object, const PenSpec* group, const char* attribute);
int gfDescFont(DescribeContext* context, ObjectRecord* object, const FontSpec* group, const char* attribute);
