// Field tables: where each field of a native record sits in the byte block
// that stores it (the compiled-object image), how wide it is there, what kind
// of value it holds and, for pointers, what they lead to. Image readers and
// writers walk these tables instead of copying structs; any record kept byte
// for byte (report records, expression nodes) describes itself with them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

enum class FieldKind : uint8_t {
  Integer,    // a little-endian number of `width` bytes, as wide as its native member
  Bytes,      // characters copied as they stand
  Pointer,    // a native pointer; the stored block holds a 32-bit block number
  Embedded,   // a record inside the record, laid out by `record`
  Transient,  // state of the running control; carries no meaning in a stored
              // block and is written as zero bytes
};

// What a Pointer field leads to, so that a reader knows how to read the block
// it names and a writer how to write it.
enum class PointerTarget : uint8_t {
  None,  // not a pointer
  Text,  // NUL-terminated text
  Token,  // a lexer token: reference count, then the text
  CompiledExpr,
  ExprNode,
  DistinctList,
  ExpressionList,
  BandRecord,
  GroupRecord,
  ObjectRecord,
  TableRecord,
  FontSpec,
  EditStyleRecord,  // chosen by the column's edit-style code
  HtmlTableSettings,
  SortKeyList,
  ArgumentReferenceList,
  ArgumentDeclarationList,
  KeyColumnList,
  CrosstabData,
  DependencyList,
  AggregateList,
  AggregateValues,
  RowArray,
  OleTypeData,
};

struct RecordLayout;

// One field, or one array of equal fields, of a record.
struct FieldLayout {
  const char* name;
  uint16_t at;         // byte position in the stored block
  uint16_t width;      // stored bytes of one element
  uint16_t count;      // elements; 0 when `countAt` gives the count
  int16_t countAt;     // position of the 16-bit element count of a trailing
                       // array, -1 for a fixed count
  FieldKind kind;
  PointerTarget target;
  const RecordLayout* record;  // layout of an Embedded field
  uint32_t nativeOffset;       // offsetof the native member
  uint32_t nativeStride;       // native bytes of one element
};

// A record: the fixed part of its stored block and its fields in ascending
// position. A trailing array, when there is one, starts at `size`.
struct RecordLayout {
  const char* name;
  uint16_t size;        // stored bytes of the fixed part
  uint32_t nativeSize;  // sizeof the native record, trailing array excluded
  const FieldLayout* fields;
  uint16_t fieldCount;
};

// Checks a layout: fields in ascending position without overlaps, every
// fixed field inside the stored size, a trailing array only at the end, and
// widths that agree with the native members. Returns the first fault found
// as text, or an empty string for a sound layout. Embedded layouts are checked
// too.
std::string recordLayoutFault(const RecordLayout& layout);

// Entries of a field table, written with the native member's name so that
// offset and size come from the compiler.
#define GF_FIELD(Record, member, at, width, kind, target)                                          \
  FieldLayout { #member, at, width, 1, -1, FieldKind::kind, PointerTarget::target, nullptr,       \
                offsetof(Record, member), sizeof(Record::member) }
#define GF_ARRAY(Record, member, at, width, count, kind, target)                                   \
  FieldLayout { #member, at, width, count, -1, FieldKind::kind, PointerTarget::target, nullptr,   \
                offsetof(Record, member), sizeof(Record::member[0]) }
#define GF_TAIL(Record, member, at, width, countAt, kind, target)                                  \
  FieldLayout { #member, at, width, 0, countAt, FieldKind::kind, PointerTarget::target, nullptr,  \
                offsetof(Record, member), sizeof(Record::member[0]) }
#define GF_EMBED(Record, member, at, layout)                                                       \
  FieldLayout { #member, at, (layout).size, 1, -1, FieldKind::Embedded, PointerTarget::None,      \
                &(layout), offsetof(Record, member), sizeof(Record::member) }
#define GF_EMBED_TAIL(Record, member, at, countAt, layout)                                         \
  FieldLayout { #member, at, (layout).size, 0, countAt, FieldKind::Embedded, PointerTarget::None, \
                &(layout), offsetof(Record, member), sizeof(Record::member[0]) }
