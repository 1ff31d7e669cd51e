// The comparison walks two record graphs in step. Each pair of structural
// records met (bands, groups, objects, the table) is remembered, so that the
// cycles of their links end and a record linked from two places must be the
// same record in both reports. Values (compiled expressions, fonts and
// lists) are compared by what they hold wherever they are met, since which
// holders share one value is the compiler's economy, not the definition.
#include "model/tests/model_compare.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>

#include "expr/tree/expr_tree.h"
#include "expr/tree/node_layouts.h"
#include "model/records/object_record.h"
#include "model/records/record_layouts.h"
#include "model/records/report_object.h"
#include "runtime/text/lexer.h"

namespace {

// Walks two records in step through the same layout table and gathers the differences as text.
// record() visits the fields, and compareField() compares bytes, descends into embedded records or
// hands over to pointers(). That asks targetLayout() how to read what is met and calls record()
// again, so the walk is depth-first recursion. The map of pairs, the counter of unnamed objects
// and the list of differences last for the whole walk, so one Comparer serves one comparison.
class Comparer {
 public:
  explicit Comparer(const CompareOptions& options) : options_(options) {}

  // Both records must have this layout and neither may be null: the same offsets are applied to
  // each unchecked.
  void record(const RecordLayout& layout, const uint8_t* a, const uint8_t* b, const std::string& path) {
    for (uint16_t index = 0; index < layout.fieldCount; ++index) {
      const FieldLayout& field = layout.fields[index];
      if (field.kind == FieldKind::Transient || isIgnored(options_.ignoredFields, field.name)) continue;
      const int countA = elementCount(layout, field, a);
      const int countB = elementCount(layout, field, b);
      if (countA != countB) {
        // Elements are not compared when the counts differ, since the loop would run past the end
        // of the shorter array.
        difference(path + "." + field.name,
                   "element counts " + std::to_string(countA) + " and " + std::to_string(countB));
        continue;
      }
      for (int element = 0; element < countA; ++element) {
        std::string at = path + "." + field.name;
        // Counted arrays have a layout count of 0, so their elements carry an index even when
        // there is just one, as "[0]".
        if (field.count != 1) at += "[" + std::to_string(element) + "]";
        // With offset 8 and stride 4, element 2 lies at 8 + 4 * 2 = 16 in both records.
        const std::size_t offset = field.nativeOffset + field.nativeStride * static_cast<std::size_t>(element);
        compareField(layout, field, a, a + offset, b + offset, at);
      }
    }
  }

  std::vector<std::string> differences;

 private:
  static bool isIgnored(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
  }

  void difference(const std::string& path, const std::string& what) {
    // The whole path must match: ignoring "report.x" still lets "report.x.y" be reported.
    if (isIgnored(options_.ignoredPaths, path)) return;
    // At the limit the walk goes on but adds nothing more, so with a limit of 20 the 21st
    // difference is dropped.
    if (differences.size() < options_.limit) differences.push_back(path + ": " + what);
  }

  // Targets outside this set are not remembered and are compared again for each holder; a cycle
  // made of them alone would never end.
  static bool isStructural(PointerTarget target) {
    return target == PointerTarget::BandRecord || target == PointerTarget::GroupRecord ||
           target == PointerTarget::ObjectRecord || target == PointerTarget::TableRecord;
  }

  // Elements of a field: its fixed count, or the native value of the count
  // field that the stored position `countAt` names.
  static int elementCount(const RecordLayout& layout, const FieldLayout& field, const uint8_t* base) {
    if (field.count != 0) return field.count;
    for (uint16_t index = 0; index < layout.fieldCount; ++index) {
      const FieldLayout& counter = layout.fields[index];
      // The counter is matched by its stored position, yet read below at its native offset; the
      // two positions are separate values in the layout.
      if (counter.at != field.countAt) continue;
      uint16_t count = 0;
      std::memcpy(&count, base + counter.nativeOffset, sizeof count);
      return count;
    }
    return 0;
  }

  // `a` and `b` point at the element itself, while `baseA` is the start of the first record, kept
  // because an edit style can only be read with the help of another field of its holder.
  void compareField(const RecordLayout& layout, const FieldLayout& field, const uint8_t* baseA, const uint8_t* a,
                    const uint8_t* b, const std::string& path) {
    switch (field.kind) {
      case FieldKind::Integer:
      case FieldKind::Bytes:
        if (std::memcmp(a, b, field.nativeStride) != 0) difference(path, numbers(a, b, field.nativeStride));
        return;
      // The embedded record becomes the holder for its own fields: counts and pointers inside it
      // are resolved from its start, not from that of the outer record.
      case FieldKind::Embedded: return record(*field.record, a, b, path);
      case FieldKind::Pointer: {
        const void* pointerA = nullptr;
        const void* pointerB = nullptr;
        std::memcpy(&pointerA, a, sizeof pointerA);
        std::memcpy(&pointerB, b, sizeof pointerB);
        return pointers(layout, field.target, baseA, pointerA, pointerB, path);
      }
      case FieldKind::Transient: return;
    }
  }

  // The values start at zero and take at most 8 bytes, so narrow fields are shown unsigned: two
  // bytes FF FF print as 65535, not -1. Wider fields show their first 8 bytes.
  static std::string numbers(const uint8_t* a, const uint8_t* b, std::size_t width) {
    int64_t valueA = 0;
    int64_t valueB = 0;
    std::memcpy(&valueA, a, std::min<std::size_t>(width, sizeof valueA));
    std::memcpy(&valueB, b, std::min<std::size_t>(width, sizeof valueB));
    return std::to_string(valueA) + " and " + std::to_string(valueB);
  }

