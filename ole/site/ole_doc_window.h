// The session's document-window list: one entry per window in which a report
// shows OLE objects, holding the sites shown there (not owned), keyed by the
// window's handle, with 1-based indexes. An entry answers the container
// question of the client sites shown in its window.
#pragma once

#include <cstdint>

#include "platform/ole/monikers.h"
#include "platform/win_types.h"
#include "runtime/objects/sh_object.h"
#include "runtime/objects/sh_ptr_array.h"

class OleSession;
class OleSiteBase;

constexpr int32_t kOleDocWindowGrowth = 25;

constexpr int32_t OLE_ERR_SITE_NOT_LISTED = -4155;
constexpr int32_t OLE_ERR_DOC_WINDOW_LIST = -4156;
constexpr int32_t OLE_ERR_DOC_WINDOW_ENTRY = -4157;
constexpr int32_t OLE_ERR_DOC_WINDOW_NOT_FOUND = -4158;
constexpr int32_t OLE_ERR_DOC_WINDOW_SITES = -4159;

class OleDocWindow : public ShObject {
 public:
  OleDocWindow(PoolHeap* heap, uint32_t ownerTag, HWND key);
  // Deletes the site list, not the sites.
  ~OleDocWindow() override;

  // The container of the window's objects: that of the container document
  // of the first listed site attached to one, without a reference of its
  // own; null when no listed site has a document.
  virtual IOleContainer* GetContainerObject();

  ShPtrArray* siteList = nullptr;  // made on first use
  HWND key;
};

// The index of `key`'s entry, made (and the list with it) when missing;
// -4156 when the list, -4157 when the entry cannot be made.
int32_t ztoleAddDocWindow(OleSession* session, HWND key);
// The index of the first entry for `key`; -4158 when there is none.
int32_t ztoleFindDocWindow(OleSession* session, HWND key);
// The entry at `index`, or null outside 1..count.
OleDocWindow* ztoleDocWindowAt(OleSession* session, int32_t index);
// Deletes `key`'s entry and removes its slot; 0, or -4158.
int32_t ztoleRemoveDocWindow(OleSession* session, HWND key);
// *entry becomes a new entry for `key` in the session's heap; 0, -4004
// without session, -4157 when it cannot be made.
int32_t ztoleNewDocWindow(HWND key, OleSession* session, OleDocWindow** entry);
// Lists `site` in `entry` (once): its index; 0 for a null site, -4159 when
// the site list cannot be made.
int32_t ztoleDocWindowAddSite(OleSiteBase* site, OleDocWindow* entry);
// The index of `site` in `entry`; -4155 when absent.
int32_t ztoleDocWindowFindSite(OleSiteBase* site, OleDocWindow* entry);
// The number of sites listed, 0 without list.
int32_t ztoleDocWindowSiteCount(OleDocWindow* entry);
// The site at `index`, or null outside 1..count.
OleSiteBase* ztoleDocWindowSiteAt(OleDocWindow* entry, int32_t index);
// Takes `site` out of `entry` when listed; 0.
int32_t ztoleDocWindowRemoveSite(OleSiteBase* site, OleDocWindow* entry);
