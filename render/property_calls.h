// What the print dialog and the print preview ask of the property interface
// above them: Describe requests, Modify texts and the quoting of a value
// for one. The property interface fills the table in
// (gfPropsInstallRenderCalls), so this library links nothing above itself;
// until then nothing is described or modified.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win_types.h"

struct PoolHeap;

struct RenderPropertyCalls {
  // The answer of a Describe request to the control `window` ("" for none).
  std::string (*describe)(HWND window, const char* request) = [](HWND, const char*) { return std::string(); };
  // Applies a Modify text to the control `window`; its answer is dropped.
  void (*modify)(HWND window, const char* text) = [](HWND, const char*) {};
  // A copy of `text` in `heap` under `tag` that can stand between quotes in
  // a Modify text, freed with shPoolFree; null when nothing modifies.
  char* (*escape)(PoolHeap* heap, uint32_t tag, const char* text) = [](PoolHeap*, uint32_t, const char*) -> char* {
    return nullptr;
  };
};

// The one table printing calls through.
RenderPropertyCalls& renderPropertyCalls();