  // Objects are named by their kind and name (or address order) rather than
  // by the links that lead to them.
  std::string objectPath(const ObjectRecord* object) {
    const RecordLayout* layout = objectKindLayout(object->kind);
    std::string name = layout != nullptr ? layout->name : "object";
    // Unnamed objects are numbered from 1 in the order the walk meets them, across all kinds, so a
    // new unnamed object early in the report shifts the numbers after it. Ignored paths that use
    // such a number shift too.
    return name + "(" + (object->name != nullptr ? object->name : "#" + std::to_string(++unnamedObjects_)) + ")";
  }

  static std::string shown(const char* text) { return text != nullptr ? "\"" + std::string(text) + "\"" : "null"; }

  void pointers(const RecordLayout& holder, PointerTarget target, const uint8_t* holderA, const void* a, const void* b,
                const std::string& path) {
    // Two nulls are equal and one null is a difference; below this point both pointers can be
    // followed.
    if (a == nullptr || b == nullptr) {
      if (a != b) difference(path, a == nullptr ? "null in the first" : "null in the second");
      return;
    }
    if (target == PointerTarget::Text || target == PointerTarget::Token) {
      const char* textA =
          target == PointerTarget::Text ? static_cast<const char*>(a) : static_cast<const Token*>(a)->text();
      const char* textB =
          target == PointerTarget::Text ? static_cast<const char*>(b) : static_cast<const Token*>(b)->text();
      // Texts are compared byte by byte, so a difference in case counts.
      if (std::strcmp(textA, textB) != 0) difference(path, shown(textA) + " and " + shown(textB));
      return;
    }
    if (isStructural(target)) {
      const auto seen = paired_.find(a);
      if (seen != paired_.end()) {
        // If A1 was met with B1 and a later link leads to A1 and B2, the link is reported and the
        // records are not entered again.
        if (seen->second != b) difference(path, "linked to different records");
        return;
      }
      // The pair is stored before its fields are walked; otherwise a link back to this record
      // would recurse without end.
      paired_[a] = b;
    }
    const RecordLayout* layout = targetLayout(holder, target, holderA, a, b, path);
    if (layout == nullptr) return;
    // An object starts a new path under its own name, so a difference in it reads the same
    // whichever link led there. Other targets extend the path of their holder.
    record(*layout, static_cast<const uint8_t*>(a), static_cast<const uint8_t*>(b),
           target == PointerTarget::ObjectRecord ? objectPath(static_cast<const ObjectRecord*>(a)) : path);
  }

  // The layout of what a pointer leads to, or null when the two records
  // differ in kind (reported) or the target is no part of a definition.
  const RecordLayout* targetLayout(const RecordLayout& holder, PointerTarget target, const uint8_t* holderA,
                                   const void* a, const void* b, const std::string& path) {
    switch (target) {
      // Both targets are read as ExprNode, so a compiled value must begin with its root node. The
      // type found there chooses the layout.
      case PointerTarget::CompiledExpr:
      case PointerTarget::ExprNode: {
        const uint16_t typeA = static_cast<const ExprNode*>(a)->type;
        const uint16_t typeB = static_cast<const ExprNode*>(b)->type;
        if (typeA != typeB) {
          difference(path, "node types " + std::to_string(typeA) + " and " + std::to_string(typeB));
          return nullptr;
        }
        // The types are equal here, so one layout fits both sides; reading two different types
        // through it would misread the second.
        return exprNodeLayout(typeA);
      }
      case PointerTarget::ObjectRecord: {
        const int16_t kindA = static_cast<const ObjectRecord*>(a)->kind;
        const int16_t kindB = static_cast<const ObjectRecord*>(b)->kind;
        if (kindA != kindB) {
          difference(path, "object kinds " + std::to_string(kindA) + " and " + std::to_string(kindB));
          return nullptr;
        }
        return objectKindLayout(kindA);
      }
      case PointerTarget::EditStyleRecord:
        // An edit style record does not tell its own kind here; the editStyle of the column
        // holding it does. The holder is recognised by the address of its layout, and under
        // another holder the edit style is not compared.
        return &holder == &ColumnObjectLayout
                   ? editStyleLayout(reinterpret_cast<const ColumnObject*>(holderA)->editStyle)
                   : nullptr;
      case PointerTarget::BandRecord: return &BandRecordLayout;
      case PointerTarget::GroupRecord: return &GroupRecordLayout;
      case PointerTarget::TableRecord: return &TableRecordLayout;
      case PointerTarget::FontSpec: return &FontSpecLayout;
      case PointerTarget::HtmlTableSettings: return &HtmlTableSettingsLayout;
      case PointerTarget::ExpressionList: return &ExpressionListLayout;
      case PointerTarget::SortKeyList: return &SortKeyListLayout;
      case PointerTarget::DistinctList: return &DistinctListLayout;
      case PointerTarget::ArgumentReferenceList: return &ArgumentReferenceListLayout;
      case PointerTarget::ArgumentDeclarationList: return &ArgumentDeclarationListLayout;
      case PointerTarget::KeyColumnList: return &KeyColumnListLayout;
      case PointerTarget::CrosstabData: return &CrosstabDataLayout;
      default: return nullptr;  // row data, dependencies, aggregates and OLE data
    }
  }

  // A reference is enough because the Comparer lives only inside modelDifferences, whose argument
  // outlasts it, even the default one.
  const CompareOptions& options_;
  std::map<const void*, const void*> paired_;
  int unnamedObjects_ = 0;
};

}  // namespace

std::vector<std::string> modelDifferences(const ReportObject* a, const ReportObject* b, const CompareOptions& options) {
  Comparer comparer(options);
  comparer.record(ReportObjectLayout, reinterpret_cast<const uint8_t*>(a), reinterpret_cast<const uint8_t*>(b),
                  "report");
  return comparer.differences;
}
