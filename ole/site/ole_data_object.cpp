// The data object's construction, reference counting and destruction, the
// set-up before and after an object is made for it, its creation paths,
// loading (OLE controls recognised by their marker stream and made again
// from their saved state), and saving into global memory and data blocks.
// Content that came with a report loads under the untrusted-content policy:
// a refused class shows its stored pictures through the default handler.
#include "ole/site/ole_data_object.h"

#include <cstring>

#include "ole/ole_application.h"
#include "ole/ole_session.h"
#include "ole/site/data_object_helpers.h"
#include "platform/kernel/global_memory.h"
#include "platform/ole/compound_file.h"
#include "platform/ole/memory_lock_bytes.h"
#include "platform/ole/object_creation.h"
#include "platform/ole/object_runtime.h"
#include "platform/ole/object_storage.h"
#include "platform/ole/ole_clipboard.h"
#include "platform/ole/storage_medium.h"
#include "platform/ole/task_allocator.h"
#include "platform/user/clipboard.h"
#include "platform/user/input/input.h"
#include "platform/user/windows/window.h"
#include "runtime/memory/pool_heap.h"

using namespace ole_data_object_detail;

namespace {

// Sub-storages can only be opened with exclusive sharing, so the share flag is needed in each of
// these modes.
constexpr DWORD kOpenMode = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;                        // 0x12
// With STGM_CREATE an element that already has the name is replaced instead of making the call
// fail.
constexpr DWORD kCreateMode = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;         // 0x1012
// The temporary file disappears when its last reference is released, so nobody has to delete it.
constexpr DWORD kTemporaryMode = STGM_DELETEONRELEASE | kCreateMode;                       // 0x04001012
constexpr int32_t kNoApplication = -4004;

}  // namespace

// Running an object may start its server and take a while, so the wait cursor shows meanwhile and
// the earlier one is put back. Whether the run worked is not reported.
void ZTOLEDATAOBJECT::runShowingWait(IOleObject* object) {
  const HCURSOR previous = SetCursor(LoadCursor(0, IDC_WAIT));
  OleRun(object);
  SetCursor(previous);
}

// Turns a construction state into the code make returns. The state is the index: 1 gives 0 and 5
// gives -6034. A state outside 0 to 12 gives -6009, the same as state 0.
int32_t ztoleDataStateCode(int16_t state) {
  static const int32_t kCodes[] = {-6009, 0,     -4004, -6016, -6025, -6034, -6030,
                                   -6030, -6010, -6032, -6014, -6011, -6281};
  return state >= 0 && state <= 12 ? kCodes[state] : -6009;
}

// A constructor cannot return a code, so the outcome is left in constructionState, which make
// reads. It becomes OLE_DATA_READY only when setUp succeeds; only then is the object added to the
// application's open count, and countedOpen records that it was.
ZTOLEDATAOBJECT::ZTOLEDATAOBJECT(PoolHeap* heap, uint32_t ownerTag, OleSiteBase* ownerSite)
    : ShObject(heap, ownerTag), site(ownerSite) {
  constructionState = OLE_DATA_UNSET;
  setInterfaceOwner(this);
  sourceName = shObjectNew<ShString>(heap, ownerTag);
  currentFileName = shObjectNew<ShString>(heap, ownerTag);
  if (setUp() == 0) {
    constructionState = OLE_DATA_READY;
    OleApplication::IncrementOpenCount();
    countedOpen = 1;
  }
}

// Gives each interface object a way back to the data object, since calls that OLE makes on them
// are answered by the owner's upper-case methods. An interface object added to the class needs its
// line here too.
void ZTOLEDATAOBJECT::setInterfaceOwner(ZTOLEDATAOBJECT* owner) {
  adviseSink.SetOwner(owner, 0);
  clientSite.SetOwner(owner, 0);
  inPlaceFrame.SetOwner(owner, 0);
  inPlaceUIWindow.SetOwner(owner, 0);
  inPlaceSite.SetOwner(owner, 0);
  dropSource.SetOwner(owner);
  linkContainer.SetOwner(owner, 0);
  controlSite.SetOwner(owner, 0);
  propertyNotifySink.SetOwner(owner, 0);
  ambientDispatch.SetOwner(owner, 0);
  eventDispatch.SetOwner(owner, 0);
  simpleFrameSite.SetOwner(owner, 0);
  extendedControl.SetOwner(owner, 0);
}

