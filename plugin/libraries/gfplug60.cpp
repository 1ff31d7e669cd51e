// GFPLUG60: the plug-in host with the whole engine and report mode. Its
// entry starts the engine's subsystems, then installs report mode's routines,
// and stops them in the same order; its resources are the engine's string
// table.
#include "bgraph/values/value_text.h"
#include "control/window/control_classes.h"
#include "engine/engine_module.h"
#include "files/library/library_manager.h"
#include "format/edit_mask_module.h"
#include "format/library_steps.h"
#include "ole/ole_library.h"
#include "platform/user/paint/module_bitmaps.h"
#include "plugin/library_entry.h"
#include "plugin/library_variant.h"
#include "plugin/report/report_mode.h"
#include "plugin/runtime_start.h"
#include "runtime/images/image_libraries.h"
#include "runtime/objects/library_start.h"

int npLibInit(HINSTANCE instance) {
  npSetModuleInstance(instance);
  fmtRegisterLibrarySteps();
  shImagesRegisterSteps();
  shLibInit(instance);
  // The loader registers the module with its resources, so the engine's own
  // registration does not run here; pictures and cursors need its reader of
  // library entries all the same.
  lmInstallEntryReader();
  gfEngineRegisterBitmaps(instance);
  emModuleInit(instance);
  ztoleLibInit(instance);
  gfCtlLibInit(instance);
  bgrInstallTextDrawer();
  npReportModeRoutines() = {gfPluginOpenReport, GF_PLUGINSTOP};
  return 1;
}

void npLibExit(HINSTANCE instance) {
  npReportModeRoutines() = {};
  shLibTerm(instance);
  unregisterModuleBitmaps(instance);
  emModuleTerm(instance);
  gfCtlLibExit();
  ztoleLibExit(instance);
}

const NpLibraryVariant& npLibraryVariant() {
  static const NpLibraryVariant variant{0, 0, false};
  return variant;
}

extern "C" {

const NpLibraryDescription* npLibraryDescription() {
  static const NpExportOrdinal exports[] = {
      {"WEP", 1},
      {"NP_GETENTRYPOINTS", 1818},
      {"NP_INITIALIZE", 1819},
      {"NP_SHUTDOWN", 1820},
      {"GF_PLUGINSTOP", 251},
      {"GFSQLGETSYNTAX", 121},
      {"GF_IMPORTDLGPROC", 104},
      {"GFGETITEMTYPE", 148},
      {"GFMODIFYEXPRDLGPROC", 186},
      {"GFCROSSTABDEFDYNAMIC", 188},
      {"GFEXPRDIALOG", 189}};
  static const NpLibraryDescription description{
      "GFPLUG60", "application/gridform", "gfr", "Gridform (*.gfr)", exports, sizeof exports / sizeof exports[0]};
  return &description;
}

const ModuleResources* moduleResources() { return &gfEngineResources(); }
}
