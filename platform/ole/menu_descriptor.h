// Menu descriptors of in-place activation: a shared menu built by the
// container and an active object, with the widths of the six groups (File,
// Edit, Container, Object, Window, Help; the odd ones are the object's).
// While a descriptor is set on the frame window, the commands and menu
// messages of the object's groups go to the object's window, the rest to
// the frame as before.
#pragma once

#include "platform/ole/object_interfaces.h"

// A descriptor of `shared` and its group widths, in global memory; 0 when
// no memory can be had.
HOLEMENU OleCreateMenuDescriptor(HMENU shared, OLEMENUGROUPWIDTHS* widths);

// Frees a descriptor (never the menu). E_INVALIDARG for 0.
HRESULT OleDestroyMenuDescriptor(HOLEMENU descriptor);

// Installs `descriptor` on `frame`, sending the object's menu messages to
// `objectWindow`; a null descriptor removes it again. The two interfaces
// are not used here (they serve out-of-task objects). E_INVALIDARG for a
// frame that is no window, or for a descriptor without an object window.
HRESULT OleSetMenuDescriptor(HOLEMENU descriptor, HWND frame, HWND objectWindow, IOleInPlaceFrame* frameObject,
                             IOleInPlaceActiveObject* activeObject);