ZTOLEDATAOBJECT::~ZTOLEDATAOBJECT() {
  // Set before CLOSE, because the releases made while closing may bring the count to zero, and
  // RELEASE would otherwise delete the object a second time.
  constructionState = OLE_DATA_DESTROYING;
  CLOSE();
  // The site may have taken another data object by now, so its pointer is cleared only if it still
  // names this one.
  if (site != nullptr && site->dataObject == this) site->dataObject = nullptr;
  // Loops over the addresses of the fields, not their values, so that the fields themselves can be
  // set to null.
  for (ShString** name : {&sourceName, &currentFileName}) {
    if (*name != nullptr) (*name)->shObjectDelete(SH_DELETE_FREE);
    *name = nullptr;
  }
}

// Sets the starting values that need a session and a site. Without an application it records that
// state and stops early, leaving the remaining fields alone. The count starts at 1, which is the
// creator's reference.
int32_t ZTOLEDATAOBJECT::setUp() {
  OleSession* session = ztoleCurrentSession();
  application = session != nullptr ? session->application : nullptr;
  if (application == nullptr) {
    constructionState = OLE_DATA_NO_APPLICATION;
    return kNoApplication;
  }
  controlInfo = CONTROLINFO{};
  controlInfo.cb = 12;
  referenceCount = 1;
  presentationFormat = FORMATETC{0, nullptr, DVASPECT_CONTENT, -1, TYMED_NULL};
  iconSetUp();
  objectRect = RECT{};
  eventInterface = CLSID_NULL;
  linkKind = OLE_LINK_UNSET;
  linkSourceAvailable = 0;
  int16_t answer = 1;
  // Without a site, or when the site cannot answer, design mode is assumed. That is the quieter
  // choice, since setUpAfterCreation does not activate anything in design mode.
  designMode = site != nullptr && site->QueryDesignMode(&answer) == 0 ? answer : 1;
  return 0;
}

// Called twice. From setUp there is no object yet and only the aspect and medium are chosen; from
// setUpAfterCreation the object exists and its icon is put in its cache if needed. No site, or a
// site that sizes objects to itself, means content, otherwise icon.
void ZTOLEDATAOBJECT::iconSetUp() {
  if (site == nullptr || site->sizeToSite != 0) {
    presentationFormat.dwAspect = DVASPECT_CONTENT;
    presentationFormat.tymed = TYMED_NULL;
    return;
  }
  presentationFormat.dwAspect = DVASPECT_ICON;
  presentationFormat.tymed = TYMED_MFPICT;
  if (oleObject == nullptr) return;
  FORMATETC icon{CF_METAFILEPICT, nullptr, DVASPECT_ICON, -1, TYMED_MFPICT};
  // If the object can already give an icon picture, the picture was fetched only as a test. It is
  // released and the cache is left alone.
  if (IDataObject* data = ask<IDataObject>(oleObject, IID_IDataObject)) {
    STGMEDIUM medium{};
    const HRESULT got = data->GetData(&icon, &medium);
    data->Release();
    if (SUCCEEDED(got) && medium.hGlobal != 0) {
      ReleaseStgMedium(&medium);
      return;
    }
  }
  CLSID classId{};
  if (FAILED(oleObject->GetUserClassID(&classId))) return;
  IOleCache* cache = ask<IOleCache>(oleObject, IID_IOleCache);
  if (cache == nullptr) return;
  DWORD connection = 0;
  // The entry is made without asking the object for data, because the icon of its class is put in
  // by hand just below.
  if (SUCCEEDED(cache->Cache(&icon, ADVF_NODATA | ADVF_PRIMEFIRST | ADVF_ONLYONCE, &connection))) {
    STGMEDIUM medium{};
    medium.tymed = TYMED_MFPICT;
    medium.hGlobal = OleGetIconOfClass(classId, nullptr, TRUE);
    // TRUE hands the metafile over to the cache, so it must not be released here.
    if (medium.hGlobal != 0) cache->SetData(&icon, &medium, TRUE);
  }
  cache->Release();
}

