// The container document base's lists of child documents, streams and
// sites, its reference count, its closing, and its container interface.
#include "ole/site/container_document_base.h"

#include "ole/ole_session.h"
#include "ole/site/ole_site_base.h"

namespace {

// Puts `element` first in the list starting at `first`, linked through
// `link`.
template <typename Element>
void pushFront(Element* element, Element*& first, Element* Element::*link) {
  // The element's link is overwritten, so it must not be in another list through the same link.
  // The newest element comes first.
  element->*link = first;
  first = element;
}

// Takes `element` out of the list starting at `first`; false when it is
// not there.
template <typename Element>
bool unlink(Element* element, Element*& first, Element* Element::*link) {
  // slot points at the pointer that leads to the current element, either first or a predecessor's
  // link, so the head needs no case of its own.
  for (Element** slot = &first; *slot != nullptr; slot = &((*slot)->*link)) {
    if (*slot != element) continue;
    *slot = element->*link;
    // Cleared so that a removed element doesn't keep pointing into the list it left.
    element->*link = nullptr;
    return true;
  }
  return false;
}

}  // namespace

// closed is set before the state is judged, so it is valid even when an error comes back: an
// unmade stream and one being destroyed both report 1 along with their code.
int32_t OleDocumentStream::CheckClosed(int16_t* closed) const {
  *closed = state == OLE_STREAM_OPEN ? 0 : 1;
  if (state == OLE_STREAM_UNMADE) return OLE_ERR_STREAM_UNMADE;
  if (state == OLE_STREAM_DESTROYING) return OLE_ERR_STREAM_DESTROYING;
  return 0;
}

