// The data object's drawing (the screen through a cached picture, printers
// and metafiles through the runtime's draw), view changes, saving into its
// own storage with an OLE control's property set, OLE 1 file conversion,
// data exchange in clipboard formats, dragging out, its type names and file
// name, and the close that lets the object go.
#include <cstdio>
#include <cstring>
#include <string>

#include "ole/ole_application.h"
#include "ole/site/data_object_helpers.h"
#include "ole/site/ole_data_object.h"
#include "ole/transfer/transfer_object.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/global_memory.h"
#include "platform/ole/compound_file.h"
#include "platform/ole/drag_drop.h"
#include "platform/ole/ole1_stream.h"
#include "platform/ole/object_creation.h"
#include "platform/ole/object_runtime.h"
#include "platform/ole/object_storage.h"
#include "platform/ole/storage_medium.h"
#include "platform/user/clipboard.h"
#include "platform/user/input/input.h"
#include "platform/user/paint/paint.h"
#include "runtime/memory/pool_heap.h"

using namespace ole_data_object_detail;

namespace {

// Compound files require exclusive sharing for streams and storages opened inside a parent
// storage, so the modes here all carry STGM_SHARE_EXCLUSIVE. While one of these elements is held
// open, a second open of it fails.
constexpr DWORD kOpenMode = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
constexpr DWORD kCreateMode = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
constexpr DWORD kStreamWrite = STGM_WRITE | STGM_SHARE_EXCLUSIVE;  // 0x11
constexpr DWORD kStreamRead = STGM_READ | STGM_SHARE_EXCLUSIVE;    // 0x10
constexpr char kPropertySetClass[] = "{FB8F0821-0164-101B-84ED-08002B2EC713}";
constexpr DWORD kMoveEffect = 2;

// Clears a flag on every way out of a scope.
struct FlagScope {
  // The flag is set to 1 on entry and to 0 on exit, not put back to an earlier value. A caller
  // therefore has to test it before making the scope, as DRAWOBJECT does, or an inner scope would
  // clear the outer one's flag.
  explicit FlagScope(int16_t& flag) : flag(flag) { flag = 1; }
  ~FlagScope() { flag = 0; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;
  int16_t& flag;
};

// Runs `object` for a data exchange when it does not run; the destructor
// closes it again (saving when dirty) when it was run here.
struct RunForExchange {
  // The pointer is borrowed without a reference, so the data object must keep its hold on it until
  // this scope ends. A null object, or one that already runs, leaves ranHere false and is not
  // closed at the end.
  explicit RunForExchange(IOleObject* object) : object(object) {
    if (object != nullptr && !OleIsRunning(object)) {
      // Starting a server can take a while, so the wait cursor is shown for the length of OleRun
      // and the earlier cursor is put back afterwards.
      const HCURSOR previous = SetCursor(LoadCursor(0, IDC_WAIT));
      OleRun(object);
      SetCursor(previous);
      ranHere = true;
    }
  }
  ~RunForExchange() {
    if (ranHere) object->Close(OLECLOSE_SAVEIFDIRTY);
  }
  RunForExchange(const RunForExchange&) = delete;
  RunForExchange& operator=(const RunForExchange&) = delete;
  IOleObject* object;
  bool ranHere = false;
};

// The clipboard format of the OLE controls' property set; 0 when its name
// cannot be made.
CLIPFORMAT propertySetFormat() {
  // The class text is turned into a CLSID and back, so the format is registered under the exact
  // spelling StringFromCLSID produces. Registering the same name again yields the same format
  // number, which lets this run on each exchange without keeping the result.
  CLSID classId{};
  if (FAILED(CLSIDFromString(kPropertySetClass, &classId))) return 0;
  char* text = nullptr;
  if (FAILED(StringFromCLSID(classId, &text)) || text == nullptr) return 0;
  const std::string name = text;
  ZTOLEDATAOBJECT::FreeTaskMemory(text);
  return static_cast<CLIPFORMAT>(RegisterClipboardFormat(name.c_str()));
}

// Tries `exchange` with the property-set format, then with the first format
// the object enumerates in `direction` that can travel in a stream.
template <typename Exchange>
HRESULT exchangeProperties(IDataObject* data, DWORD direction, Exchange exchange) {
  // Starting from E_FAIL means that when the format cannot be registered and nothing can be
  // enumerated, the caller still sees a failure. An enumeration that finds no stream format hands
  // back the result of the first attempt.
  HRESULT result = E_FAIL;
  const CLIPFORMAT format = propertySetFormat();
  if (format != 0) {
    FORMATETC entry{format, nullptr, DVASPECT_CONTENT, -1, TYMED_ISTREAM};
    result = exchange(&entry);
  }
  if (SUCCEEDED(result)) return result;
  IEnumFORMATETC* formats = nullptr;
  if (FAILED(data->EnumFormatEtc(direction, &formats)) || formats == nullptr) return result;
  FORMATETC entry{};
  ULONG fetched = 0;
  while (formats->Next(1, &entry, &fetched) == S_OK && fetched == 1) {
    if ((entry.tymed & TYMED_ISTREAM) != 0) {
      // The tymed field is a set of bits and an enumerated entry may offer several media at once.
      // It is narrowed to the stream alone because the exchange passes a medium of that one kind.
      entry.tymed = TYMED_ISTREAM;
      result = exchange(&entry);
      // Just the first entry that can use a stream is tried; its result is final even when it
      // fails and further entries would follow.
      break;
    }
  }
  formats->Release();
  return result;
}

// Copies the user type `form` of `object` into `buffer` through `copy`,
// then frees it; `missing` when the object gives none.
template <typename Copy>
int32_t userType(IOleObject* object, DWORD form, int32_t missing, Copy copy) {
  // The copy happens before the free, so when OLE_ERR_TYPE_NO_ALLOCATOR comes back the buffer has
  // already been filled. When `missing` comes back, `copy` was not called and the buffer is as the
  // caller left it.
  char* text = nullptr;
  if (object == nullptr || FAILED(object->GetUserType(form, &text)) || text == nullptr) return missing;
  copy(text);
  return ZTOLEDATAOBJECT::FreeTaskMemory(text) == 0 ? 0 : OLE_ERR_TYPE_NO_ALLOCATOR;
}

}  // namespace

int32_t ZTOLEDATAOBJECT::DRAWOBJECT(const OleDrawRecord* record) {
  // An object that is active in its own window paints itself, and a draw that arrives during
  // another draw is dropped. Both cases report success, so the host does not take them for errors.
  if (uiActive != 0 || drawing != 0) return 0;
  FlagScope drawingNow(drawing);
  const HDC target = record->hdc;
  const int technology = GetDeviceCaps(target, TECHNOLOGY);
  if (technology == DT_RASPRINTER || technology == DT_METAFILE) {
    // Printers and metafiles are drawn directly rather than through the cached bitmap, which holds
    // screen pixels at the screen's size. A linked object is drawn through its link interface when
    // there is one, otherwise through the object itself.
    IUnknown* source = linkKind != OLE_LINK_EMBEDDED && oleLink != nullptr ? static_cast<IUnknown*>(oleLink)
                                                                            : static_cast<IUnknown*>(oleObject);
    if (source != nullptr) OleDraw(source, presentationFormat.dwAspect, target, &record->rect);
    return 0;
  }
  // The view interface is obtained on the first draw that needs it. If that yields neither kind of
  // view there is nothing to draw with, and the call ends quietly.
  if (view == nullptr && view2 == nullptr) viewAdviseSetUp();
  if (view == nullptr && view2 == nullptr) return 0;
  int32_t extent = 0;
  if (isOleControl != 0) {
    // For a control the extent is settled first. An answer of 0 goes on to drawing in design mode,
    // while any other answer ends the draw below.
    extent = UpdateExtent(0);
    if (extent == 0) {
      iconSetUp();
    } else if (extent == OLE_ERR_CONTROL_EXTENT) {
      // MARKVIEWCHANGED does nothing while `drawing` is set, so the flag is dropped before the
      // view change is announced. The scope's destructor clears it once more on the way out, which
      // does no harm.
      drawing = 0;
      adviseSink.OnViewChange(presentationFormat.dwAspect, 0);
    }
    if (view == nullptr && view2 == nullptr) return 0;
    // Outside design mode a control is asked to update itself and the cached picture is not used.
    if (designMode == 0) {
      if (oleObject != nullptr) oleObject->Update();
      return 0;
    }
    if (extent != 0) return 0;
  }
  IViewObject* drawer = view2 != nullptr ? view2 : view;
  const auto width = static_cast<int16_t>(record->rect.right - record->rect.left);
  const auto height = static_cast<int16_t>(record->rect.bottom - record->rect.top);
  // The cached bitmap fits one size only. A changed width or height, or a mark left by
  // MARKVIEWCHANGED, throws it away; the block below then draws a new one. With the same size and
  // no mark, the old picture is simply copied again.
  if (cachedStale != 0 || cachedWidth != width || cachedHeight != height) {
    cachedWidth = width;
    cachedHeight = height;
    if (cachedBitmap != 0) DeleteObject(cachedBitmap);
    cachedBitmap = 0;
    cachedStale = 0;
  }
  HDC memory = 0;
  HGDIOBJ previousBitmap = 0;
  HGDIOBJ previousBrush = 0;
  HBRUSH brush = 0;
  if (cachedBitmap == 0 && width != 0 && height != 0) {
    const HWND active = GetActiveWindow();
    const HDC windowDc = active != 0 ? GetDC(active) : 0;
    // The background comes from the active window's device context when there is one, otherwise
    // from the target. The context is released at once, since only the brush made from its colour
    // is needed later.
    brush = CreateSolidBrush(GetBkColor(windowDc != 0 ? windowDc : target));
    if (windowDc != 0) ReleaseDC(active, windowDc);
    memory = CreateCompatibleDC(target);
    cachedBitmap = CreateCompatibleBitmap(target, width + 1, height + 1);
    previousBitmap = SelectObject(memory, cachedBitmap);
    previousBrush = SelectObject(memory, brush);
    // The rectangle is larger than the bitmap so that its right and bottom border lines fall
    // outside. For a width of 100 the bitmap is 101 pixels wide and the rectangle's right edge
    // lies at 109. The top and left lines do land in the bitmap, at 0, and the copy further down
    // starts at 1,1 to leave them out.
    Rectangle(memory, 0, 0, width + 10, height + 10);
    const RECTL bounds{0, 0, width + 1, height + 1};
    drawer->Draw(presentationFormat.dwAspect, -1, nullptr, nullptr, 0, memory, &bounds, nullptr, nullptr, 0);
  }
  if (cachedBitmap != 0) {
    // With a picture kept from an earlier draw no memory context exists yet, so one is made just
    // to copy from. After a fresh draw the context that was drawn into is used again.
    if (memory == 0) {
      memory = CreateCompatibleDC(target);
      previousBitmap = SelectObject(memory, cachedBitmap);
    }
    LOGPALETTE* colours = nullptr;
    HPALETTE palette = 0;
    HPALETTE previousPalette = 0;
    // An object that draws with its own palette needs it realized in the target before the copy,
    // or its colours would be matched to the wrong entries on a palette display. S_OK is tested
    // exactly, because a view without a colour set answers S_FALSE, which is also a success code.
    if (drawer->GetColorSet(DVASPECT_CONTENT, -1, nullptr, nullptr, 0, &colours) == S_OK && colours != nullptr) {
      palette = CreatePalette(colours);
      previousPalette = SelectPalette(target, palette, FALSE);
      RealizePalette(target);
    }
    BitBlt(target, record->rect.left, record->rect.top, width + 1, height + 1, memory, 1, 1, SRCCOPY);
    if (palette != 0) {
      // A palette must not be deleted while it is selected in a device context, so the earlier one
      // goes back first.
      SelectPalette(target, previousPalette, FALSE);
      RealizePalette(target);
      DeleteObject(palette);
    }
    if (colours != nullptr) FreeTaskMemory(colours);
  }
  if (memory != 0) {
    // The bitmap and brush are selected out before the context is deleted. The bitmap outlives
    // this call and could not be selected into the next context while it was still held by this
    // one, and the brush is deleted below.
    if (previousBrush != 0) SelectObject(memory, previousBrush);
    SelectObject(memory, previousBitmap);
    DeleteDC(memory);
  }
  if (brush != 0) DeleteObject(brush);
  return 0;
}

int32_t ZTOLEDATAOBJECT::MARKVIEWCHANGED() {
  // Changes reported during a draw are ignored, otherwise drawing could mark its own result as
  // stale and ask the host for another draw without end. Otherwise the picture is only marked;
  // DRAWOBJECT rebuilds it when the host next draws.
  if (uiActive != 0 || drawing != 0) return 0;
  cachedStale = 1;
  if (site != nullptr) site->NotifyChanged();
  return 0;
}

int32_t ZTOLEDATAOBJECT::SAVEOBJECT(int16_t sameAsLoad, IStorage* given, IOleObject* object) {
  // Null arguments stand for the data object's own storage and object, so a plain save and a save
  // into a storage chosen by the caller share this path.
  if (given == nullptr) given = storage;
  if (object == nullptr) object = oleObject;
  // Nothing to save into: the save cannot be made.
  if (given == nullptr) return OLE_ERR_SAVE_FAILED;
  // The earlier value is kept and put back at the end, so a save made while the object is already
  // busy does not clear the outer caller's mark.
  const int16_t wasBusy = busy;
  busy = 1;
  IStorage* target = given;
  IStorage* subStorage = nullptr;
  // The start value of -1 means that no property set was saved. An object that is not a control
  // keeps it and so goes through IPersistStorage below; a control gets there only when
  // SAVECONTROLSTATE reports an error.
  int32_t propertySave = -1;
  if (isOleControl != 0) {
    propertySave = SAVECONTROLSTATE(object, given);
    LayerString name(kControlStorageString);
    // The control's own substorage is used when it is already held open, since opening it a second
    // time would clash with exclusive sharing. `target` is borrowed in each case; only
    // `subStorage` carries a reference that this method must release.
    if (given == storage && controlStorage != nullptr) {
      target = controlStorage;
    } else if (name.get() != nullptr &&
               SUCCEEDED(given->OpenStorage(name.get(), nullptr, kOpenMode, nullptr, 0, &subStorage))) {
      target = subStorage;
    } else if (name.get() != nullptr &&
               SUCCEEDED(given->CreateStorage(name.get(), kCreateMode, 0, 0, &subStorage))) {
      target = subStorage;
      // A newly created substorage is empty, so the object is written into it here and its class
      // is stamped on it. This happens even when the property set was saved, in which case the
      // later step just commits.
      if (IPersistStorage* persist = ask<IPersistStorage>(object, IID_IPersistStorage)) {
        persist->Save(subStorage, FALSE);
        persist->SaveCompleted(nullptr);
        persist->Release();
      }
      CLSID classId{};
      if (object != nullptr && SUCCEEDED(object->GetUserClassID(&classId))) WriteClassStg(subStorage, classId);
    }
  }
  int32_t result = 0;
  // A saved property set already holds the control's state, so the object's storage save is
  // skipped and only the target is committed.
  if (propertySave == 0) {
    target->Commit(0);
  } else {
    IPersistStorage* persist = ask<IPersistStorage>(object, IID_IPersistStorage);
    if (persist == nullptr) {
      result = OLE_ERR_NO_PERSIST_STORAGE;
    } else {
      const HRESULT saved = OleSave(persist, target, sameAsLoad != 0 ? TRUE : FALSE);
      // E_NOTIMPL and E_UNEXPECTED are accepted as if the save had worked, so an object that
      // answers a storage save this way does not make the host's whole save fail. Other failures
      // skip SaveCompleted and the commit.
      if (FAILED(saved) && saved != E_NOTIMPL && saved != E_UNEXPECTED) {
        result = OLE_ERR_SAVE_FAILED;
      } else {
        // SaveCompleted ends the no-scribble state that a save puts the object in, and has to
        // follow each successful save before the object may write to its storage again.
        persist->SaveCompleted(nullptr);
        target->Commit(0);
      }
      persist->Release();
    }
  }
  releaseInto(subStorage);
  busy = wasBusy;
  return result;
}

int32_t ZTOLEDATAOBJECT::SAVECONTROLSTATE(IOleObject* object, IStorage* target) {
  if (target == nullptr) target = storage;
  if (object == nullptr) object = oleObject;
  LayerString marker(kControlStreamString);
  IStream* stream = nullptr;
  if (target == nullptr || marker.get() == nullptr ||
      FAILED(target->CreateStream(marker.get(), kStreamWrite | STGM_CREATE, 0, 0, &stream))) {
    return OLE_ERR_CONTROL_STATE_NOT_SAVED;
  }
  IDataObject* data = ask<IDataObject>(object, IID_IDataObject);
  if (data == nullptr) {
    stream->Release();
    return OLE_ERR_RENDER_NO_DATA_OBJECT;
  }
  // GetDataHere has the object write into the stream supplied here, so the stream remains this
  // method's to release. DATADIR_GET makes the fallback look through the formats the object can
  // give.
  const HRESULT saved = exchangeProperties(data, DATADIR_GET, [&](FORMATETC* entry) {
    STGMEDIUM medium{};
    medium.tymed = TYMED_ISTREAM;
    medium.pstm = stream;
    return data->GetDataHere(entry, &medium);
  });
  data->Release();
  stream->Release();
  return SUCCEEDED(saved) ? 0 : OLE_ERR_CONTROL_STATE_NOT_SAVED;
}

int32_t ZTOLEDATAOBJECT::LOADCONTROLSTATE(IOleObject* object, IStorage* source) {
  if (source == nullptr) source = storage;
  if (object == nullptr) object = oleObject;
  LayerString marker(kControlStreamString);
  IStream* stream = nullptr;
  // A stream that is missing leaves `stream` null, which counts as a failed load below and leads
  // to the fallback.
  if (source != nullptr && marker.get() != nullptr) source->OpenStream(marker.get(), nullptr, kStreamRead, 0, &stream);
  IDataObject* data = ask<IDataObject>(object, IID_IDataObject);
  if (data == nullptr) {
    releaseInto(stream);
    return 0;
  }
  const HRESULT loaded = stream == nullptr ? E_FAIL : exchangeProperties(data, DATADIR_SET, [&](FORMATETC* entry) {
    STGMEDIUM medium{};
    medium.tymed = TYMED_ISTREAM;
    medium.pstm = stream;
    // FALSE leaves the medium with the caller, which is why the stream is released here after the
    // exchange.
    return data->SetData(entry, &medium, FALSE);
  });
  // When the property set cannot be loaded, the object is given its full storage image instead,
  // provided the control's substorage is open. The method answers 0 whichever way it went, so a
  // caller cannot tell from the result that no state was found.
  if (FAILED(loaded) && controlStorage != nullptr) {
    if (IPersistStorage* persist = ask<IPersistStorage>(object, IID_IPersistStorage)) {
      persist->Load(controlStorage);
      persist->Release();
    }
  }
  data->Release();
  releaseInto(stream);
  return 0;
}

int32_t ZTOLEDATAOBJECT::CONVERTOLE1FILE(const char* fileName) {
  // A null name becomes an empty one, which fopen refuses, so it ends as
  // OLE_ERR_OLE1_FILE_NOT_OPENED.
  const std::string name = fileName != nullptr ? fileName : "";
  std::FILE* file = std::fopen(name.c_str(), "rb");
  if (file == nullptr) return OLE_ERR_OLE1_FILE_NOT_OPENED;
  IStorage* temporary = nullptr;
  // The conversion goes to an unnamed temporary file first, which disappears with its last
  // reference. A file that is not valid OLE 1 data is thus found out before anything is written
  // beside the user's file.
  if (FAILED(StgCreateDocfile(nullptr, STGM_DELETEONRELEASE | kCreateMode, 0, &temporary))) {
    std::fclose(file);
    return OLE_ERR_OLE1_NO_TEMPORARY;
  }
  // The runtime pulls the old data through this callback, which returns the number of bytes read.
  // A short count at the end of the file tells the runtime that the data has run out.
  Ole1Stream stream{[](void* argument, void* bytes, DWORD count) -> DWORD {
                      auto* from = static_cast<std::FILE*>(argument);
                      return from == nullptr ? 0 : static_cast<DWORD>(std::fread(bytes, 1, count, from));
                    },
                    file};
  const HRESULT converted = OleConvertOle1StreamToStorage(&stream, temporary);
  std::fclose(file);
  if (FAILED(converted)) {
    temporary->Release();
    return OLE_ERR_OLE1_NOT_CONVERTED;
  }
  // The converted object is written beside the user's file first, which is
  // replaced only by a complete copy: a failed copy leaves it untouched.
  const std::string partial = name + ".converting";
  IStorage* copy = nullptr;
  if (FAILED(StgCreateDocfile(partial.c_str(), kCreateMode, 0, &copy))) {
    temporary->Release();
    return OLE_ERR_OLE1_NO_TARGET;
  }
  HRESULT copied = temporary->CopyTo(0, nullptr, nullptr, copy);
  if (SUCCEEDED(copied)) copied = copy->Commit(0);
  // The copy is held open exclusively, so it must be released before the file can be renamed. The
  // source file was closed earlier for the same reason.
  copy->Release();
  temporary->Release();
  if (FAILED(copied) || std::rename(partial.c_str(), name.c_str()) != 0) {
    std::remove(partial.c_str());
    return OLE_ERR_OLE1_NOT_COPIED;
  }
  return 0;
}

int32_t ZTOLEDATAOBJECT::RENDERFORMAT(CLIPFORMAT format, STGMEDIUM* medium, DWORD* size) {
  IDataObject* data = ask<IDataObject>(oleObject, IID_IDataObject);
  if (data == nullptr) return OLE_ERR_RENDER_NO_DATA_OBJECT;
  // Made after the check for a data interface, so an object without one is not started for
  // nothing. On the way out the object is closed after the data has been fetched; the memory in
  // `medium` then belongs to the caller, who must release it with ReleaseStgMedium.
  RunForExchange running(oleObject);
  FORMATETC entry{format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  *medium = STGMEDIUM{};
  medium->tymed = TYMED_HGLOBAL;
  const HRESULT got = data->GetData(&entry, medium);
  data->Release();
  if (FAILED(got)) return OLE_ERR_RENDER_FAILED;
  *size = GlobalSize(medium->hGlobal);
  return 0;
}

int32_t ZTOLEDATAOBJECT::GETDATABLOCK(ShObject* record, CLIPFORMAT format, uint8_t** block) {
  *block = nullptr;
  STGMEDIUM medium{};
  DWORD size = 0;
  const int32_t rendered = RENDERFORMAT(format, &medium, &size);
  if (rendered != 0) return rendered;
  int32_t result = 0;
  const void* bytes = GlobalLock(medium.hGlobal);
  if (bytes == nullptr) {
    result = OLE_ERR_BLOCK_RENDER_LOCK;
  } else {
    // The block is a four-byte length, lowest byte first, then the data, then a zero byte, hence
    // size + 5. For 258 bytes, 263 are allocated and the block starts 2, 1, 0, 0. The length comes
    // from GlobalSize, which may be larger than the amount the object asked for. The block comes
    // from the record's heap.
    auto* made = static_cast<uint8_t*>(shPoolAlloc(record->heap, size + 5, record->ownerTag));
    if (made == nullptr) {
      result = OLE_ERR_BLOCK_RENDER_MEMORY;
    } else {
      for (int i = 0; i < 4; ++i) made[i] = static_cast<uint8_t>(size >> (8 * i));
      std::memcpy(made + 4, bytes, size);
      made[size + 4] = 0;
      *block = made;
    }
    GlobalUnlock(medium.hGlobal);
  }
  ReleaseStgMedium(&medium);
  return result;
}

int32_t ZTOLEDATAOBJECT::SENDFORMAT(CLIPFORMAT format, DWORD count, const void* bytes) {
  // The object is run before it is asked for its data interface, and stays running until the
  // method returns, so the update below still reaches the running object. Closing it afterwards
  // saves the new data when the object reports itself dirty.
  RunForExchange running(oleObject);
  IDataObject* data = ask<IDataObject>(oleObject, IID_IDataObject);
  if (data == nullptr) return OLE_ERR_SEND_NO_DATA_OBJECT;
  int32_t result = 0;
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, count);
  if (memory == 0) {
    result = OLE_ERR_SEND_MEMORY;
  } else if (void* into = GlobalLock(memory); into == nullptr) {
    result = OLE_ERR_SEND_LOCK;
  } else {
    if (count != 0) std::memcpy(into, bytes, count);
    GlobalUnlock(memory);
    FORMATETC entry{format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium{};
    medium.tymed = TYMED_HGLOBAL;
    medium.hGlobal = memory;
    // FALSE keeps the memory with this method, and the one GlobalFree below serves the success and
    // failure paths alike.
    if (FAILED(data->SetData(&entry, &medium, FALSE))) {
      result = OLE_ERR_SEND_FAILED;
    } else {
      oleObject->Update();
    }
  }
  data->Release();
  if (memory != 0) GlobalFree(memory);
  return result;
}

int32_t ZTOLEDATAOBJECT::SETDATABLOCK(CLIPFORMAT format, const uint8_t* block) {
  // Reads the length as GETDATABLOCK writes it: bytes 2, 1, 0, 0 give 2 + 1 * 256 = 258. Each byte
  // is widened before its shift so that the top one cannot run into a sign bit. The closing zero
  // byte is not part of the count and is not sent.
  const DWORD count = static_cast<DWORD>(block[0]) | static_cast<DWORD>(block[1]) << 8 |
                      static_cast<DWORD>(block[2]) << 16 | static_cast<DWORD>(block[3]) << 24;
  return SENDFORMAT(format, count, block + 4);
}

int32_t ZTOLEDATAOBJECT::SETDATATEXT(CLIPFORMAT format, const char* text) {
  // The terminator is sent too, as text formats expect: "abc" goes out as 4 bytes.
  return SENDFORMAT(format, static_cast<DWORD>(std::strlen(text) + 1), text);
}

int32_t ZTOLEDATAOBJECT::DRAGOBJECTOUT(int16_t* moved) {
  *moved = 0;
  ZTOLEXFEROBJ* transfer = ztoleCreateTransferObject(oleObject, storage, 0, 0, nullptr);
  IDataObject* data = transfer != nullptr ? ask<IDataObject>(transfer, IID_IDataObject) : nullptr;
  if (data == nullptr) {
    delete transfer;
    return OLE_ERR_NO_TRANSFER_OBJECT;
  }
  DWORD effect = 0;
  const HRESULT ended = DoDragDrop(data, &dropSource, DROPEFFECT_COPY | DROPEFFECT_MOVE, &effect);
  data->Release();
  // A finished drop is reported twice when it was a move, in `*moved` and as OLE_DRAG_MOVED, while
  // a copy gives 0. Anything but a drop or a cancel comes back as the raw HRESULT of the drag.
  if (ended == DRAGDROP_S_DROP) {
    *moved = effect == kMoveEffect ? 1 : 0;
    return *moved != 0 ? OLE_DRAG_MOVED : 0;
  }
  if (ended == DRAGDROP_S_CANCEL) return OLE_DRAG_CANCELLED;
  return ended;
}

int32_t ZTOLEDATAOBJECT::GETUSERTYPENAME(char* buffer, int16_t size) {
  return userType(oleObject, USERCLASSTYPE_FULL, OLE_ERR_NO_FULL_TYPE, [&](const char* text) {
    if (size > 0) std::strncpy(buffer, text, static_cast<std::size_t>(size));
  });
}

int32_t ZTOLEDATAOBJECT::GETFULLUSERTYPE(char* buffer) {
  return userType(oleObject, USERCLASSTYPE_FULL, OLE_ERR_NO_FULL_TYPE,
                  [&](const char* text) { std::strcpy(buffer, text); });
}

int32_t ZTOLEDATAOBJECT::GETSHORTUSERTYPE(char* buffer) {
  return userType(oleObject, USERCLASSTYPE_SHORT, OLE_ERR_NO_SHORT_TYPE,
                  [&](const char* text) { std::strcpy(buffer, text); });
}

int32_t ZTOLEDATAOBJECT::GETFILENAME(const char** text) {
  // The name is emptied first, so an object without IPersistFile, or without a current file,
  // yields an empty text and not the name from an earlier call. The returned pointer belongs to
  // the data object; the caller must not free it.
  shStringAssignText("", currentFileName);
  if (IPersistFile* file = ask<IPersistFile>(oleObject, IID_IPersistFile)) {
    char* name = nullptr;
    if (SUCCEEDED(file->GetCurFile(&name)) && name != nullptr) {
      shStringAssignText(name, currentFileName);
      FreeTaskMemory(name);
    }
    file->Release();
  }
  *text = currentFileName != nullptr && currentFileName->text != nullptr ? currentFileName->text : "";
  return 0;
}

int32_t ZTOLEDATAOBJECT::QUERYDATAOBJECT(IDataObject** out) {
  *out = ask<IDataObject>(oleObject, IID_IDataObject);
  return *out != nullptr ? 0 : OLE_ERR_NOT_IN_PLACE;
}

int32_t ZTOLEDATAOBJECT::GETOLEOBJECT(IOleObject** out) const {
  *out = oleObject;
  return 0;
}

int32_t ZTOLEDATAOBJECT::GETOLEOBJECTREF(IOleObject** out) const {
  *out = oleObject;
  if (oleObject != nullptr) oleObject->AddRef();
  return 0;
}

int32_t ZTOLEDATAOBJECT::GETINPLACEOBJECT(IOleInPlaceObject** out) const {
  *out = inPlaceObject;
  return 0;
}

int32_t ZTOLEDATAOBJECT::ISUIACTIVE(int16_t* out) const {
  *out = uiActive;
  return 0;
}

int32_t ZTOLEDATAOBJECT::GETINPLACEWINDOW(HWND* out) const {
  *out = 0;
  if (inPlaceObject == nullptr) return OLE_ERR_NOT_IN_PLACE;
  return inPlaceObject->GetWindow(out);
}

int32_t ZTOLEDATAOBJECT::ztoleIsControlFromState(int16_t* out) const {
  *out = isOleControl;
  return 0;
}

int32_t ZTOLEDATAOBJECT::SETISCONTROL(int16_t isControl) {
  isOleControl = isControl;
  return 0;
}

int32_t ZTOLEDATAOBJECT::ACTSLIKEBUTTON(int16_t* out) const {
  *out = (miscStatus & OLEMISC_ACTSLIKEBUTTON) != 0 ? 1 : 0;
  return 0;
}

int32_t ZTOLEDATAOBJECT::HASOPTIONVALUE(int16_t* out) const {
  *out = hasOptionValue;
  return 0;
}

int32_t ZTOLEDATAOBJECT::HASTRISTATE(int16_t* out) const {
  *out = hasTriState;
  return 0;
}

int32_t ZTOLEDATAOBJECT::CANTAKEFOCUS(int16_t* out) const {
  constexpr DWORD kNoFocus =
      OLEMISC_ACTSLIKELABEL | OLEMISC_SIMPLEFRAME | OLEMISC_INVISIBLEATRUNTIME | OLEMISC_NOUIACTIVATE;
  *out = (miscStatus & kNoFocus) != 0 ? 0 : 1;
  // The answer is also the return value, unlike the neighbouring queries where the result is 0. A
  // return of 1 here means yes and is not an error. One of the listed status bits is enough for a
  // no.
  return *out;
}

int32_t ZTOLEDATAOBJECT::CLOSE() {
  // Releasing interfaces can lead back here, so a call made while closing is under way does
  // nothing.
  if (closing != 0) return 0;
  closing = 1;
  // Releasing the object's interfaces comes back through the interface
  // objects; this reference keeps the data object alive until they are
  // detached.
  ++referenceCount;
  // The in-place session ends first, while the object, its view and the host connection are all
  // still there to carry it out.
  DeactivateInPlace(1);
  releaseInto(inPlaceObject);
  freeMenuRecord(heap, &menuRecord);
  if (linkInfo != nullptr) {
    // The record is copied and the copy is passed with its selection cleared, so SetLinkInfo can
    // still compare or replace the record it holds.
    OleLinkInfo cleared = *linkInfo;
    cleared.selected = 0;
    SetLinkInfo(&cleared);
  }
  if (dataAdviseConnection != 0) {
    if (IDataObject* data = ask<IDataObject>(oleObject, IID_IDataObject)) {
      data->DUnadvise(dataAdviseConnection);
      data->Release();
    }
    dataAdviseConnection = 0;
  }
  // Only a running object that is not a control is closed here, and without saving: whoever wants
  // the changes kept must call SAVEOBJECT before CLOSE.
  if (oleObject != nullptr && isOleControl == 0 && OleIsRunning(oleObject)) oleObject->Close(OLECLOSE_NOSAVE);
  releaseInto(oleLink);
  if (oleControl != nullptr) {
    // Both notification connections, property changes and events, are taken down while the control
    // can still be asked for its connection points. A control that kept them would go on calling a
    // host object that is being let go. The token is zeroed even when its point cannot be found.
    if (auto* points = ask<IConnectionPointContainer>(oleObject, IID_IConnectionPointContainer)) {
      const std::pair<REFIID, DWORD*> connections[] = {{IID_IPropertyNotifySink, &propertyConnection},
                                                       {eventInterface, &eventConnection}};
      for (const auto& [iid, token] : connections) {
        IConnectionPoint* point = nullptr;
        if (*token != 0 && SUCCEEDED(points->FindConnectionPoint(iid, &point)) && point != nullptr) {
          point->Unadvise(*token);
          point->Release();
        }
        *token = 0;
      }
      points->Release();
    }
    releaseInto(oleControl);
  }
  for (IViewObject** held : {reinterpret_cast<IViewObject**>(&view2), &view}) {
    if (*held == nullptr) continue;
    iconSetUp();
    (*held)->SetAdvise(presentationFormat.dwAspect, 0, nullptr);
    releaseInto(*held);
  }
  if (oleObject != nullptr) {
    if (oleAdviseConnection != 0) oleObject->Unadvise(oleAdviseConnection);
    oleAdviseConnection = 0;
    // The object holds a reference to its client site, so the site is taken away before the last
    // release here. Otherwise the two could keep each other alive.
    oleObject->SetClientSite(nullptr);
    releaseInto(oleObject);
  }
  releaseInto(activeObject);
  // The storages go after the object that was working in them, and unused server libraries are
  // unloaded once the interfaces are gone.
  releaseInto(storage);
  releaseInto(controlStorage);
  CoFreeUnusedLibraries();
  // Detaches the interface objects from this data object, so a caller that still holds one of them
  // no longer reaches it.
  setInterfaceOwner(nullptr);
  if (cachedBitmap != 0) DeleteObject(cachedBitmap);
  cachedBitmap = 0;
  if (countedOpen != 0) OleApplication::DecrementOpenCount();
  countedOpen = 0;
  // The flag is cleared before RELEASE because that gives back the reference taken at the top and
  // may be the last one. No member may be touched after it.
  closing = 0;
  RELEASE();
  return 0;
}
