// Reading delimited text for import. Every scan stops at the text's NUL, so
// no text is read past its end whatever its quotes and line breaks.
#include "files/import/text_reader.h"

#include <cstring>
#include <string>

#include "platform/kernel/global_memory.h"
#include "platform/user/clipboard.h"
#include "runtime/files/buffered_file.h"
#include "runtime/memory/pool_heap.h"

namespace {

bool lineBreak(char character) { return character == '\r' || character == '\n'; }

// Scans one field from `at`: its text into `text` (when not null), and the
// position after it (at the separator, a line break or the NUL).
const char* scanField(const char* at, char separator, std::string* text) {
  if (*at != '"') {
    const char* end = at;
    while (*end != '\0' && *end != separator && !lineBreak(*end)) ++end;
    if (text != nullptr) text->assign(at, static_cast<std::size_t>(end - at));
    return end;
  }
  ++at;
  for (;;) {
    const char* quote = std::strchr(at, '"');
    const char* stop = quote != nullptr ? quote : at + std::strlen(at);
    if (text != nullptr) text->append(at, static_cast<std::size_t>(stop - at));
    if (quote == nullptr) return stop;
    if (quote[1] != '"') {
      at = quote + 1;
      break;
    }
    if (text != nullptr) text->push_back('"');
    at = quote + 2;
  }
  // What follows the closing quote up to the field's end is not part of it.
  while (*at != '\0' && *at != separator && !lineBreak(*at)) ++at;
  return at;
}

// From a position inside a line, past the rest of its fields and its line
// break (one CR, then one LF).
const char* pastLine(const char* at, char separator) {
  while (*at != '\0' && !lineBreak(*at)) {
    at = scanField(at, separator, nullptr);
    if (*at == separator) ++at;
  }
  if (*at == '\r') ++at;
  if (*at == '\n') ++at;
  return at;
}

// Past the empty lines at `at`: a line break at the start of a line ends a
// line that holds nothing, which is no row (a line of separators alone is).
const char* pastEmptyLines(const char* at) {
  while (lineBreak(*at)) ++at;
  return at;
}

int32_t beginOnBuffer(ImportState* state) {
  state->cursor = state->buffer;
  return gfImportTextBegin(state);
}

int32_t fileBegin(ImportState* state, char separator) {
  uint32_t size = 0;
  state->buffer = gfImportReadFile(state, state->data, &size);
  if (state->buffer == nullptr) return IMPORT_E_FILE;
  state->separator = separator;
  return beginOnBuffer(state);
}

void freeBuffer(ImportState* state) {
  shPoolFree(state->heap, state->buffer);
  state->buffer = nullptr;
  state->cursor = nullptr;
}

}  // namespace

const char* gfImportLineEnd(const char* text) {
  if (text == nullptr || *text == '\0') return nullptr;
  while (*text != '\0' && !lineBreak(*text)) ++text;
  return text;
}

int32_t gfImportTextBegin(ImportState* state) {
  const char* at = state->cursor;
  if (at == nullptr) return IMPORT_E_NO_DATA;
  at = pastEmptyLines(at);
  for (int32_t line = 1; line < state->firstRow && *at != '\0'; ++line) {
    at = pastEmptyLines(pastLine(at, state->separator));
  }
  state->cursor = at;
  return *at == '\0' ? IMPORT_E_NO_DATA : 0;
}

int32_t gfImportTextGetItem(ImportState* state) {
  const char* at = state->cursor;
  if (at == nullptr || *at == '\0' || lineBreak(*at)) return IMPORT_END_OF_ROW;
  std::string text;
  at = scanField(at, state->separator, &text);
  state->item = static_cast<char*>(shPoolAlloc(state->heap, static_cast<uint32_t>(text.size() + 1), state->tag));
  std::memcpy(state->item, text.c_str(), text.size() + 1);
  if (*at == state->separator) ++at;
  state->cursor = at;
  return 0;
}

int32_t gfImportTextNextRow(ImportState* state) {
  if (state->cursor == nullptr) return IMPORT_END_OF_ROWS;
  const char* at = pastEmptyLines(pastLine(state->cursor, state->separator));
  if (*at == '\0') {
    state->cursor = nullptr;
    return IMPORT_END_OF_ROWS;
  }
  state->cursor = at;
  return 0;
}

int32_t gfImportTextEnd(ImportState* /*state*/) { return 0; }

int32_t gfImportClipboardBegin(ImportState* state) {
  if (!IsClipboardFormatAvailable(CF_TEXT) || !OpenClipboard(state->window)) return IMPORT_E_NO_CLIPBOARD_TEXT;
  const HANDLE block = GetClipboardData(CF_TEXT);
  const DWORD size = block != 0 ? GlobalSize(block) : 0;
  const char* text = block != 0 ? static_cast<const char*>(GlobalLock(block)) : nullptr;
  if (text != nullptr) {
    state->buffer = static_cast<char*>(shPoolAlloc(state->heap, size + 1, state->tag));
    std::memcpy(state->buffer, text, size);
    state->buffer[size] = '\0';
    GlobalUnlock(block);
  }
  CloseClipboard();
  if (state->buffer == nullptr) return IMPORT_E_NO_CLIPBOARD_TEXT;
  return beginOnBuffer(state);
}

int32_t gfImportClipboardEnd(ImportState* state) {
  gfImportTextEnd(state);
  freeBuffer(state);
  return 0;
}

int32_t gfImportTabFileBegin(ImportState* state) { return fileBegin(state, '\t'); }

int32_t gfImportCsvFileBegin(ImportState* state) { return fileBegin(state, ','); }

int32_t gfImportFileEnd(ImportState* state) {
  freeBuffer(state);
  return 0;
}

char* gfImportReadFile(ImportState* state, const char* path, uint32_t* size) {
  BufferedFile file{};
  if (!shFileOpenRead(state->heap, state->tag, &file, path, 0)) return nullptr;
  const uint32_t length = shFileSize(&file);
  char* bytes = nullptr;
  if (length < GLOBAL_LARGEST_BLOCK) bytes = static_cast<char*>(shPoolAlloc(state->heap, length + 1, state->tag));
  if (bytes != nullptr && shFileRead(&file, bytes, length) != length) {
    shPoolFree(state->heap, bytes);
    bytes = nullptr;
  }
  shFileClose(&file, FALSE);
  if (bytes == nullptr) return nullptr;
  bytes[length] = '\0';
  *size = length;
  return bytes;
}
