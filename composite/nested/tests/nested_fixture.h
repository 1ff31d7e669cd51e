// Nested reports in real control windows: child definitions written as
// entries of a library file in the test's directory, a parent compiled from
// source with its DATA rows and that library, and the warnings recorded.
#pragma once

#include <map>
#include <string>

#include "control/window/tests/control_window_fixture.h"
#include "model/tests/compile_fixture.h"
#include "platform/ole/ole_interfaces.h"
#include "platform/responder.h"

struct NestedRowState;
struct ObjectRecord;

class NestedTest : public ControlWindowTest {
 protected:
  NestedTest();
  ~NestedTest() override;

  // Writes every definition (name -> statements after "release 6;") as an
  // entry of the library the parents search.
  void library(const std::map<std::string, std::string>& definitions);

  // The parent compiled from `statements` with its DATA rows and the
  // library, shown in a control window of `width` x `height`.
  ReportObject* parentReport(const std::string& statements, int width = 640, int height = 480);

  // The nested object named `name` of `report`.
  static ObjectRecord* nestedObject(ReportObject* report, const char* name);

  // The state of detail-band nested object `name` for `row`.
  static NestedRowState* detailState(ReportObject* report, const char* name, int32_t row);

  // A top of two rows whose child "twin" nests "leaf" in its own detail
  // band: twin is entered for the top's row 0 with one row of its own, so
  // that its leaf exists; the caller leaves twin.
  struct TwoLevels {
    ReportObject* top = nullptr;
    ReportObject* twin = nullptr;
    ReportObject* leaf = nullptr;
  };
  TwoLevels twoLevels();

  // Message boxes whose text contains `text`.
  int boxesWith(const std::string& text) const;

  // Saved nested data the next parents hold (not owned), or null.
  IStorage* savedData = nullptr;

  RecordingResponder responder;
  std::string directory;
  std::string libraryPath;

 private:
  ScopedResponder scoped_;
};

// A child definition with a header, a detail of one column and a footer,
// and `extra` statements.
std::string childDefinition(const std::string& extra = "");

// A grid child definition of two columns, n (x 2, width 60) and m (x 70,
// width 80), under a header.
std::string gridChildDefinition();
