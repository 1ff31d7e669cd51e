// ZTAPLUG60: the plug-in host for applications alone, without the engine and
// without report mode. It takes both application MIME types and hands the
// run time the boolean 0.
#include "plugin/library_variant.h"

const NpLibraryVariant& npLibraryVariant() {
  static const NpLibraryVariant variant{1000, 0, false};
  return variant;
}

extern "C" const NpLibraryDescription* npLibraryDescription() {
  static const NpExportOrdinal exports[] = {
      {"WEP", 1}, {"NP_GETENTRYPOINTS", 100}, {"NP_INITIALIZE", 101}, {"NP_SHUTDOWN", 102}};
  static const NpLibraryDescription description{"ZTAPLUG60",
                                                "application/vnd.zanthor6-s|application/vnd.zanthor6",
                                                "ztd|ztd",
                                                "Zanthor (*.ztd)|Zanthor (*.ztd)",
                                                exports,
                                                sizeof exports / sizeof exports[0]};
  return &description;
}