HRESULT OleDocumentContainer::QueryInterface(REFIID iid, void** out) {
  if (out == nullptr) return E_POINTER;
  if (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IParseDisplayName) ||
      IsEqualGUID(iid, IID_IOleContainer)) {
    // The reference is counted on the document, since the container interface has no count of its
    // own.
    AddRef();
    *out = static_cast<IOleContainer*>(this);
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

ULONG OleDocumentContainer::AddRef() { return static_cast<ULONG>(++document_->referenceCount); }

ULONG OleDocumentContainer::Release() {
  // Worked out beforehand, because ReleaseReference may delete the document and its count can't be
  // read afterwards.
  const int32_t left = document_->referenceCount - 1;
  document_->ReleaseReference();
  return left > 0 ? static_cast<ULONG>(left) : 0;
}

HRESULT OleDocumentContainer::ParseDisplayName(IBindCtx*, char*, ULONG* eaten, IMoniker** out) {
  if (eaten != nullptr) *eaten = 0;
  if (out != nullptr) *out = nullptr;
  return MK_E_NOOBJECT;
}

HRESULT OleDocumentContainer::EnumObjects(DWORD, IEnumUnknown** out) {
  if (out != nullptr) *out = nullptr;
  return E_NOTIMPL;
}

// A lock is an ordinary reference on the document. Each lock needs its unlock, and the last unlock
// can close and delete the document.
HRESULT OleDocumentContainer::LockContainer(BOOL lock) {
  if (lock) {
    AddRef();
  } else {
    Release();
  }
  return S_OK;
}

OleContainerDocumentBase::OleContainerDocumentBase(PoolHeap* heap, uint32_t ownerTag) : ShObject(heap, ownerTag) {
  ztoleRunWithoutMemoryBox(heap, [&] { name = shObjectNew<ShString>(heap, ownerTag); });
  // Without a name the document keeps its initial openMode and documentState instead of becoming a
  // closed, usable one.
  if (name == nullptr) return;
  openMode = 0;
  documentState = OLE_DOC_CLOSED;
}

OleContainerDocumentBase::~OleContainerDocumentBase() {
  // Set before closing, so that CloseDocument passes over CloseStorage and the references given up
  // on the way don't delete the object again.
  documentState = OLE_DOC_DESTROYING;
  CloseDocument();
  if (name != nullptr) name->shObjectDelete(SH_DELETE_FREE);
  name = nullptr;
}

int32_t OleContainerDocumentBase::CloseStorage() { return 0; }

int32_t OleContainerDocumentBase::CloseDocument() {
  if (documentState != OLE_DOC_DESTROYING) {
    const int32_t result = CloseStorage();
    // A storage that fails to close stops everything here, before a site, stream or child has been
    // detached or the name cleared.
    if (result < 0) return result;
  }
  // Each detach below gives up a reference on this document, and the last one would delete it in
  // the middle of the loops if closing_ weren't set. The old value is kept so that a nested call
  // doesn't lift the outer call's protection.
  const bool wasClosing = closing_;
  closing_ = true;
  // Each element is taken out of the list even when its own close left it
  // there, so that every loop ends.
  while (OleSiteBase* site = firstSite) {
    site->CloseObject(1);
    if (firstSite == site) DetachSite(site, this);
  }
  while (OleDocumentStream* stream = firstStream) {
    int16_t closed = 1;
    stream->CheckClosed(&closed);
    // Only an open stream is closed; one that is unmade or being destroyed reports closed and is
    // merely unlinked.
    if (closed == 0) stream->Close();
    // The stream may have left the list during Close, so its pointer is only compared here and not
    // followed.
    if (firstStream != stream) continue;
    stream->document = nullptr;
    DetachStream(stream, this);
  }
  while (OleContainerDocumentBase* child = firstChild) {
    child->CloseDocument();
    // A child whose parent is set takes itself out at the end of its own CloseDocument; this
    // handles one that is still at the head.
    if (firstChild == child) DetachChildDocument(child, this);
  }
  if (parent != nullptr) {
    // parent is cleared first, so that a further close finds no parent to detach from. The detach
    // may delete the parent, which is why it isn't used afterwards.
    OleContainerDocumentBase* from = parent;
    parent = nullptr;
    DetachChildDocument(this, from);
  }
  closing_ = wasClosing;
  if (name != nullptr) shStringAssignText("", name);
  openMode = 0;
  modified = 0;
  documentState = OLE_DOC_CLOSED;
  return 0;
}

void OleContainerDocumentBase::ReleaseReference() {
  // The count drops in every case. The document isn't deleted while its destructor or
  // CloseDocument is running, since those still use it.
  if (--referenceCount > 0 || documentState == OLE_DOC_DESTROYING || closing_) return;
  CloseDocument();
  // The destructor calls CloseDocument once more, this time without CloseStorage.
  shObjectDelete(SH_DELETE_FREE);
}

// Each listed child, stream or site holds one reference on its document, so the document isn't
// released to zero while they are attached. The child's own parent field is not set here.
int32_t OleContainerDocumentBase::AttachChildDocument(OleContainerDocumentBase* child,
                                                      OleContainerDocumentBase* parent) {
  pushFront(child, parent->firstChild, &OleContainerDocumentBase::nextSibling);
  ++parent->referenceCount;
  return 0;
}

int32_t OleContainerDocumentBase::DetachChildDocument(OleContainerDocumentBase* child,
                                                      OleContainerDocumentBase* parent) {
  // The reference is given up only when the child was found, so a second detach doesn't count
  // twice. The child is out of the list before the release, which may close and delete the parent.
  if (unlink(child, parent->firstChild, &OleContainerDocumentBase::nextSibling)) parent->ReleaseReference();
  return 0;
}

int32_t OleContainerDocumentBase::AttachStream(OleDocumentStream* stream, OleContainerDocumentBase* document) {
  pushFront(stream, document->firstStream, &OleDocumentStream::next);
  ++document->referenceCount;
  return 0;
}

// May delete the document when this was its last reference, so a caller must not use the document
// afterwards unless it holds one itself.
int32_t OleContainerDocumentBase::DetachStream(OleDocumentStream* stream, OleContainerDocumentBase* document) {
  if (unlink(stream, document->firstStream, &OleDocumentStream::next)) document->ReleaseReference();
  return 0;
}

// The count raised here is matched by DetachSite. Attaching a site twice would overwrite its
// nextSite and break the list.
int32_t OleContainerDocumentBase::AttachSite(OleSiteBase* site, OleContainerDocumentBase* document) {
  pushFront(site, document->firstSite, &OleSiteBase::nextSite);
  ++document->referenceCount;
  return 0;
}

int32_t OleContainerDocumentBase::DetachSite(OleSiteBase* site, OleContainerDocumentBase* document) {
  if (unlink(site, document->firstSite, &OleSiteBase::nextSite)) document->ReleaseReference();
  return 0;
}
