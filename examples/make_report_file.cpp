// Builds a portable report file from a report source and the rows of its
// DATA statement: "source" (the text), "object" (the compiled image of the
// report, from which readers load it) and "data" (the rows as a row
// stream), and, for each child definition given, "gfstg" with "gflookup",
// "source_N" and "object_N" (its image). A plain flat file is written by the
// report-file writer, as a saved control's would be; what that writer does
// not offer is written by this tool's own code: a compound file with
// --compound; --swap writes the row stream byte-swapped, --status
// writes each row's status, as a report that keeps row status reads it;
// each --argument gives the value of the next declared retrieval argument
// (text for a string argument, a number for a number one; other kinds are
// written without a value), and any of them makes the stream carry the
// report's argument list.
// Usage: make_report_file [--compound] [--swap] [--status] [--argument value]...
//        [--child name=child.grf]... report.grf out.gfr
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "data/row_records.h"
#include "data/row_values.h"
#include "engine/engine_module.h"
#include "files/report_file/child_lookup.h"
#include "files/report_file/element_write.h"
#include "files/report_file/report_file_layout.h"
#include "files/report_file/report_file_write.h"
#include "files/report_file/row_data_stream.h"
#include "files/report_file/stream_reader.h"
#include "files/storage/storage_roots.h"
#include "model/records/report_object.h"
#include "model/records/table_record.h"
#include "model/syntax/syntax_compiler.h"
#include "platform/ole/compound_file.h"
#include "runtime/memory/pool_heap.h"

namespace {

struct Options {
  bool compound = false;
  bool swap = false;
  bool status = false;
  std::vector<std::pair<std::string, std::string>> children;  // name, source file
  std::vector<std::string> arguments;
  std::string source;
  std::string output;
};

// Bytes of a stream being built, numbers in the chosen order.
class Bytes {
 public:
  explicit Bytes(bool swap) : swap_(swap) {}
  void raw(const void* data, std::size_t size) {
    const auto* from = static_cast<const uint8_t*>(data);
    bytes.insert(bytes.end(), from, from + size);
  }
  void u8(uint8_t value) { bytes.push_back(value); }
  void u16(uint16_t value) {
    if (swap_) value = rfSwap16(value);
    raw(&value, 2);
  }
  void u32(uint32_t value) {
    if (swap_) value = rfSwap32(value);
    raw(&value, 4);
  }
  std::vector<uint8_t> bytes;

