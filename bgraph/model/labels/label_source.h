// The source text of a graph's hidden label report: one row whose twenty
// columns are the graph's context values and nine computed fields that hold
// the display items' label expressions and formats. Expressions and formats
// are escaped by the report writer's own routine, which the engine installs
// at start-up, so that no text of the graph can become report syntax.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "runtime/memory/pool_heap.h"

class BgrGraph;

// Room for one escaped expression or format, its NUL included.
constexpr std::size_t BGR_LABEL_TEXT_ROOM = 8192;

// The writer's escaping routine: a copy of `text` in `heap` under `mark`
// that can stand between double quotes in report source (freed with
// shPoolFree), or null when memory failed.
using BgrSourceEscaper = char* (*)(PoolHeap* heap, AllocMark mark, const char* text);

// Installs the escaping routine (null: none; the source cannot be built).
void bgrInstallSourceEscaper(BgrSourceEscaper escaper);

// The number of bytes of the escaped text `escaped` that fit into `room`
// bytes with a NUL: the whole text when it fits, else the longest head that
// ends between two escape sequences, so that a cut never leaves a lone tilde
// that would escape the closing quote.
std::size_t bgrEscapedHeadLength(const char* escaped, std::size_t room);

// The name of the computed field of display item 1..9; null for others.
const char* bgrLabelFieldName(int16_t item);

// Fills `source` with the label report's source for `graph`. 0; -1 when no
// escaping routine is installed or memory failed (`source` is then empty).
int16_t bgrBuildLabelSource(const BgrGraph* graph, std::string* source);
