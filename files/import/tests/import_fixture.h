// Import in tests: the Save-As fixture's reports and values, the cells of a
// report's rows as texts to compare, and a person who answers the import's
// question as scripted.
#pragma once

#include <string>
#include <vector>

#include "files/import/import.h"
#include "files/save_as/tests/save_as_fixture.h"
#include "platform/responder.h"

class ImportTest : public SaveAsTest {
 protected:
  // The primary rows of `report` as texts, one per column ("~" for null).
  static std::vector<std::vector<std::string>> cells(const ReportObject* report);

  // A request for `source` and `data` over every line and field.
  static ImportRequest request(int16_t source, const char* data);
};

// Answers every message box with `answer` and keeps their texts.
struct ScriptedPerson : Responder {
  explicit ScriptedPerson(int reply) : answer(reply) {}
  int messageBox(HWND, const std::string& text, const std::string& caption, UINT style) override {
    boxes.push_back(text);
    captions.push_back(caption);
    styles.push_back(style);
    return answer;
  }
  int answer;
  std::vector<std::string> boxes;
  std::vector<std::string> captions;
  std::vector<UINT> styles;
};
