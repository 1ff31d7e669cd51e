// The FILENAME setter of bitmaps and buttons. A report can come from a web
// page, so a constant picture name the picture loader would refuse is
// refused when it is set, and the statement fails with the old name kept.
#pragma once

struct CompiledExpr;
struct ModifyContext;
struct ObjectRecord;

// Parses a text value and replaces `*slot` of `object` with it: 0 applied,
// 1 failed (the value does not parse, or its constant text is a name that
// is not plain: absolute, a drive or UNC name, or one with ".." parts). An
// empty name is taken: it clears the picture.
int gfObjSetPictureName(ModifyContext* context, ObjectRecord* object, CompiledExpr** slot);
