// Calls into the browser's function table.
#include "plugin/browser_services.h"

#include <cstring>

namespace {
// Only the pointer is kept, so the table must stay valid until npSetBrowserFuncs replaces it.
NPNetscapeFuncs* gBrowserFuncs = nullptr;
// Holds one instance at a time. Ending it does not bring back the one set before.
NPP gStatusInstance = nullptr;
}

NPNetscapeFuncs* npBrowserFuncs() { return gBrowserFuncs; }

void npSetBrowserFuncs(NPNetscapeFuncs* funcs) { gBrowserFuncs = funcs; }

void* npMemAlloc(uint32_t size) {
  // The table and its entry are tested separately, as a table may leave an entry null.
  if (!gBrowserFuncs || !gBrowserFuncs->memalloc) return nullptr;
  return gBrowserFuncs->memalloc(size);
}

void npMemFree(void* memory) {
  // Without a table nothing is released, so memory has to be given back before the table is unset.
  if (!memory || !gBrowserFuncs || !gBrowserFuncs->memfree) return;
  gBrowserFuncs->memfree(memory);
}

char* npStrDup(const char* text) {
  if (!text) return nullptr;
  std::size_t length = std::strlen(text);
  auto* copy = static_cast<char*>(npMemAlloc(static_cast<uint32_t>(length + 1)));
  if (copy) std::memcpy(copy, text, length + 1);
  return copy;
}

void npSetStatusInstance(NPP instance) { gStatusInstance = instance; }

void npEndStatusInstance(NPP instance) {
  // An older instance that ends must not silence a newer one.
  if (gStatusInstance == instance) gStatusInstance = nullptr;
}

void npBrowserStatus(const char* text) {
  if (!gBrowserFuncs || !gBrowserFuncs->status || !gStatusInstance || !text) return;
  gBrowserFuncs->status(gStatusInstance, text);
}

NPError npBrowserGetURL(NPP instance, const char* url, const char* target) {
  // A missing entry gets the same answer as a missing table.
  if (!gBrowserFuncs || !gBrowserFuncs->geturl) return NPERR_GENERIC_ERROR;
  return gBrowserFuncs->geturl(instance, url, target);
}

NPError npBrowserPostURLNotify(NPP instance, const char* url, const char* target, uint32_t length,
                               const char* buffer, NPBool file, void* notifyData) {
  if (!gBrowserFuncs || !gBrowserFuncs->posturlnotify) return NPERR_GENERIC_ERROR;
  return gBrowserFuncs->posturlnotify(instance, url, target, length, buffer, file, notifyData);
}