// Gives out the member object that stands for the asked interface, with a reference added for the
// caller. IUnknown is always the client site, as COM wants one fixed identity. IDispatch gives the
// ambient properties, not the event sink. An unknown interface leaves null in out.
HRESULT ZTOLEDATAOBJECT::QUERYINTERFACE(REFIID iid, void** out) {
  if (out == nullptr) return E_INVALIDARG;
  *out = nullptr;
  IUnknown* found = nullptr;
  if (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IOleClientSite)) {
    found = &clientSite;
  } else if (IsEqualGUID(iid, IID_IAdviseSink)) {
    found = &adviseSink;
  } else if (IsEqualGUID(iid, IID_IOleInPlaceFrame)) {
    found = &inPlaceFrame;
  } else if (IsEqualGUID(iid, IID_IOleInPlaceUIWindow)) {
    found = &inPlaceUIWindow;
  } else if (IsEqualGUID(iid, IID_IOleInPlaceSite)) {
    found = &inPlaceSite;
  } else if (IsEqualGUID(iid, IID_IOleControlSite)) {
    found = &controlSite;
  } else if (IsEqualGUID(iid, IID_IPropertyNotifySink)) {
    found = &propertyNotifySink;
  } else if (IsEqualGUID(iid, IID_IDispatch)) {
    found = &ambientDispatch;
  } else if (IsEqualGUID(iid, IID_ISimpleFrameSite)) {
    found = &simpleFrameSite;
  }
  if (found == nullptr) return E_NOINTERFACE;
  found->AddRef();
  *out = found;
  return S_OK;
}

ULONG ZTOLEDATAOBJECT::ADDREF() { return ++referenceCount; }

// The count is copied first because the object may be gone after the delete. During destruction a
// count of zero does not delete again.
ULONG ZTOLEDATAOBJECT::RELEASE() {
  const ULONG left = --referenceCount;
  if (left == 0 && constructionState != OLE_DATA_DESTROYING) shObjectDelete(SH_DELETE_FREE);
  return left;
}

// The common first step of the creation paths. On success the caller owns an object in the ready
// state; on failure out is null and nothing is left to free.
int32_t ZTOLEDATAOBJECT::make(OleSiteBase* site, ZTOLEDATAOBJECT** out) {
  *out = nullptr;
  ZTOLEDATAOBJECT* object = shObjectNew<ZTOLEDATAOBJECT>(site->heap, site->ownerTag, site);
  if (object == nullptr) return OLE_ERR_NO_DATA_MEMORY;
  if (object->constructionState != OLE_DATA_READY) {
    // The code is worked out before the delete, as the state goes away with the object.
    const int32_t code = ztoleDataStateCode(object->constructionState);
    object->shObjectDelete(SH_DELETE_FREE);
    return code;
  }
  *out = object;
  return 0;
}

// Deletes a half-made object and hands the code back, so a creation path can give up in one return
// statement. The object must not be touched afterwards.
int32_t ZTOLEDATAOBJECT::discard(int32_t result) {
  constructionState = OLE_DATA_DESTROYING;
  shObjectDelete(SH_DELETE_FREE);
  return result;
}

// Finds a place for a new object's data: a sub-storage of the document if the site has a document
// storage, otherwise a temporary compound file.
int32_t ZTOLEDATAOBJECT::newObjectStorage() {
  IStorage* root = nullptr;
  const int32_t asked = site->GetDocumentStorage(&root);
  // The code for a site without document storage is let through on purpose, since it leads to the
  // temporary file; other negative codes end the call.
  if (asked < 0 && asked != OLE_ERR_NO_DOCUMENT_STORAGE_SITE) return asked;
  if (root != nullptr) {
    const char* name = site->storageName != nullptr ? site->storageName->text : nullptr;
    const HRESULT made = root->CreateStorage(name != nullptr ? name : "", kCreateMode, 0, 0, &storage);
    // Only the reference gained from the site is dropped; the new sub-storage stays in the storage
    // field.
    root->Release();
    return SUCCEEDED(made) ? 0 : OLE_ERR_NEW_SUBSTORAGE;
  }
  return SUCCEEDED(StgCreateDocfile(nullptr, kTemporaryMode, 0, &storage)) ? 0 : OLE_ERR_NEW_TEMPORARY;
}

// Asks to be told when the picture changes, through IViewObject2 or, failing that, IViewObject, so
// just one of view2 and view gets filled. Repeating the call after either was found adds no second
// connection.
void ZTOLEDATAOBJECT::viewAdviseSetUp() {
  if (view2 != nullptr) return;
  IUnknown* viewSource = oleLink != nullptr ? static_cast<IUnknown*>(oleLink) : oleObject;
  view2 = ask<IViewObject2>(viewSource, IID_IViewObject2);
  if (view2 != nullptr) {
    view2->SetAdvise(DVASPECT_CONTENT, ADVF_PRIMEFIRST, &adviseSink);
  } else if (view == nullptr) {
    view = ask<IViewObject>(viewSource, IID_IViewObject);
    if (view != nullptr) view->SetAdvise(DVASPECT_CONTENT, ADVF_PRIMEFIRST, &adviseSink);
  }
}

