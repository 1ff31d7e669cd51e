// Path abbreviation, stepping through the text with AnsiNext and AnsiPrev so
// that a double-byte character is never split.
#include "runtime/files/fit_path.h"

#include <cstring>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/kernel/ansi_text.h"
#include "platform/user/messages/messages.h"
#include "platform/user/paint/paint.h"
#include "platform/user/windows/window.h"

namespace {

constexpr int kLongestFit = 258;
constexpr int kEllipsis = 3;

int backslashes(const char* text) {
  int found = 0;
  for (const char* at = text; *at; at = AnsiNext(at)) found += *at == '\\';
  return found;
}

// The path form: head up to a backslash, "...", tail of whole components.
// False when not even the last component fits.
bool abbreviateAsPath(char* text, int budget) {
  const char* start = text;
  const char* end = text + std::strlen(text);
  const char* headEnd = start;  // the head is [start, headEnd)
  const char* tailStart = end;  // the tail is [tailStart, end)
  for (bool grew = true; grew;) {
    grew = false;
    const char* back = tailStart;
    while (back > headEnd) {
      back = AnsiPrev(start, back);
      if (*back == '\\') break;
    }
    if (*back == '\\' && back >= headEnd && back < tailStart && (headEnd - start) + (end - back) <= budget) {
      tailStart = back;
      grew = true;
    }
    const char* forward = headEnd;
    while (*forward && *forward != '\\') forward = AnsiNext(forward);
    if (*forward == '\\' && forward < tailStart && (forward + 1 - start) + (end - tailStart) <= budget) {
      headEnd = forward + 1;
      grew = true;
    }
  }
  if (tailStart == end) return false;
  std::string shortened = std::string(start, headEnd) + "..." + std::string(tailStart, end);
  std::memcpy(text, shortened.c_str(), shortened.size() + 1);
  return true;
}

// Both ends of the text around "...", each `half` bytes, moved inwards to a
// character boundary.
void abbreviateEnds(char* text, int half) {
  const char* start = text;
  const char* end = text + std::strlen(text);
  const char* headEnd = start;
  while (*headEnd && AnsiNext(headEnd) <= start + half) headEnd = AnsiNext(headEnd);
  const char* tailStart = end;
  while (tailStart > start && end - AnsiPrev(start, tailStart) <= half) tailStart = AnsiPrev(start, tailStart);
  std::string shortened = std::string(start, headEnd) + "..." + std::string(tailStart, end);
  std::memcpy(text, shortened.c_str(), shortened.size() + 1);
}

}  // namespace

void shAbbreviatePath(char* text, int count) {
  if (!text) return;
  if (count > kLongestFit) count = kLongestFit;
  if (count <= kEllipsis || static_cast<int>(std::strlen(text)) <= count) return;
  int budget = count - kEllipsis;
  if (backslashes(text) >= 2 && abbreviateAsPath(text, budget)) return;
  abbreviateEnds(text, budget / 2);
}

void shFitPathToWidth(HDC hdc, char* text, int width) {
  if (!text || !*text) return;
  int length = static_cast<int>(std::strlen(text));
  int extent = LOWORD(GetTextExtent(hdc, text, length));
  int average = extent / length;
  if (average <= 0 || extent <= width) return;
  shAbbreviatePath(text, width / average);
}

void shFitPathToWindow(HWND window, char* text) {
  if (!text) return;
  HDC hdc = GetDC(window);
  if (!hdc) return;
  auto font = static_cast<HFONT>(SendMessage(window, WM_GETFONT, 0, 0));
  HGDIOBJ previous = font ? SelectObject(hdc, font) : 0;
  RECT client{};
  GetClientRect(window, &client);
  shFitPathToWidth(hdc, text, client.right - client.left);
  if (previous) SelectObject(hdc, previous);
  ReleaseDC(window, hdc);
}
