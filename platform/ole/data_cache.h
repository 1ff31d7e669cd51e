// The presentation cache: pictures of an object kept so that it can be drawn
// (and its data given) with no server running. Each entry is a format and
// aspect (metafile pictures, and bitmaps kept as device-independent ones);
// the cache saves each entry as a "\2OlePresNNN" stream of the object's
// storage and loads them back. Servers use one for their own pictures; the
// default handler keeps one for an object whose server cannot run.
#pragma once

#include "platform/ole/object_interfaces.h"

// A new empty cache for objects of class `classId` (the class its
// IPersistStorage::GetClassID answers), asked for `iid`: IOleCache,
// IDataObject, IViewObject, IViewObject2, IPersistStorage or IUnknown.
// CLASS_E_NOAGGREGATION when `outer` is given, E_NOINTERFACE for any other
// interface.
HRESULT CreateDataCache(IUnknown* outer, REFCLSID classId, REFIID iid, void** out);

// Draws the picture `data` of clipboard format `format` (a METAFILEPICT block
// for CF_METAFILEPICT, a packed DIB for CF_DIB) into `bounds` of `hdc`.
// False for another format or an unreadable picture.
bool oleDrawPicture(HDC hdc, CLIPFORMAT format, HGLOBAL data, const RECTL& bounds);

// HIMETRIC units (hundredths of a millimetre) for `pixels` at 96 pixels to
// the inch, the screen's resolution here.
LONG olePixelsToHimetric(LONG pixels);
