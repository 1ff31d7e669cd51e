/* What the test library's entry and exit routines were last called with
   (-1 before), and whether its entry routine refuses the next load. The
   library hands the record out through testLibraryCalls(). */
#pragma once

struct TestLibraryCalls {
  int entryInstance;
  int entryDataSegment;
  int entryHeapSize;
  int entryCommandLineEmpty;
  int exitCode;
  int refuseStart;
};
