// ZTSPLUG60: the plug-in host for applications alone, without the engine and
// without report mode. The "secure" variant: it hands the run time the
// boolean 1 in its service objects and marks the session after the start;
// what either means, and so all of its security, is the run time's.
#include "plugin/library_variant.h"

const NpLibraryVariant& npLibraryVariant() {
  static const NpLibraryVariant variant{1000, 1, true};
  return variant;
}

extern "C" const NpLibraryDescription* npLibraryDescription() {
  static const NpExportOrdinal exports[] = {
      {"WEP", 1}, {"NP_GETENTRYPOINTS", 100}, {"NP_INITIALIZE", 101}, {"NP_SHUTDOWN", 102}};
  static const NpLibraryDescription description{"ZTSPLUG60", "application/vnd.zanthor6-s", "ztd",
                                                "Zanthor (*.ztd)", exports, sizeof exports / sizeof exports[0]};
  return &description;
}
