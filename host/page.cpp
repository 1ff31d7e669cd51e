// Reading the page's embed tag.
#include "host/page.h"

#include <cctype>
#include <charconv>

namespace {

// Finds the first embed tag in a text, in upper or lower case, and walks its attributes from left
// to right into a Page. parsePage gives nothing as soon as the tag breaks a rule, so a caller
// never sees a half-read page. Names are compared through lowered, while the attribute list keeps
// them as written.
std::string lowered(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool readNumber(const std::string& text, int& number) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // The whole text must be a number: 400 passes, while 400px stops early at p, and an empty value
  // or -1 also fails.
  return error == std::errc() && end == text.data() + text.size() && number >= 0;
}

}  // namespace

std::optional<Page> parsePage(const std::string& text) {
  // Lowering keeps the length, so the position found also holds in the original text.
  std::size_t start = lowered(text).find("<embed");
  if (start == std::string::npos) return std::nullopt;
  std::size_t at = start + 6;
  Page page;
  auto skipBlanks = [&] {
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
  };
  for (skipBlanks(); at < text.size() && text[at] != '>'; skipBlanks()) {
    std::size_t nameStart = at;
    while (at < text.size() && text[at] != '=' && text[at] != '>' && !std::isspace(static_cast<unsigned char>(text[at])))
      ++at;
    std::string name = text.substr(nameStart, at - nameStart);
    std::string value;
    skipBlanks();
    if (at < text.size() && text[at] == '=') {
      ++at;
      skipBlanks();
      if (at < text.size() && (text[at] == '"' || text[at] == '\'')) {
        char quote = text[at++];
        std::size_t end = text.find(quote, at);
        if (end == std::string::npos) return std::nullopt;
        value = text.substr(at, end - at);
        at = end + 1;
      } else {
        std::size_t valueStart = at;
        while (at < text.size() && text[at] != '>' && !std::isspace(static_cast<unsigned char>(text[at]))) ++at;
        value = text.substr(valueStart, at - valueStart);
      }
    }
    // Only a stray = leaves the name empty.
    if (name.empty()) return std::nullopt;
    std::string key = lowered(name);
    if (key == "type") page.type = value;
    if (key == "src") page.src = value;
    if (key == "width" && !readNumber(value, page.width)) return std::nullopt;
    if (key == "height" && !readNumber(value, page.height)) return std::nullopt;
    page.attributes.emplace_back(name, value);
  }
  // The loop also ends when the text runs out before the closing bracket.
  if (at >= text.size()) return std::nullopt;
  return page;
}
