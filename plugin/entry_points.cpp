// The plug-in entry points.
#include "plugin/entry_points.h"

#include "plugin/browser_services.h"
#include "plugin/callbacks.h"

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
  return NPERR_NO_ERROR;
}

NPError NP_SHUTDOWN() {
  npSetBrowserFuncs(nullptr);
  return NPERR_NO_ERROR;
}
}
