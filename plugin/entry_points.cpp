// The plug-in entry points.
#include "plugin/entry_points.h"

#include <string>

#include "platform/policy/untrusted_content.h"
#include "plugin/browser_services.h"
#include "plugin/callbacks.h"

namespace {

// Tells the user, in the browser's status line, of a file the page's
// content named and may not read, so that a picture that does not show
// is not left unexplained.
void tellRefusedFile(const char* path) {
  const std::string text = std::string("Gridform refused the file ") + path +
                           ": a page's content may read only the files beside it.";
  npBrowserStatus(text.c_str());
}

}  // namespace

extern "C" {

NPError NP_GETENTRYPOINTS(NPPluginFuncs* funcs) {
  if (!funcs || funcs->size < NP_PLUGIN_FUNCS_MIN_SIZE) return NPERR_INVALID_FUNCTABLE_ERROR;
  funcs->version = NP_PLUGIN_VERSION;
  funcs->newp = NPP_New;
  funcs->destroy = NPP_Destroy;
  funcs->setwindow = NPP_SetWindow;
  funcs->newstream = NPP_NewStream;
  funcs->destroystream = NPP_DestroyStream;
  funcs->asfile = NPP_StreamAsFile;
  funcs->writeready = NPP_WriteReady;
  funcs->write = NPP_Write;
  funcs->print = NPP_Print;
  funcs->event = nullptr;
  funcs->urlnotify = NPP_URLNotify;
  return NPERR_NO_ERROR;
}

NPError NP_INITIALIZE(NPNetscapeFuncs* funcs) {
  if (!funcs) return NPERR_INVALID_FUNCTABLE_ERROR;
  if (NP_VERSION_MAJOR_OF(funcs->version) != 0) return NPERR_INCOMPATIBLE_VERSION_ERROR;
  if (funcs->size < NP_BROWSER_FUNCS_MIN_SIZE) return NPERR_INVALID_FUNCTABLE_ERROR;
  npSetBrowserFuncs(funcs);
  untrustedSetRefusalListener(tellRefusedFile);
  return NPERR_NO_ERROR;
}

NPError NP_SHUTDOWN() {
  untrustedSetRefusalListener(nullptr);
  npSetBrowserFuncs(nullptr);
  return NPERR_NO_ERROR;
}
}
