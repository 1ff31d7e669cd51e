// Reading the user's script.
#include "host/script.h"

#include <set>
#include <sstream>

namespace {
// Splits a script into commands line by line and stops at the first verb outside this set. Blank
// lines and comment lines give no command but still count, so the line numbers match the file.
const std::set<std::string> kVerbs = {"window", "deliver", "click", "rightclick", "doubleclick", "focus",
                                      "key",    "type",    "answer", "menu",      "png",         "destroy",
                                      "dialog", "state"};
}

std::optional<std::vector<ScriptCommand>> parseScript(const std::string& text, int* badLine) {
  std::vector<ScriptCommand> commands;
  std::istringstream lines(text);
  int number = 0;
  for (std::string line; std::getline(lines, line);) {
    ++number;
    std::istringstream words(line);
    ScriptCommand command;
    command.line = number;
    if (!(words >> command.verb) || command.verb[0] == '#') continue;
    if (!kVerbs.count(command.verb)) {
      if (badLine) *badLine = number;
      return std::nullopt;
    }
    // The rest begins after the blanks behind the verb and keeps the blanks inside it, which the
    // split into words loses.
    std::size_t restStart = line.find_first_not_of(" \t", line.find(command.verb) + command.verb.size());
    if (restStart != std::string::npos) command.rest = line.substr(restStart);
    for (std::string word; words >> word;) command.words.push_back(word);
    commands.push_back(command);
  }
  return commands;
}
