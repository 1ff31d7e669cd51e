// The document-window entries of a session and the list operations over
// them and over the sites each entry holds.
#include "ole/site/ole_doc_window.h"

#include "ole/ole_session.h"
#include "ole/site/container_document_base.h"
#include "ole/site/ole_site_base.h"

namespace {

// A new array of `session`'s heap, or null without memory.
ShPtrArray* newList(PoolHeap* heap, uint32_t tag) {
  // The lambda writes through a reference, so the pointer stays null when no array comes back, and
  // callers test for that instead of a code.
  ShPtrArray* list = nullptr;
  ztoleRunWithoutMemoryBox(heap, [&] { list = shObjectNew<ShPtrArray>(heap, tag, kOleDocWindowGrowth); });
  return list;
}

}  // namespace

OleDocWindow::OleDocWindow(PoolHeap* heap, uint32_t ownerTag, HWND key) : ShObject(heap, ownerTag), key(key) {}

OleDocWindow::~OleDocWindow() {
  if (siteList != nullptr) siteList->shObjectDelete(SH_DELETE_FREE);
  siteList = nullptr;
}

IOleContainer* OleDocWindow::GetContainerObject() {
  // Sites are tried in list order and those without a document are passed over: if only the second
  // and third have one, index 2 answers.
  for (int32_t index = 1; index <= ztoleDocWindowSiteCount(this); ++index) {
    OleSiteBase* site = ztoleDocWindowSiteAt(this, index);
    if (site->containerDocument != nullptr) return site->containerDocument->Container();
  }
  return nullptr;
}

int32_t ztoleAddDocWindow(OleSession* session, HWND key) {
  if (session->docWindows == nullptr) session->docWindows = newList(session->heap, session->ownerTag);
  if (session->docWindows == nullptr) return OLE_ERR_DOC_WINDOW_LIST;
  // Index and error share one return value: indexes start at 1 and the error codes are negative,
  // so a result above 0 means the window is already listed.
  const int32_t found = ztoleFindDocWindow(session, key);
  if (found > 0) return found;
  OleDocWindow* entry = nullptr;
  if (ztoleNewDocWindow(key, session, &entry) != 0) return OLE_ERR_DOC_WINDOW_ENTRY;
  int32_t index = 0;
  // Setting slot count + 1 appends: with 3 entries the new one goes to slot 4. The index stays 0
  // if the lambda assigns nothing, which counts as failure below.
  ztoleRunWithoutMemoryBox(session->heap,
                           [&] { index = shPtrArraySet(session->docWindows->count + 1, entry, session->docWindows); });
  if (index > 0) return index;
  // The array did not take the entry, so this is the last pointer to it and it would leak if not
  // deleted here.
  entry->shObjectDelete(SH_DELETE_FREE);
  return OLE_ERR_DOC_WINDOW_ENTRY;
}

int32_t ztoleFindDocWindow(OleSession* session, HWND key) {
  const ShPtrArray* list = session->docWindows;
  if (list == nullptr) return OLE_ERR_DOC_WINDOW_NOT_FOUND;
  for (int32_t index = 1; index <= list->count; ++index) {
    if (static_cast<OleDocWindow*>(list->slots[index - 1])->key == key) return index;
  }
  return OLE_ERR_DOC_WINDOW_NOT_FOUND;
}

OleDocWindow* ztoleDocWindowAt(OleSession* session, int32_t index) {
  const ShPtrArray* list = session->docWindows;
  // Since negative indexes give null, a failed ztoleFindDocWindow result can be passed straight
  // in, as leaveDocumentWindow does.
  if (list == nullptr || index < 1 || index > list->count) return nullptr;
  return static_cast<OleDocWindow*>(list->slots[index - 1]);
}

int32_t ztoleRemoveDocWindow(OleSession* session, HWND key) {
  const int32_t index = ztoleFindDocWindow(session, key);
  if (index < 0) return index;
  // The entry is reached through its slot, so it is deleted while the index still names it;
  // removing the slot first would lose the pointer.
  ztoleDocWindowAt(session, index)->shObjectDelete(SH_DELETE_FREE);
  shPtrArrayRemove(index, session->docWindows);
  return 0;
}

int32_t ztoleNewDocWindow(HWND key, OleSession* session, OleDocWindow** entry) {
  if (session == nullptr) return OLE_ERR_TASK_NOT_INITIALIZED;
  *entry = nullptr;
  ztoleRunWithoutMemoryBox(session->heap,
                           [&] { *entry = shObjectNew<OleDocWindow>(session->heap, session->ownerTag, key); });
  return *entry != nullptr ? 0 : OLE_ERR_DOC_WINDOW_ENTRY;
}

int32_t ztoleDocWindowAddSite(OleSiteBase* site, OleDocWindow* entry) {
  // This 0 is neither an index nor an error code; registerWithDocumentWindow treats it as not
  // registered.
  if (site == nullptr) return 0;
  const int32_t found = ztoleDocWindowFindSite(site, entry);
  if (found > 0) return found;
  if (entry->siteList == nullptr) entry->siteList = newList(entry->heap, entry->ownerTag);
  if (entry->siteList == nullptr) return OLE_ERR_DOC_WINDOW_SITES;
  int32_t index = 0;
  ztoleRunWithoutMemoryBox(entry->heap,
                           [&] { index = shPtrArraySet(entry->siteList->count + 1, site, entry->siteList); });
  return index > 0 ? index : OLE_ERR_DOC_WINDOW_SITES;
}

int32_t ztoleDocWindowFindSite(OleSiteBase* site, OleDocWindow* entry) {
  const ShPtrArray* list = entry->siteList;
  if (site == nullptr || list == nullptr) return OLE_ERR_SITE_NOT_LISTED;
  for (int32_t index = 1; index <= list->count; ++index) {
    if (list->slots[index - 1] == site) return index;
  }
  return OLE_ERR_SITE_NOT_LISTED;
}

int32_t ztoleDocWindowSiteCount(OleDocWindow* entry) { return entry->siteList != nullptr ? entry->siteList->count : 0; }

OleSiteBase* ztoleDocWindowSiteAt(OleDocWindow* entry, int32_t index) {
  // A missing list counts as 0 sites, which puts every index out of range, so siteList is not
  // dereferenced when null.
  if (index < 1 || index > ztoleDocWindowSiteCount(entry)) return nullptr;
  return static_cast<OleSiteBase*>(entry->siteList->slots[index - 1]);
}

int32_t ztoleDocWindowRemoveSite(OleSiteBase* site, OleDocWindow* entry) {
  const int32_t index = ztoleDocWindowFindSite(site, entry);
  // An absent site is no error. The list stays even when this empties it; dropping an entry
  // without sites is left to leaveDocumentWindow.
  if (index > 0) shPtrArrayRemove(index, entry->siteList);
  return 0;
}
