// Registration of the engine module. Each folder keeps its strings as one
// readable table of its own; this file lists those tables and joins them into
// the single table the module table keeps by reference, and registers the
// folders' bitmap resources.
#include "engine/engine_module.h"

#include <vector>

#include "bgraph/draw/markers/marker_bitmaps.h"
#include "bgraph/model/graph/graph_strings.h"
#include "bgraph/text/graph_text_strings.h"
#include "composite/crosstab/crosstab_strings.h"
#include "composite/item_display.h"
#include "composite/nested/nested_messages.h"
#include "composite/nested/render_calls.h"
#include "control/edit_text/accept_strings.h"
#include "control/edit_text/accept_text.h"
#include "control/window/layer_calls.h"
#include "data/data_strings.h"
#include "engine/graph_binding.h"
#include "engine/graph_labels.h"
#include "expr/compile/expr_strings.h"
#include "expr/dialogs/dialog_strings.h"
#include "expr/eval/report_calls.h"
#include "files/import/import_strings.h"
#include "files/library/library_manager.h"
#include "files/library/library_strings.h"
#include "files/save_as/save_as_strings.h"
#include "format/date_time.h"
#include "format/edit_mask/mask_strings.h"
#include "format/format_strings.h"
#include "model/util/model_strings.h"
#include "ole/ole_strings.h"
#include "platform/kernel/module_table.h"
#include "platform/user/paint/module_bitmaps.h"
#include "plugin/plugin_strings.h"
#include "props/describe.h"
#include "props/props_strings.h"
#include "props/render_calls.h"
#include "render/print/print_strings.h"
#include "runtime/images/images_strings.h"
#include "runtime/library_instance.h"
#include "runtime/objects/objects_strings.h"
#include "runtime/settings/settings_strings.h"

namespace {

// One folder's table as a start pointer and an entry count, because the bare pointer does not
// carry the length. engineStrings copies `count` entries from `strings`, so both members of a row
// must belong to the same table.
struct StringTablePart {
  const StringResource* strings;
  std::size_t count;
};

// The folders' string tables, in no particular order: ids never repeat.
const StringTablePart ENGINE_STRING_TABLES[] = {
    {fmtStringTable, fmtStringTableCount},
    {emStringTable, emStringTableCount},
    {dataStringTable, dataStringTableCount},
    {exprStringTable, exprStringTableCount},
    {exprDialogStringTable, exprDialogStringTableCount},
    {modelStringTable, modelStringTableCount},
    {shObjectsStringTable, shObjectsStringTableCount},
    {shSettingsStringTable, shSettingsStringTableCount},
    {npStringTable, npStringTableCount},
    {shImagesStringTable, shImagesStringTableCount},
    {lmStringTable, lmStringTableCount},
    {propsStringTable, propsStringTableCount},
    {saveAsStringTable, saveAsStringTableCount},
    {importStringTable, importStringTableCount},
    {printStringTable, printStringTableCount},
    {acceptStringTable, acceptStringTableCount},
    {nestStringTable, nestStringTableCount},
    {crosstabStringTable, crosstabStringTableCount},
    {bgrTextStringTable, bgrTextStringTableCount},
    {bgrModelStringTable, bgrModelStringTableCount},
    {bgrMarkerStringTable, bgrMarkerStringTableCount},
    {oleStringTable, oleStringTableCount},
};

// The handle registerModule gave, doubling as the mark that the module is registered: zero until
// gfEngineRegister succeeds and again after gfEngineUnregister. Both functions test it first.
HINSTANCE engineInstance = 0;

// Joins the tables on the first call and returns the same vector from then on. Nothing changes it
// afterwards, so pointers into its storage hold until statics are destroyed at exit.
const std::vector<StringResource>& engineStrings() {
  static const std::vector<StringResource> strings = [] {
    std::vector<StringResource> joined;
    // Parts are appended in list order: tables of 3 and 2 entries give 5, the second starting at
    // index 3. Ids are not compared here; the engine module test does that.
    for (const StringTablePart& part : ENGINE_STRING_TABLES) joined.insert(joined.end(), part.strings, part.strings + part.count);
    return joined;
  }();
  return strings;
}

}  // namespace

// The result points into engineStrings' vector instead of holding a copy, so that vector must
// never grow or shrink once this has run.
const ModuleResources& gfEngineResources() {
  static const ModuleResources resources{engineStrings().data(), engineStrings().size()};
  return resources;
}

void gfEngineRegisterBitmaps(HINSTANCE instance) {
  registerModuleBitmaps(instance, bgrMarkerBitmaps, BGR_MARKER_SYMBOLS);
}

HINSTANCE gfEngineRegister() {
  // A repeated call ends here without connecting the layers again. After a refused registration
  // the handle is still zero, so the next call tries anew.
  if (engineInstance != 0) return engineInstance;
  ModuleDefinition definition;
  definition.name = GF_ENGINE_MODULE_NAME;
  definition.codeAddress = &engineInstance;
  definition.resources = gfEngineResources();
  engineInstance = registerModule(definition);
  if (engineInstance != 0) {
    shSetLibraryInstance(engineInstance);
    gfEngineRegisterBitmaps(engineInstance);
  }
  // Outside the test above: the layers get their services even when the registration was refused
  // and zero is returned.
  gfEngineConnectLayers();
  return engineInstance;
}

void gfEngineConnectLayers() {
  lmInstallEntryReader();
  fmtInstallLexerDateCheck();
  // The three functions are matched to the table's members by position, so their order here must
  // follow the declaration.
  exprReportCalls() = {gfDescribe, gfEditGetText, gfItemDisplayText};
  gfInstallGraphLabels();
  gfCtlInstallLayerCalls();
  gfNestInstallRenderCalls();
  gfPropsInstallRenderCalls();
  gfInstallGraphBinding();
}

// Does nothing when the module is not registered, so a second call is harmless. The services set
// by gfEngineConnectLayers stay installed.
void gfEngineUnregister() {
  if (engineInstance == 0) return;
  unregisterModuleBitmaps(engineInstance);
  unregisterModule(engineInstance);
  // Another module may have become the library's instance meanwhile; only this module's own handle
  // is cleared.
  if (shGetLibraryInstance() == engineInstance) shSetLibraryInstance(0);
  // Cleared last, since each step above still needs the handle.
  engineInstance = 0;
}
