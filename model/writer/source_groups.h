// What several object statements of the source writer share: value
// attributes written from a list of names, the font and the background pair.
#pragma once

#include <initializer_list>
#include <string>

struct BackgroundPair;
struct CompiledExpr;
struct DescribeContext;
struct FontValues;

struct SrcNamedValue {
  const char* name;
  const CompiledExpr* value;
};

// Writes each value through gfSrcWriteAttr, in order, its name after
// `prefix`; absent values are left out.
void srcWriteValues(DescribeContext* context, std::initializer_list<SrcNamedValue> values,
                    const std::string& prefix = "");

// The twelve font values, each name after `prefix` (empty for an object's
// own font, such as "title.dispattr." for a graph text), orientation last.
// A null font writes nothing.
void srcWriteFont(DescribeContext* context, const FontValues* font, const std::string& prefix);

// background.mode and background.color.
void srcWriteBackground(DescribeContext* context, const BackgroundPair& background);
