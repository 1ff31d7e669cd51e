// The OLE clipboard over the platform's clipboard. Setting a data object
// renders each format it offers onto the platform clipboard at once (a
// storage as a compound file in global memory), so that other programs read
// them as ordinary clipboard data, and keeps the object for the OLE
// clipboard's readers until the clipboard changes hands or is flushed.
#pragma once

#include "platform/ole/object_interfaces.h"

// Empties the clipboard and puts `data` on it (null: only empties it, if
// the OLE clipboard holds an object). CLIPBRD_E_CANT_OPEN while another
// window has the clipboard open; CLIPBRD_E_CANT_SET when no format could be
// rendered.
HRESULT OleSetClipboard(IDataObject* data);

// The clipboard's data: the object set with OleSetClipboard while it still
// owns the clipboard, else a data object reading the platform clipboard
// (copies of its handles; storages for the embedding formats). The caller
// owns one reference. CLIPBRD_E_CANT_OPEN while another has it open.
HRESULT OleGetClipboard(IDataObject** out);

// Lets go of the object set with OleSetClipboard, leaving its rendered
// formats on the clipboard. S_OK also when there was none.
HRESULT OleFlushClipboard();

// S_OK when `data` is what the OLE clipboard holds now, S_FALSE otherwise.
HRESULT OleIsCurrentClipboard(IDataObject* data);
