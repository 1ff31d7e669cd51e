// The formatter behind shFormatResMessage: the message's characters go one by
// one into a text buffer, each recognised "%" sequence replaced by the text of
// its argument.
#include "runtime/text/res_message.h"

#include <cstdarg>
#include <cstdio>

#include "platform/kernel/module_table.h"
#include "runtime/library_instance.h"
#include "runtime/text/text_buffer.h"
#include "runtime/text/text_helpers.h"

namespace {

constexpr int kMessageBufferSize = 100;
constexpr const char* kMissingMessage = "Message %d not in resource file.";

// Arguments are taken strictly in the order of the recognised sequences and nothing checks their
// types, so a message text and its callers must change together.
char* formatInto(PoolHeap* heap, uint32_t tag, const char* format, va_list arguments) {
  TextBuffer out{nullptr, 0, 0};
  auto appendText = [&](const char* text) { shTextAppend(heap, tag, &out.text, &out.capacity, &out.length, text); };
  auto appendChar = [&](char character) {
    shTextAppendChar(heap, tag, &out.text, &out.capacity, &out.length, character);
  };
  // Room for the longest result, "-2147483648": 11 characters and the NUL.
  char number[16];
  for (const char* at = format; *at != '\0'; ++at) {
    if (*at != '%') {
      appendChar(*at);
    } else if (at[1] == 'd') {
      // Variadic calls widen a short to int, so an int is read and then cut to 16 bits: 65537
      // shows as 1.
      std::snprintf(number, sizeof number, "%d", static_cast<int16_t>(va_arg(arguments, int)));
      appendText(number);
      ++at;
    } else if (at[1] == 's') {
      const char* text = va_arg(arguments, const char*);
      appendText(text ? text : "");
      ++at;
    } else if (at[1] == 'l' && at[2] == 'd') {
      std::snprintf(number, sizeof number, "%d", static_cast<int32_t>(va_arg(arguments, LONG)));
      appendText(number);
      at += 2;
    } else if (at[1] == 'l') {
      appendText("%l");
      ++at;
      // The following character is copied unexamined, so "%l%d" stays whole and takes no argument;
      // the test for NUL keeps the loop from stepping past the end.
      if (at[1] != '\0') appendChar(*++at);
    } else {
      // "%%" is not an escape: both signs stay, and "%%d" takes no argument.
      appendChar('%');
      if (at[1] != '\0') appendChar(*++at);
    }
  }
  // An empty format appends nothing, yet the caller still gets a piece to own.
  if (!out.text) return shStrDup(heap, "", tag);
  return static_cast<char*>(shPoolRealloc(heap, out.text, out.length + 1, tag));
}

// Gives formatInto the va_list it needs for a format supplied here instead of by the string table.
char* formatText(PoolHeap* heap, uint32_t tag, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  char* text = formatInto(heap, tag, format, arguments);
  va_end(arguments);
  return text;
}

}  // namespace

char* shFormatResMessage(PoolHeap* heap, uint32_t tag, UINT messageId, ...) {
  if (messageId == kOutOfMemoryMessage) return nullptr;
  char format[kMessageBufferSize];
  // This return comes before va_start, so it owes no va_end.
  if (LoadString(shGetLibraryInstance(), messageId, format, sizeof format) <= 0) {
    return formatText(heap, tag, kMissingMessage, static_cast<int>(messageId));
  }
  va_list arguments;
  va_start(arguments, messageId);
  char* text = formatInto(heap, tag, format, arguments);
  va_end(arguments);
  return text;
}
