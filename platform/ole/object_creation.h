// The object runtime's calls on embedded objects: creating one of a class in
// a storage, loading and saving one, making one from another's data,
// drawing, running and locking it, and the default handler that stands for
// an object whose class cannot run here (unregistered, its library missing,
// or refused for content from outside): it keeps the object's stored
// pictures and native data, draws the pictures and saves the object back
// unchanged, and answers the calls that need the server with the reason it
// cannot run.
#pragma once

#include "platform/ole/object_interfaces.h"

// A default handler for class `classId` asked for `iid`; it runs no server.
// CLASS_E_NOAGGREGATION when `outer` is given.
HRESULT OleCreateDefaultHandler(REFCLSID classId, IUnknown* outer, REFIID iid, void** out);

// A new object of `classId` initialised in `storage` (IPersistStorage::
// InitNew), with `site` set as its client site (first when the class asks
// for it with OLEMISC_SETCLIENTSITEFIRST), and, for OLERENDER_DRAW and
// OLERENDER_FORMAT, a cache entry for `format` (content drawing when null)
// when the object has a cache. Errors: those of CoCreateInstance, then of
// the object's calls; *out is null on failure.
HRESULT OleCreate(REFCLSID classId, REFIID iid, DWORD renderOption, FORMATETC* format, IOleClientSite* site,
                  IStorage* storage, void** out);

// Loads the object `storage` holds: a link object for a link
// (link_object.h), an object of the class the storage records, or, when that class cannot be created here (not registered, its
// library missing, refused by the untrusted-content policy), the default
// handler, which shows the stored pictures. Errors: E_INVALIDARG, the
// storage's, the object's Load.
HRESULT OleLoad(IStorage* storage, REFIID iid, IOleClientSite* site, void** out);

// Writes the object's class into `storage` and saves the object there
// (IPersistStorage::Save with `sameAsLoad`). The caller calls SaveCompleted.
HRESULT OleSave(IPersistStorage* object, IStorage* storage, BOOL sameAsLoad);

// Draws `object` through its IViewObject into `bounds` of `hdc`.
// E_INVALIDARG, OLE_E_BLANK (nothing to draw) or the object's answer.
HRESULT OleDraw(IUnknown* object, DWORD aspect, HDC hdc, const RECT* bounds);

// Puts an object in the running state (IRunnableObject::Run, retried as the
// message filter says while the object is busy: oleCallWithRetry); an
// object without IRunnableObject is running already (S_OK).
HRESULT OleRun(IUnknown* object);

// TRUE when the object runs (objects without IRunnableObject always do).
BOOL OleIsRunning(IOleObject* object);

// Locks the object in the running state or lets it go (retried as Run is).
HRESULT OleLockRunning(IUnknown* object, BOOL lock, BOOL lastUnlockCloses);

// Tells an object that it is embedded in a container.
HRESULT OleSetContainedObject(IUnknown* object, BOOL contained);

// S_OK when `data` offers an embedded object ("Embedded Object" or "Embed
// Source" in a storage); S_FALSE otherwise (pictures alone make no object
// here).
HRESULT OleQueryCreateFromData(IDataObject* data);

// Makes the object `data` offers in `storage` (its data copied there) and
// loads it as OleLoad does. DV_E_FORMATETC when it offers none.
HRESULT OleCreateFromData(IDataObject* data, REFIID iid, DWORD renderOption, FORMATETC* format,
                          IOleClientSite* site, IStorage* storage, void** out);

// A METAFILEPICT block (the caller owns it) with the icon picture of a
// class: a framed square over a label, `label`, or with `useTypeAsLabel`
// the class's short user type. 0 when no memory can be had.
HGLOBAL OleGetIconOfClass(REFCLSID classId, const char* label, BOOL useTypeAsLabel);

// The clipboard formats OLE registers for embedding.
CLIPFORMAT oleEmbeddedObjectFormat();
CLIPFORMAT oleEmbedSourceFormat();
