// Appending markup, numbers and escaped texts to the HTML export's texts.
#include "files/save_as/html/html_text.h"

#include <cstdio>
#include <cstring>

namespace {

// Null means the character needs no replacement, and appendEscaped then copies it as it stands.
const char* reference(char character) {
  switch (character) {
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '"': return "&quot;";
    case '\'': return "&#39;";
    default: return nullptr;
  }
}

// The parameter is unsigned so that bytes from 0x80 up, which a signed char holds as negative
// numbers, are not taken for control characters and dropped from the face name.
bool endsCss(unsigned char character) {
  return character < 0x20 || character == 0x7F || std::strchr(";{}<>\"'\\", character) != nullptr;
}

}  // namespace

void HtmlText::append(const char* text) const {
  shTextAppendHuge(heap, tag, &buffer->text, &buffer->capacity, &buffer->length, text);
}

void HtmlText::appendNumber(long value) const {
  // Room for the longest 64-bit long: a sign, 19 digits and the closing null make 21 bytes.
  char digits[24];
  std::snprintf(digits, sizeof digits, "%li", value);
  append(digits);
}

void HtmlText::appendEscaped(const char* text) const {
  if (text == nullptr) return;
  std::string escaped;
  for (const char* at = text; *at != '\0'; ++at) {
    const char* replacement = reference(*at);
    if (replacement != nullptr) {
      escaped += replacement;
    } else {
      escaped += *at;
    }
  }
  append(escaped.c_str());
}

std::string gfCssFontName(const char* face) {
  std::string name;
  if (face == nullptr) return name;
  // Characters are dropped, not escaped: the face Ari"al; becomes Arial.
  for (const char* at = face; *at != '\0'; ++at) {
    if (!endsCss(static_cast<unsigned char>(*at))) name += *at;
  }
  return name;
}