// The last step shared by the creation and loading paths. oleObject, linkKind and isOleControl
// must be settled before it, since the branches here depend on them. Failures of the single calls
// are not reported, and the result is 0.
int32_t ZTOLEDATAOBJECT::setUpAfterCreation(bool isNew) {
  oleObject->GetMiscStatus(DVASPECT_CONTENT, &miscStatus);
  if (isOleControl != 0) {
    oleControl = ask<IOleControl>(oleObject, IID_IOleControl);
    if (oleControl != nullptr) oleControl->GetControlInfo(&controlInfo);
  }
  viewAdviseSetUp();
  oleObject->Advise(&adviseSink, &oleAdviseConnection);
  // A contained object does not hold itself running through links made to it from elsewhere. A
  // link is left out because it is not embedded here.
  if (linkKind == OLE_LINK_EMBEDDED) OleSetContainedObject(oleObject, TRUE);
  if (IDataObject* data = ask<IDataObject>(oleObject, IID_IDataObject)) {
    // Only the notice of a change is wanted, so ADVF_NODATA keeps the object from rendering data
    // with each one.
    data->DAdvise(&presentationFormat, ADVF_NODATA, &adviseSink, &dataAdviseConnection);
    data->Release();
  }
  // A new object takes its size from the site, while a loaded one keeps the extent it was saved
  // with.
  if (isNew) {
    RECT clip{};
    if (GetObjectRects(&objectRect, &clip) == 0) SetExtentFromSite(0);
  }
  // The second call, now with an object whose cache can take the icon.
  iconSetUp();
  // An object that asks to be active whenever it is visible is activated
  // here only when the user made it; one that came with a report waits for
  // the user's verb.
  if ((miscStatus & OLEMISC_ACTIVATEWHENVISIBLE) == 0 || designMode != 0 || fromOutsideContent != 0) return 0;
  int16_t windowRelative = 1;
  site->AreRectsWindowRelative(&windowRelative);
  if (!OleIsRunning(oleObject)) runShowingWait(oleObject);
  HWND parent = 0;
  RECT rect{};
  // The parent window and the rectangle must belong to the same coordinate system: the site's own
  // window with its client area for such a control, the document window with the scrolled site
  // rectangle for the rest.
  if (isOleControl != 0 && windowRelative == 0) {
    if (site->GetSiteWindow(&parent) == 0 && parent != 0) GetClientRect(parent, &rect);
  } else if (site->GetDocumentWindow(&parent) != 0 || site->GetScrolledSiteRect(&rect) != 0) {
    // A zero parent marks that no usable window and rectangle were found, and activation is then
    // skipped without an error.
    parent = 0;
  }
  // The result is not kept, so an object that refuses activation still counts as loaded and can be
  // activated by a verb later.
  if (parent != 0) oleObject->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, &clientSite, -1, parent, &rect);
  return 0;
}

// The object itself decides whether it is a link: if it offers IOleLink, the embedded kind set
// earlier is replaced. It has to run before setUpAfterCreation, which reads both linkKind and
// oleLink.
void ZTOLEDATAOBJECT::linkSetUp() {
  oleLink = ask<IOleLink>(oleObject, IID_IOleLink);
  if (oleLink == nullptr) return;
  linkKind = OLE_LINK_LINKED;
  oleLink->SetUpdateOptions(site->manualLinkUpdate != 0 ? OLEUPDATE_ONCALL : OLEUPDATE_ALWAYS);
}

