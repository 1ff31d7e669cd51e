// The crosstab's names of generated columns, as expressions repeated for
// each generated column rename their @name references.
#pragma once

#include <cstdint>

struct ReportObject;

struct CrosstabName {
  const char* name;    // without its "@"; null stands for every name
  const char* column;  // the generated column's name
};

// A counted array of names the crosstab generated.
struct CrosstabNameMap {
  int16_t count;
  CrosstabName names[];
};

// A new copy of `text` in the report's pool (the caller frees it) in which
// each @name (up to the next blank) that the map names is replaced by its
// column name; other text, and @names the map does not know, stay as they
// are. Null `map` copies the text unchanged.
char* gfCrossSubstituteAt(ReportObject* report, const CrosstabNameMap* map, const char* text);
