// The base of the OLE layer's container documents: a node of a tree of
// storages that lists its child documents, its streams and its sites, is
// kept alive by a count of one per attached element (and one of its
// creator), and closes and frees itself when the last of them lets go. The
// base is also the container that OLE objects in the document are told of.
#pragma once

#include <cstdint>

#include "platform/ole/monikers.h"
#include "runtime/objects/sh_object.h"
#include "runtime/objects/sh_string.h"

class OleContainerDocumentBase;
class OleSiteBase;

// Document states.
constexpr int16_t OLE_DOC_CONSTRUCTING = 0;
constexpr int16_t OLE_DOC_CLOSED = 2;
constexpr int16_t OLE_DOC_OPEN = 3;
constexpr int16_t OLE_DOC_DESTROYING = 4;

// Stream states.
constexpr int16_t OLE_STREAM_UNMADE = 0;
constexpr int16_t OLE_STREAM_OPEN = 1;
constexpr int16_t OLE_STREAM_DESTROYING = 3;

constexpr int32_t OLE_ERR_STREAM_UNMADE = -4047;
constexpr int32_t OLE_ERR_STREAM_DESTROYING = -4054;

// A stream of a container document; the concrete stream opens and closes it.
class OleDocumentStream : public ShObject {
 public:
  using ShObject::ShObject;

  // *closed becomes 0 for an open stream (result 0); otherwise 1, with the
  // result -4047 for a stream never made, -4054 for one being destroyed, 0
  // for any other state.
  int32_t CheckClosed(int16_t* closed) const;
  // Closes the stream, detaching it from its document.
  virtual int32_t Close() = 0;

  OleDocumentStream* next = nullptr;  // link of the document's stream list
  OleContainerDocumentBase* document = nullptr;
  int16_t state = OLE_STREAM_UNMADE;
};

// The container interface of a document: each reference it hands out is a
// reference of the document, and locking it holds the document open.
class OleDocumentContainer final : public IOleContainer {
 public:
  explicit OleDocumentContainer(OleContainerDocumentBase* document) : document_(document) {}

  HRESULT QueryInterface(REFIID iid, void** out) override;
  ULONG AddRef() override;
  ULONG Release() override;
  // MK_E_NOOBJECT: the document names no items of its own.
  HRESULT ParseDisplayName(IBindCtx* context, char* name, ULONG* eaten, IMoniker** out) override;
  HRESULT EnumObjects(DWORD flags, IEnumUnknown** out) override;
  HRESULT LockContainer(BOOL lock) override;

 private:
  OleContainerDocumentBase* document_;
};

class OleContainerDocumentBase : public ShObject {
 public:
  // Count 1 (the creator's), empty lists, an empty name; the state is 2
  // when the name could be made, else it stays 0 and the creator treats
  // the document as failed.
  OleContainerDocumentBase(PoolHeap* heap, uint32_t ownerTag);
  // Closes the document (without closing its storage) and deletes the name.
  ~OleContainerDocumentBase() override;

  // Closes the concrete document's storage; the base has none: 0.
  virtual int32_t CloseStorage();

  // Closes the storage (unless the document is being destroyed; a negative
  // result is returned at once), closes every site's object, every open
  // stream and every child document, detaches the document from its parent,
  // empties the name and clears the flags; state 2, result 0.
  int32_t CloseDocument();

  // Each attach puts the element first in its list and counts one more
  // reference of the document. Each detach takes it out and counts one
  // less; when none is left the document closes and frees itself. An
  // element that is not listed changes nothing. All answer 0.
  static int32_t AttachChildDocument(OleContainerDocumentBase* child, OleContainerDocumentBase* parent);
  static int32_t DetachChildDocument(OleContainerDocumentBase* child, OleContainerDocumentBase* parent);
  static int32_t AttachStream(OleDocumentStream* stream, OleContainerDocumentBase* document);
  static int32_t DetachStream(OleDocumentStream* stream, OleContainerDocumentBase* document);
  static int32_t AttachSite(OleSiteBase* site, OleContainerDocumentBase* document);
  static int32_t DetachSite(OleSiteBase* site, OleContainerDocumentBase* document);

  // One reference less (the creator's release, a container reference): at
  // none the document closes and frees itself.
  void ReleaseReference();

  // The document's container interface.
  IOleContainer* Container() { return &container_; }

  int32_t referenceCount = 1;
  OleContainerDocumentBase* firstChild = nullptr;
  OleDocumentStream* firstStream = nullptr;
  OleSiteBase* firstSite = nullptr;
  OleContainerDocumentBase* parent = nullptr;
  OleContainerDocumentBase* nextSibling = nullptr;
  ShString* name = nullptr;
  int16_t openMode = 0;
  int16_t modified = 0;
  int16_t documentState = OLE_DOC_CONSTRUCTING;

 private:
  OleDocumentContainer container_{this};
  bool closing_ = false;  // inside CloseDocument: a count reaching 0 waits for its end
};