// Makes the object from the storage already opened into the storage field. The marker stream
// separates OLE controls, which controlFromState rebuilds, from ordinary objects, which OleLoad
// restores.
int32_t ZTOLEDATAOBJECT::load() {
  LayerString marker(kControlStreamString);
  IStream* stream = nullptr;
  if (marker.get() != nullptr &&
      SUCCEEDED(storage->OpenStream(marker.get(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream))) {
    // Only the stream's presence matters, so it is released unread. The flag is set before
    // controlFromState because the set-up at its end asks for the control interfaces only when it
    // is set.
    isOleControl = 1;
    stream->Release();
    return controlFromState();
  }
  void* loaded = nullptr;
  if (FAILED(OleLoad(storage, IID_IOleObject, &clientSite, &loaded))) return OLE_ERR_LOAD_FAILED;
  oleObject = static_cast<IOleObject*>(loaded);
  linkSetUp();
  return setUpAfterCreation(false);
}

int32_t ZTOLEDATAOBJECT::controlFromState() {
  int32_t result = 0;
  // The steps sit in a lambda so that each early return still passes the check after it, which
  // records the failed state in one place.
  [&] {
    if (storage == nullptr) {
      result = OLE_ERR_CONTROL_NO_STORAGE;
      return;
    }
    LayerString name(kControlStorageString);
    if (name.get() == nullptr) {
      result = OLE_ERR_CONTROL_NAME_MEMORY;
      return;
    }
    // The control's state lies in a storage of its own inside the object's storage, and it stays
    // open in controlStorage for the object to use.
    if (FAILED(storage->OpenStorage(name.get(), nullptr, kOpenMode, nullptr, 0, &controlStorage))) {
      result = OLE_ERR_CONTROL_STORAGE_NOT_OPENED;
      return;
    }
    CLSID classId = CLSID_NULL;
    // A class that cannot be read, or is null, is looked for once more in the storage's
    // statistics. STATFLAG_NONAME saves having to free a name that is not needed.
    if (FAILED(ReadClassStg(controlStorage, &classId)) || IsEqualGUID(classId, CLSID_NULL)) {
      STATSTG statistics{};
      if (SUCCEEDED(controlStorage->Stat(&statistics, STATFLAG_NONAME))) classId = statistics.clsid;
    }
    if (IsEqualGUID(classId, CLSID_NULL)) {
      result = OLE_ERR_CONTROL_NO_CLASS;
      return;
    }
    void* made = nullptr;
    const HRESULT created = CoCreateInstance(classId, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject, &made);
    // A class that is not registered, or that the untrusted-content policy
    // refuses, shows what it stored through the default handler.
    if (created == REGDB_E_CLASSNOTREG || created == E_ACCESSDENIED) {
      if (FAILED(OleCreateDefaultHandler(classId, nullptr, IID_IOleObject, &made))) {
        result = OLE_ERR_CONTROL_NO_HANDLER;
        return;
      }
    } else if (FAILED(created)) {
      result = OLE_ERR_CONTROL_NOT_CREATED;
      return;
    }
    oleObject = static_cast<IOleObject*>(made);
    oleObject->GetMiscStatus(DVASPECT_CONTENT, &miscStatus);
    // The site is given before the state is loaded, because a control may ask its site for ambient
    // properties while it loads.
    oleObject->SetClientSite(&clientSite);
    IPersistStorage* persist = ask<IPersistStorage>(oleObject, IID_IPersistStorage);
    // An object without IPersistStorage has no way to take its state, so the missing interface is
    // treated like a failed load.
    const HRESULT state = persist != nullptr ? persist->Load(controlStorage) : E_NOINTERFACE;
    if (persist != nullptr) persist->Release();
    if (FAILED(state)) {
      result = OLE_ERR_LOAD_FAILED;
      return;
    }
    linkSetUp();
    result = setUpAfterCreation(false);
  }();
  if (result != 0) constructionState = OLE_DATA_CONTROL_FAILED;
  return result;
}

// Makes an embedded object of the named class. The storage has to exist first, because OleCreate
// writes the new object into it. Once make has succeeded, each failure goes through discard, and
// out is filled only at the very end.
int32_t ZTOLEDATAOBJECT::CreateNewObject(OleSiteBase* site, const char* className, ZTOLEDATAOBJECT** out) {
  ZTOLEDATAOBJECT* object = nullptr;
  int32_t result = make(site, &object);
  if (result != 0) return result;
  object->linkKind = OLE_LINK_EMBEDDED;
  shStringAssignText("", object->sourceName);
  result = object->newObjectStorage();
  if (result != 0) return object->discard(result);
  CLSID classId{};
  // The text may be a class identifier in braces or a program name, as CLSIDFromString takes both.
  if (className == nullptr || FAILED(CLSIDFromString(className, &classId))) return object->discard(OLE_ERR_UNKNOWN_CLASS);
  void* made = nullptr;
  if (FAILED(OleCreate(classId, IID_IOleObject, OLERENDER_DRAW, &object->presentationFormat, &object->clientSite,
                       object->storage, &made))) {
    return object->discard(OLE_ERR_NOT_CREATED);
  }
  object->oleObject = static_cast<IOleObject*>(made);
  result = object->setUpAfterCreation(true);
  if (result != 0) return object->discard(result);
  *out = object;
  return 0;
}

// The file's root storage becomes the object's storage directly, with no copy made, so the file
// stays open for exclusive reading and writing while the object holds it.
int32_t ZTOLEDATAOBJECT::OpenFromFile(OleSiteBase* site, const char* fileName, int16_t, ZTOLEDATAOBJECT** out) {
  ZTOLEDATAOBJECT* object = nullptr;
  int32_t result = make(site, &object);
  if (result != 0) return result;
  object->linkKind = OLE_LINK_EMBEDDED;
  // Compared with S_OK because S_FALSE, the answer for a file that is no compound file, would pass
  // a test for success.
  if (fileName == nullptr || StgIsStorageFile(fileName) != S_OK) return object->discard(OLE_ERR_NOT_COMPOUND);
  if (FAILED(StgOpenStorage(fileName, nullptr, kOpenMode, nullptr, 0, &object->storage))) {
    return object->discard(OLE_ERR_FILE_NOT_OPENED);
  }
  result = object->load();
  if (result != 0) return object->discard(result);
  *out = object;
  return 0;
}

int32_t ZTOLEDATAOBJECT::OpenFromDocument(OleSiteBase* site, ZTOLEDATAOBJECT** out) {
  ZTOLEDATAOBJECT* object = nullptr;
  int32_t result = make(site, &object);
  if (result != 0) return result;
  object->linkKind = OLE_LINK_EMBEDDED;
  // Set before load, whose last step reads it to keep such an object from activating by itself.
  object->fromOutsideContent = 1;
  IStorage* root = nullptr;
  result = site->GetDocumentStorage(&root);
  // Only negative codes are errors here; a missing root is caught by the next check under its own
  // code.
  if (result < 0) return object->discard(result);
  if (root == nullptr) return object->discard(OLE_ERR_NO_DOCUMENT_STORAGE);
  const char* name = site->storageName != nullptr && site->storageName->text != nullptr ? site->storageName->text : "";
  const HRESULT opened = root->OpenStorage(name, nullptr, kOpenMode, nullptr, 0, &object->storage);
  root->Release();
  if (FAILED(opened)) return object->discard(OLE_ERR_SUBSTORAGE_NOT_OPENED);
  // Lives until the function returns and so covers the whole load, including the class creation in
  // controlFromState.
  OleOutsideContentScope outside;
  result = object->load();
  if (result != 0) return object->discard(result);
  *out = object;
  return 0;
}

// Checks that the clipboard can supply what is wanted before anything is built, then leaves the
// work to CreateFromDataObject. The data object is released on both outcomes.
int32_t ZTOLEDATAOBJECT::CreateFromClipboard(OleSiteBase* site, int16_t link, ZTOLEDATAOBJECT** out) {
  *out = nullptr;
  IDataObject* data = nullptr;
  if (FAILED(OleGetClipboard(&data)) || data == nullptr) return OLE_ERR_NO_CLIPBOARD;
  // Stays a failure if a link is wanted but there is no session or application to supply the link
  // source format.
  HRESULT possible = E_FAIL;
  if (link != 0) {
    // A link needs the name of its source, which the clipboard offers as
    // link source data.
    OleSession* session = ztoleCurrentSession();
    if (session != nullptr && session->application != nullptr) {
      FORMATETC source{session->application->linkSourceFormat, nullptr, DVASPECT_CONTENT, -1, TYMED_ISTREAM};
      possible = data->QueryGetData(&source);
    }
  } else {
    possible = OleQueryCreateFromData(data);
  }
  // Only S_OK will do. OleQueryCreateFromData answers OLE_S_STATIC, also a success code, for data
  // that could give only a static picture, and that is refused.
  const int32_t result = possible != S_OK ? OLE_ERR_CLIPBOARD_CANNOT_GIVE : CreateFromDataObject(site, data, link, out);
  data->Release();
  return result;
}

int32_t ZTOLEDATAOBJECT::CreateFromDataObject(OleSiteBase* site, IDataObject* data, int16_t link,
                                              ZTOLEDATAOBJECT** out) {
  ZTOLEDATAOBJECT* object = nullptr;
  int32_t result = make(site, &object);
  if (result != 0) return result;
  object->linkKind = link != 0 ? OLE_LINK_LINKED : OLE_LINK_EMBEDDED;
  result = object->newObjectStorage();
  if (result != 0) return object->discard(result);
  // The runtime makes links from monikers only, never from data, so a link
  // asked for from data cannot be made.
  void* made = nullptr;
  if (link != 0 || FAILED(OleCreateFromData(data, IID_IOleObject, OLERENDER_DRAW, nullptr, &object->clientSite,
                                            object->storage, &made))) {
    return object->discard(OLE_ERR_NOT_FROM_DATA);
  }
  object->oleObject = static_cast<IOleObject*>(made);
  // The kind is set again from what the object turned out to be. This must come before
  // setUpAfterCreation, which treats embedded objects and links differently.
  object->oleLink = ask<IOleLink>(object->oleObject, IID_IOleLink);
  if (object->oleLink != nullptr) object->linkKind = OLE_LINK_LINKED;
  result = object->setUpAfterCreation(true);
  if (result != 0) return object->discard(result);
  *out = object;
  return 0;
}

// Takes over the memory in every case, so the caller must not free it even after an error. TRUE
// ties the memory to the lock bytes, which free it with their last reference.
int32_t ZTOLEDATAOBJECT::CreateFromGlobal(OleSiteBase* site, HGLOBAL memory, ZTOLEDATAOBJECT** out) {
  *out = nullptr;
  ILockBytes* bytes = nullptr;
  if (FAILED(CreateILockBytesOnHGlobal(memory, TRUE, &bytes))) {
    // Here no lock bytes exist to own the memory, so it is freed directly.
    if (memory != 0) GlobalFree(memory);
    return OLE_ERR_GLOBAL_WRAP;
  }
  if (StgIsStorageILockBytes(bytes) != S_OK) {
    bytes->Release();
    return OLE_ERR_GLOBAL_NOT_COMPOUND;
  }
  IStorage* opened = nullptr;
  const HRESULT open = StgOpenStorageOnILockBytes(bytes, nullptr, kOpenMode, nullptr, 0, &opened);
  // The opened storage holds its own reference to the bytes, so they outlive this release; if
  // opening failed, the release frees the memory.
  bytes->Release();
  if (FAILED(open)) return OLE_ERR_GLOBAL_NOT_OPENED;
  ZTOLEDATAOBJECT* object = nullptr;
  int32_t result = make(site, &object);
  if (result != 0) {
    // No data object owns the storage yet, so discard cannot clean it up and it is released by
    // hand. From the assignment below on, the object owns it.
    opened->Release();
    return result;
  }
  object->linkKind = OLE_LINK_EMBEDDED;
  object->storage = opened;
  object->fromOutsideContent = 1;
  OleOutsideContentScope outside;
  result = object->load();
  if (result != 0) return object->discard(result);
  *out = object;
  return 0;
}

// Reads the form SaveToDataBlock writes: four length bytes, lowest first, then the compound file.
// The bytes 00 02 00 00 mean 512 bytes of content. The content is copied, so the block stays the
// caller's, while the copy passes to CreateFromGlobal.
int32_t ZTOLEDATAOBJECT::CreateFromDataBlock(OleSiteBase* site, const uint8_t* block, ZTOLEDATAOBJECT** out) {
  *out = nullptr;
  const DWORD count = static_cast<DWORD>(block[0]) | static_cast<DWORD>(block[1]) << 8 |
                      static_cast<DWORD>(block[2]) << 16 | static_cast<DWORD>(block[3]) << 24;
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE | GMEM_NOCOMPACT, count);
  if (memory == 0) return OLE_ERR_BLOCK_MEMORY;
  void* bytes = GlobalLock(memory);
  if (bytes == nullptr) {
    GlobalFree(memory);
    return OLE_ERR_BLOCK_LOCK;
  }
  std::memcpy(bytes, block + 4, count);
  GlobalUnlock(memory);
  // Bytes that hold no compound file are not tried as an OLE 1 object: the
  // block came with a report, and converting it would run whatever it names.
  return CreateFromGlobal(site, memory, out);
}

