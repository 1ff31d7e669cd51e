// A live control over one row of every column type, for the tests of
// accepting edited text: it moves the current cell, hands texts over or
// types them into an edit child, renders what a row holds, and records the
// message boxes the person sees.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "control/window/tests/control_window_fixture.h"
#include "platform/responder.h"

// Answers every message box with OK and keeps its text and caption; can
// run an action while a box is open.
class BoxRecorder : public Responder {
 public:
  int messageBox(HWND owner, const std::string& text, const std::string& caption, UINT style) override;

  std::vector<std::string> texts;
  std::vector<std::string> captions;
  std::vector<UINT> styles;
  std::function<void()> whileOpen;
};

class AcceptTextTest : public ControlWindowTest {
 protected:
  // Table column numbers (and tab positions + 1) of the report.
  enum Column : int16_t {
    kString = 1,
    kNumber,
    kDateTime,
    kDate,
    kTime,
    kDecimal,
    kReal,
    kLong,
    kUnsigned,
    kNilIsNull,
    kCoded,
    kRule,
    kRequired,
    kColumnCount = kRequired
  };

  AcceptTextTest();

  // The report: one row, its string column "x", number 1, the coded column
  // "Y", the rule column "a" and every other column null; `extra` goes into
  // the gridform statement, `table` into the table statement.
  ReportObject* report(const std::string& extra = "", const std::string& table = "");

  // Makes `column` of row 0 current.
  void moveTo(int16_t column, int32_t row = 0);

  // Hands `text` (or null) over as if typed into `column`: the result of
  // gfAcceptText.
  int16_t accept(int16_t column, const char* text);

  // Makes `column` current and types `text` into its edit child, accepting
  // nothing yet.
  void typeInto(int16_t column, const char* text);

  // Types `text` into the edit child of `column` and accepts it.
  int16_t typeAndAccept(int16_t column, const char* text);

  // What row `row` holds in `column`: "<null>", the text, or the value in a
  // plain form (numbers with %.10g, dates in canonical text, decimals in
  // their text).
  std::string stored(int16_t column, int32_t row = 0) const;

  // The notification codes heard, in order.
  std::vector<uint16_t> codes() const;

  BoxRecorder person;
  ScopedResponder personScope{person};
  ReportObject* record = nullptr;
  HWND window = 0;
  HWND edit = 0;
};