 private:
  bool swap_;
};

bool readText(const std::string& path, std::string* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// A value in its stream form, numbers in the chosen order.
void writeValue(Bytes& out, uint8_t type, const void* value, bool swap) {
  if (value == nullptr || type == DATATYPE_BLOB || type == DATATYPE_OLE || rowStreamValueSize(type) == 0) {
    if (type == DATATYPE_CHAR && value != nullptr) {
      const auto* text = static_cast<const char*>(value);
      out.u32(static_cast<uint32_t>(std::strlen(text) + 1));
      out.raw(text, std::strlen(text) + 1);
      return;
    }
    out.u32(RowDataStream::kNullLength);
    return;
  }
  const uint32_t size = rowStreamValueSize(type);
  std::vector<uint8_t> bytes(static_cast<const uint8_t*>(value), static_cast<const uint8_t*>(value) + size);
  if (swap) {
    auto swapAt = [&](std::size_t at, std::size_t width) {
      std::reverse(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at + width));
    };
    switch (type) {
      case DATATYPE_NUMBER: swapAt(0, 8); break;
      case DATATYPE_DATETIME:
      case DATATYPE_DATE:
      case DATATYPE_TIME: swapAt(0, 4); swapAt(4, 2); break;
      case DATATYPE_DECIMAL:
        for (std::size_t at = 2; at < 14; at += 2) swapAt(at, 2);
        break;
      case DATATYPE_REAL:
      case DATATYPE_LONG:
      case DATATYPE_ULONG: swapAt(0, 4); break;
      default: break;
    }
  }
  out.u32(size);
  out.raw(bytes.data(), size);
}

void writeArguments(Bytes& out, const ArgumentDeclarationList* declared, const Options& options) {
  out.u16(declared->count);
  for (uint16_t at = 0; at < declared->count; ++at) {
    const int16_t kind = declared->items[at].kind;
    out.u8(static_cast<uint8_t>(kind));
    out.u16(0xFFFF);
    const bool given = at < options.arguments.size();
    if (given && kind == ARGKIND_STRING) {
      const std::string& text = options.arguments[at];
      out.u32(static_cast<uint32_t>(text.size() + 1));
      out.raw(text.c_str(), text.size() + 1);
    } else if (given && kind == ARGKIND_NUMBER) {
      const double number = std::strtod(options.arguments[at].c_str(), nullptr);
      writeValue(out, DATATYPE_NUMBER, &number, options.swap);
    } else {
      out.u32(RowDataStream::kNullLength);
    }
  }
}

std::vector<uint8_t> rowStream(const ReportObject* report, const Options& options) {
  Bytes out(options.swap);
  const TableRecord* table = report->table;
  out.raw(RowDataStream::kLetters, 6);
  out.u8(options.swap ? 1 : 0);
  const bool withArguments = !options.arguments.empty() && table->arguments != nullptr;
  out.u8(withArguments ? 1 : 0);
  out.u32(static_cast<uint32_t>(table->slotCount));
  for (int16_t column = 0; column < table->slotCount; ++column) {
    char name[RowDataStream::kColumnNameSize] = {};
    const TableColumn& described = table->columns[column];
    if (column > 0 && described.name != nullptr) std::strncpy(name, described.name, sizeof(name) - 1);
    out.raw(name, sizeof(name));
    out.u32(column == 0 ? static_cast<uint32_t>(ROW_STATUS_STORED_SIZE) : static_cast<uint32_t>(described.length));
    out.u8(column == 0 ? DATATYPE_ROW_STATUS : described.type);
    out.u8(column == 0 ? 0 : described.scale);
  }
  out.u32(static_cast<uint32_t>(table->dataRowCount));
  for (int32_t row = 0; row < table->dataRowCount; ++row) {
    if (options.status) {
      // A loaded row of the report's own rows: id and origin id its number.
      out.u16(0);
      out.u32(static_cast<uint32_t>(row + 1));
      out.u32(static_cast<uint32_t>(row + 1));
      out.u32(1);
      out.u32(0);
    }
    out.u32(RowDataStream::kNullLength);
    for (int16_t column = 1; column < table->slotCount; ++column)
      writeValue(out, table->columns[column].type, rowSlot(table->dataRows[row], column), options.swap);
  }
  if (withArguments) writeArguments(out, table->arguments, options);
  return out.bytes;
}

// Writes the source of child `number` and the image it compiles to.
bool writeChild(IStorage* children, int32_t number, const std::string& file) {
  std::string text;
  if (!readText(file, &text)) return false;
  ReportObject* child = gfCompile(text.c_str(), nullptr, nullptr);
  if (child == nullptr) {
    std::fprintf(stderr, "%s does not compile\n", file.c_str());
    return false;
  }
  char name[kElementNameSize];
  rfChildSourceName(name, number);
  bool done = rfWriteNewStream(children, name, text.data(), static_cast<uint32_t>(text.size()));
  rfChildObjectName(name, number);
  done = done && rfWriteImageStream(children, name, child);
  shPoolDestroy(child->heap);
  return done;
}

bool writeChildren(IStorage* root, const Options& options) {
  if (options.children.empty()) return true;
  IStorage* children = nullptr;
  if (root->CreateStorage(kChildStorage, STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_CREATE, 0, 0, &children) != S_OK)
    return false;
  Bytes lookup(false);
  lookup.u32(static_cast<uint32_t>(options.children.size()));
  for (std::size_t at = 0; at < options.children.size(); ++at) {
    ChildLookupEntry entry{};
    std::strncpy(entry.name, options.children[at].first.c_str(), sizeof(entry.name) - 1);
    entry.number = static_cast<int16_t>(at + 1);
    lookup.raw(&entry, sizeof(entry));
  }
  bool done = rfWriteNewStream(children, kChildLookupStream, lookup.bytes.data(),
                               static_cast<uint32_t>(lookup.bytes.size()));
  for (std::size_t at = 0; done && at < options.children.size(); ++at)
    done = writeChild(children, static_cast<int32_t>(at + 1), options.children[at].second);
  children->Release();
  return done;
}

// Writes every element by this tool's own code: a compound file, or rows
// byte-swapped, with invented status or with given argument values, which
// the report-file writer does not write.
bool writeByHand(ReportObject* report, const std::string& source, const Options& options) {
  IStorage* root = nullptr;
  const DWORD mode = STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_CREATE;
  const HRESULT opened = options.compound ? StgCreateDocfile(options.output.c_str(), mode, 0, &root)
                                          : stgCreateFlat(options.output.c_str(), mode, 0, &root);
  if (opened != S_OK) {
    std::fprintf(stderr, "cannot create %s\n", options.output.c_str());
    return false;
  }
  const std::vector<uint8_t> rows = rowStream(report, options);
  bool done = rfWriteNewStream(root, kSourceStream, source.data(), static_cast<uint32_t>(source.size())) &&
              rfWriteImageStream(root, kObjectStream, report) &&
              rfWriteNewStream(root, kDataStream, rows.data(), static_cast<uint32_t>(rows.size())) &&
              writeChildren(root, options);
  done = root->Commit(0) == S_OK && done;
  root->Release();
  return done;
}

// Adds the child definitions to the flat file the writer made.
bool addChildren(const Options& options) {
  if (options.children.empty()) return true;
  IStorage* root = nullptr;
  if (stgOpenAny(options.output.c_str(), nullptr, STGM_READWRITE | STGM_SHARE_EXCLUSIVE, nullptr, 0, &root) != S_OK)
    return false;
  bool done = writeChildren(root, options);
  done = root->Commit(0) == S_OK && done;
  root->Release();
  return done;
}

bool parse(int argc, char** argv, Options* options) {
  std::vector<std::string> files;
  for (int at = 1; at < argc; ++at) {
    const std::string word = argv[at];
    if (word == "--compound") options->compound = true;
    else if (word == "--swap") options->swap = true;
    else if (word == "--status") options->status = true;
    else if (word == "--argument" && at + 1 < argc) options->arguments.emplace_back(argv[++at]);
    else if (word == "--child" && at + 1 < argc) {
      const std::string child = argv[++at];
      const std::size_t equals = child.find('=');
      if (equals == std::string::npos || equals == 0 || equals > 40) return false;
      options->children.emplace_back(child.substr(0, equals), child.substr(equals + 1));
    } else files.push_back(word);
  }
  if (files.size() != 2) return false;
  options->source = files[0];
  options->output = files[1];
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parse(argc, argv, &options)) {
    std::fprintf(stderr,
                 "usage: make_report_file [--compound] [--swap] [--status] [--child name=child.grf]... "
                 "report.grf out.gfr\n");
    return 2;
  }
  gfEngineRegister();
  std::string source;
  if (!readText(options.source, &source)) {
    std::fprintf(stderr, "cannot read %s\n", options.source.c_str());
    return 1;
  }
  ReportObject* report = gfCompile(source.c_str(), nullptr, nullptr);
  if (report == nullptr || report->table == nullptr) {
    std::fprintf(stderr, "%s does not compile to a report with a table\n", options.source.c_str());
    return 1;
  }
  const bool ownRows = options.swap || options.status || !options.arguments.empty();
  bool done = false;
  if (options.compound || ownRows) {
    done = writeByHand(report, source, options);
  } else {
    // The report-file writer writes the file as a saved control would: the
    // DATA rows are the primary rows, as they stand.
    tblCopyDataRows(report);
    done = gfSaveFile(options.output.c_str(), source.c_str(), report) == 1 &&
           rfSaveReportData(options.output.c_str(), report) == 0 && addChildren(options);
  }
  std::printf("%s: %d rows, %d columns%s\n", options.output.c_str(), report->table->dataRowCount,
              report->table->slotCount - 1, done ? "" : " (failed)");
  shPoolDestroy(report->heap);
  return done ? 0 : 1;
}