// Saves the object as a compound file in new global memory. FALSE keeps that memory alive after
// the lock bytes are gone, so the caller has to free it. It can be handed out even with a nonzero
// result, when the save itself failed.
int32_t ZTOLEDATAOBJECT::SaveToGlobal(HGLOBAL* out) {
  *out = 0;
  ILockBytes* bytes = nullptr;
  if (FAILED(CreateILockBytesOnHGlobal(0, FALSE, &bytes))) return OLE_ERR_SAVE_BYTES;
  IStorage* target = nullptr;
  if (FAILED(StgCreateDocfileOnILockBytes(bytes, kCreateMode, 0, &target))) {
    // The memory is not freed with the lock bytes, so its handle is fetched before they go and
    // then freed here.
    HGLOBAL memory = 0;
    GetHGlobalFromILockBytes(bytes, &memory);
    bytes->Release();
    if (memory != 0) GlobalFree(memory);
    return OLE_ERR_SAVE_STORAGE;
  }
  const int32_t result = SAVEOBJECT(0, target, nullptr);
  // The storage is released first, so that all it has to write is in the bytes before the handle
  // is taken.
  target->Release();
  GetHGlobalFromILockBytes(bytes, out);
  bytes->Release();
  return result;
}

// Puts the saved object into a block from the record's heap, with its length in front. The global
// memory is only a stage in between and is freed on each path.
int32_t ZTOLEDATAOBJECT::SaveToDataBlock(ShObject* record, uint8_t** out) {
  *out = nullptr;
  HGLOBAL memory = 0;
  const int32_t result = SaveToGlobal(&memory);
  if (result != 0) {
    // SaveToGlobal may return memory together with an error, so it is checked for here as well.
    if (memory != 0) GlobalFree(memory);
    return result;
  }
  const void* bytes = GlobalLock(memory);
  if (bytes == nullptr) {
    GlobalFree(memory);
    return OLE_ERR_SAVE_LOCK;
  }
  const DWORD size = GlobalSize(memory);
  // Four bytes hold the length and one spare byte follows the content without being written. For
  // 512 bytes of content, 517 are allocated and the block starts with 00 02 00 00.
  auto* block = static_cast<uint8_t*>(shPoolAlloc(record->heap, size + 5, record->ownerTag));
  if (block != nullptr) {
    for (int i = 0; i < 4; ++i) block[i] = static_cast<uint8_t>(size >> (8 * i));
    std::memcpy(block + 4, bytes, size);
  }
  GlobalUnlock(memory);
  GlobalFree(memory);
  if (block == nullptr) return OLE_ERR_SAVE_LOCK;
  *out = block;
  return 0;
}

