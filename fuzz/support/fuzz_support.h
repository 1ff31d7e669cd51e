// What every fuzz target shares: the engine started once in a settings
// directory of its own with no person to answer boxes, the checks that stop
// the run with a message when a property fails, and the ledger of platform
// resources that must come back to where they were after each input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Starts the engine once per process: a fresh settings directory (removed at
// exit; the one GF_FUZZ_SETTINGS names, when set) holding `winIni` as
// WIN.INI, the clock fixed at noon on 15 January 2024, the engine's string
// table registered, message boxes answered by their defaults without being
// printed. Returns the settings directory.
const std::string& fuzzStartEngine(const char* winIni = "");

struct ReportObject;

// Stops the run (abort, which the fuzzer reports with the input) when
// `holds` is false, printing `what`.
void fuzzCheck(bool holds, const char* what);

// The input as text: the bytes up to the first NUL.
std::string fuzzText(const uint8_t* data, size_t size);

// Counts the platform's live global blocks and GDI objects when made;
// `expectUnchanged` stops the run when either count differs now, naming
// `what` and the two counts. Pool heaps live on global blocks, so a heap
// left behind shows as blocks.
class ResourceLedger {
 public:
  ResourceLedger();
  void expectUnchanged(const char* what) const;

 private:
  size_t globalBlocks_;
  size_t gdiObjects_;
};