// Exchanges the object's storage for the named one under parent. The held storage is released
// first, because an exclusive sub-storage cannot be opened a second time. After a failure the
// object has no storage, and its state says so.
int32_t ZTOLEDATAOBJECT::ReopenSubStorage(IStorage* parent, const char* name) {
  releaseInto(storage);
  if (parent == nullptr || name == nullptr ||
      FAILED(parent->OpenStorage(name, nullptr, kOpenMode, nullptr, 0, &storage))) {
    storage = nullptr;
    constructionState = OLE_DATA_REOPEN_FAILED;
    return OLE_ERR_REOPEN;
  }
  return 0;
}

int32_t ZTOLEDATAOBJECT::ReplaceStorage(IStorage* newStorage) {
  releaseInto(storage);
  storage = newStorage;
  // The object takes a reference of its own, so the caller keeps and releases the one it came
  // with. Passing null leaves the object without a storage.
  if (storage != nullptr) storage->AddRef();
  return 0;
}

// Frees memory that OLE handed out through the task allocator, such as the text from
// StringFromCLSID. It must not be used for memory from the pool heap.
int32_t ZTOLEDATAOBJECT::FreeTaskMemory(void* pointer) {
  IMalloc* allocator = nullptr;
  if (FAILED(CoGetMalloc(MEMCTX_TASK, &allocator)) || allocator == nullptr) return OLE_ERR_NO_TASK_ALLOCATOR;
  allocator->Free(pointer);
  allocator->Release();
  return 0;
}

// Gives the object's class identifier as a new string on this object's heap, which then belongs to
// the caller. A missing object, a failed conversion and a lack of memory each have their own code,
// and out is null for all of them.
int32_t ZTOLEDATAOBJECT::GetClassIdText(ShString** out) {
  *out = nullptr;
  CLSID classId{};
  if (oleObject == nullptr || FAILED(oleObject->GetUserClassID(&classId))) return OLE_ERR_CLASS_QUERY;
  char* text = nullptr;
  if (FAILED(StringFromCLSID(classId, &text))) return OLE_ERR_CLASS_TEXT;
  *out = shObjectNew<ShString>(heap, ownerTag, text);
  // The task memory is freed whether or not the string could be made, so the memory check comes
  // after it.
  FreeTaskMemory(text);
  return *out != nullptr ? 0 : OLE_ERR_CLASS_TEXT_MEMORY;
}
