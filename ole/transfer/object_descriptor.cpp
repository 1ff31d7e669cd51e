// Building object descriptors byte by byte, finding them in data objects
// with the OLE 1 fallbacks, user type names from the registry, and data
// handles of one format.
#include "ole/transfer/object_descriptor.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/copy_text.h"
#include "platform/kernel/global_memory.h"
#include "platform/ole/monikers.h"
#include "platform/ole/object_runtime.h"
#include "platform/ole/storage_medium.h"
#include "platform/ole/task_allocator.h"
#include "platform/user/clipboard.h"

namespace {

// Builds object descriptors as flat byte blocks and gets one from a live OLE object or from a data
// object. The object and data paths both end in BuildObjectDescriptor, which copies its texts, so
// callers may free theirs afterwards. A data object is first asked for a ready descriptor through
// GetDataHandle; failing that, its OLE 1 data is read as texts, a class is looked up and a new
// descriptor is made. GetUserTypeOfClass supplies the registry name for the file path, while
// OleFullUserTypeOf asks the object itself. Blocks and media handed back belong to the caller.
constexpr UINT kSharedMemory = GMEM_MOVEABLE | GMEM_SHARE;
constexpr const char* kUnknownType = "Unknown Type";

// Writes the low byte first, whatever the host's byte order: 52 becomes 34 00 00 00 in hex. The
// returned pointer lets the writes be chained.
uint8_t* putU32(uint8_t* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
  return at + 4;
}

uint8_t* putGuid(uint8_t* at, const GUID& id) {
  at = putU32(at, id.Data1);
  // Data2 and Data3 are little-endian words, while Data4 is already a byte array and is copied
  // unchanged. That gives the 16 bytes a GUID has in Windows memory.
  for (uint16_t word : {id.Data2, id.Data3}) {
    *at++ = static_cast<uint8_t>(word);
    *at++ = static_cast<uint8_t>(word >> 8);
  }
  std::memcpy(at, id.Data4, sizeof id.Data4);
  return at + sizeof id.Data4;
}

// Counts the terminating NUL, so an empty text takes 1 byte and is still present; only a null
// pointer gives 0, which the header records as a missing name.
DWORD textSize(const char* text) { return text != nullptr ? static_cast<DWORD>(std::strlen(text) + 1) : 0; }

// The NUL-terminated texts a global block holds one after the other, read
// only within the block: a text the block cuts off ends where it ends.
std::vector<std::string> blockTexts(HGLOBAL block, std::size_t wanted) {
  std::vector<std::string> texts;
  const auto* bytes = static_cast<const char*>(GlobalLock(block));
  if (bytes == nullptr) return texts;
  const std::size_t size = GlobalSize(block);
  std::size_t at = 0;
  while (texts.size() < wanted && at < size) {
    // The limit is what remains of the block. In the 6 bytes "ab", NUL, "cde" the first text has
    // length 2 and the next starts at 3; there the limit is 3, giving "cde" although no NUL
    // follows.
    const std::size_t length = strnlen(bytes + at, size - at);
    texts.emplace_back(bytes + at, length);
    // Steps over the NUL. After a cut-off text this lands one past the end, which the loop
    // condition catches.
    at += length + 1;
  }
  GlobalUnlock(block);
  return texts;
}

// The descriptor of an OLE 1 class name (the ProgID of an "OwnerLink"),
// with the class's registered name as its user type.
HGLOBAL descriptorFromOwnerLink(HGLOBAL data) {
  const std::vector<std::string> texts = blockTexts(data, 3);
  // All three texts are needed: the ProgID, then two more that go into the source of copy.
  if (texts.size() < 3) return 0;
  char userType[kOleUserTypeSize] = "";
  LONG size = sizeof userType;
  // The ProgID key's default value is the readable class name. The buffer is emptied on failure
  // because its content is then not to be relied on.
  if (RegQueryValue(HKEY_CLASSES_ROOT, texts[0].c_str(), userType, &size) != ERROR_SUCCESS) userType[0] = '\0';
  // With the registered name "Chart" and the texts "C:\a.dat" and "R1" this gives "Chart C:\a.dat
  // R1".
  const std::string source = std::string(userType) + " " + texts[1] + " " + texts[2];
  CLSID classId = CLSID_NULL;
  if (FAILED(CLSIDFromProgID(texts[0].c_str(), &classId))) classId = CLSID_NULL;
  return BuildObjectDescriptor(classId, DVASPECT_CONTENT, SIZEL{0, 0}, POINTL{0, 0}, 0, userType, source.c_str());
}

// The descriptor of a dropped file: the class OLE finds for it, else that
// of "Package".
HGLOBAL descriptorFromFileName(HGLOBAL data) {
  const std::vector<std::string> texts = blockTexts(data, 1);
  if (texts.empty()) return 0;
  CLSID classId = CLSID_NULL;
  // "Package" is looked up only when the file has no class of its own; when both lookups fail the
  // descriptor carries CLSID_NULL.
  if (FAILED(GetClassFile(texts[0].c_str(), &classId)) && FAILED(CLSIDFromProgID("Package", &classId))) {
    classId = CLSID_NULL;
  }
  char userType[kOleUserTypeSize];
  // The buffer needs no initial value, since GetUserTypeOfClass terminates it first for any size
  // of at least 1.
  GetUserTypeOfClass(0, classId, userType, sizeof userType);
  return BuildObjectDescriptor(classId, DVASPECT_CONTENT, SIZEL{0, 0}, POINTL{0, 0}, 0, userType,
                               texts[0].c_str());
}

// The display name of `moniker` through a bind context of its own, in
// task-allocator memory, or null.
char* displayNameOf(IMoniker* moniker) {
  IBindCtx* context = nullptr;
  if (FAILED(CreateBindCtx(0, &context))) return nullptr;
  char* name = nullptr;
  if (FAILED(moniker->GetDisplayName(context, nullptr, &name))) name = nullptr;
  // The name is a separate allocation, so it outlives the context; the caller frees it with
  // taskAllocatorFree.
  context->Release();
  return name;
}

}  // namespace

HGLOBAL BuildObjectDescriptor(REFCLSID classId, DWORD drawAspect, SIZEL extent, POINTL position, DWORD status,
                              const char* fullUserTypeName, const char* sourceOfCopy) {
  // Must come before the sizes are taken. When both pointers are null, both sizes and both offsets
  // become 0 and the block is just the header.
  if (sourceOfCopy == nullptr) sourceOfCopy = fullUserTypeName;
  const DWORD nameSize = textSize(fullUserTypeName);
  const DWORD sourceSize = textSize(sourceOfCopy);
  // For the name "Chart" (6 bytes with its NUL) and the source "A1" (3 bytes) the size is 52 + 6 +
  // 3 = 61, with offsets 52 and 58.
  const DWORD size = kObjectDescriptorHeaderSize + nameSize + sourceSize;
  const HGLOBAL block = GlobalAlloc(kSharedMemory, size);
  if (block == 0) return 0;
  auto* bytes = static_cast<uint8_t*>(GlobalLock(block));
  // The write order is the format's layout: size at 0, class at 4, aspect at 20, extent at 24,
  // position at 32, status at 40, and the two offsets at 44 and 48, ending at 52.
  uint8_t* at = putU32(bytes, size);
  at = putGuid(at, classId);
  at = putU32(at, drawAspect);
  at = putU32(at, static_cast<uint32_t>(extent.cx));
  at = putU32(at, static_cast<uint32_t>(extent.cy));
  at = putU32(at, static_cast<uint32_t>(position.x));
  at = putU32(at, static_cast<uint32_t>(position.y));
  at = putU32(at, status);
  at = putU32(at, nameSize != 0 ? kObjectDescriptorHeaderSize : 0);
  putU32(at, sourceSize != 0 ? kObjectDescriptorHeaderSize + nameSize : 0);
  if (nameSize != 0) std::memcpy(bytes + kObjectDescriptorHeaderSize, fullUserTypeName, nameSize);
  if (sourceSize != 0) std::memcpy(bytes + kObjectDescriptorHeaderSize + nameSize, sourceOfCopy, sourceSize);
  GlobalUnlock(block);
  return block;
}

char* OleFullUserTypeOf(IOleObject* object) {
  char* name = nullptr;
  const HRESULT answer = object->GetUserType(USERCLASSTYPE_FULL, &name);
  // OLE_S_USEREG is a success code, so it has to be tested apart from FAILED; it tells the caller
  // to take the name from the registry under the object's class.
  if (answer == OLE_S_USEREG) {
    CLSID classId{};
    if (FAILED(object->GetUserClassID(&classId)) || FAILED(OleRegGetUserType(classId, USERCLASSTYPE_FULL, &name))) {
      name = nullptr;
    }
  } else if (FAILED(answer)) {
    name = nullptr;
  }
  return name;
}

HGLOBAL GetObjectDescriptorFromObject(IOleObject* object, const char* sourceOfCopy, DWORD drawAspect,
                                      POINTL position, const SIZEL* extent) {
  // Both interfaces are optional. A null `link` marks an ordinary object in the steps below, and a
  // null `view` means no extent can be asked for.
  IOleLink* link = nullptr;
  if (FAILED(object->QueryInterface(IID_IOleLink, reinterpret_cast<void**>(&link)))) link = nullptr;
  IViewObject2* view = nullptr;
  if (FAILED(object->QueryInterface(IID_IViewObject2, reinterpret_cast<void**>(&view)))) view = nullptr;

  CLSID classId = CLSID_NULL;
  if (FAILED(object->GetUserClassID(&classId))) classId = CLSID_NULL;
  char* userType = OleFullUserTypeOf(object);
  if (link != nullptr && userType != nullptr) {
    // The name is cut to the 256 characters the linked form has room for.
    char linked[kOleUserTypeSize + 8];
    // The prefix takes 7 characters and the name at most 255, so with the NUL 263 of the 264 bytes
    // are used.
    std::snprintf(linked, sizeof linked, "Linked %.*s", kOleUserTypeSize - 1, userType);
    taskAllocatorFree(userType);
    userType = taskAllocatorCopyText(linked);
  }

  char* fetchedSource = nullptr;
  // A link's own source name takes precedence over the caller's text. For other objects the
  // moniker is asked only when the caller gave no text.
  if (link != nullptr) {
    if (FAILED(link->GetSourceDisplayName(&fetchedSource))) fetchedSource = nullptr;
  } else if (sourceOfCopy == nullptr) {
    IMoniker* moniker = nullptr;
    if (SUCCEEDED(object->GetMoniker(OLEGETMONIKER_TEMPFORUSER, OLEWHICHMK_OBJFULL, &moniker)) && moniker != nullptr) {
      fetchedSource = displayNameOf(moniker);
      moniker->Release();
    }
  }
  // If nothing was fetched the caller's text stays, and if that is null too, BuildObjectDescriptor
  // uses the user type.
  if (fetchedSource != nullptr) sourceOfCopy = fetchedSource;

  SIZEL size{0, 0};
  if (extent != nullptr) {
    size = *extent;
  } else if (view == nullptr || FAILED(view->GetExtent(drawAspect, -1, nullptr, &size))) {
    size = SIZEL{0, 0};
  }
  DWORD status = 0;
  if (FAILED(object->GetMiscStatus(drawAspect, &status))) status = 0;

  const HGLOBAL descriptor =
      BuildObjectDescriptor(classId, drawAspect, size, position, status, userType, sourceOfCopy);
  taskAllocatorFree(userType);
  taskAllocatorFree(fetchedSource);
  if (view != nullptr) view->Release();
  if (link != nullptr) link->Release();
  return descriptor;
}

HGLOBAL GetObjectDescriptorFromData(IDataObject* data, STGMEDIUM* medium, CLIPFORMAT* format) {
  const CLIPFORMAT descriptorFormat = static_cast<CLIPFORMAT>(RegisterClipboardFormat("Object Descriptor"));
  const CLIPFORMAT ownerLinkFormat = static_cast<CLIPFORMAT>(RegisterClipboardFormat("OwnerLink"));
  const CLIPFORMAT fileNameFormat = static_cast<CLIPFORMAT>(RegisterClipboardFormat("FileName"));
  // A ready descriptor is passed on as it is, with `medium` already filled by GetDataHandle.
  if (const HANDLE found = GetDataHandle(data, descriptorFormat, nullptr, DVASPECT_CONTENT, medium)) {
    *format = descriptorFormat;
    return found;
  }
  const struct {
    CLIPFORMAT format;
    HGLOBAL (*describe)(HGLOBAL data);
  } fallbacks[] = {{ownerLinkFormat, descriptorFromOwnerLink}, {fileNameFormat, descriptorFromFileName}};
  // OwnerLink is tried before FileName. The first format that yields a handle decides: if no
  // descriptor can be made from it, the search ends with 0.
  for (const auto& fallback : fallbacks) {
    STGMEDIUM read{};
    const HANDLE found = GetDataHandle(data, fallback.format, nullptr, DVASPECT_CONTENT, &read);
    if (found == 0) continue;
    const HGLOBAL descriptor = fallback.describe(found);
    // The new descriptor shares no memory with the data read, so this medium can go whether or not
    // describing succeeded.
    ReleaseStgMedium(&read);
    if (descriptor == 0) return 0;
    *medium = STGMEDIUM{};
    // The cleared medium has no pUnkForRelease, so the caller's ReleaseStgMedium frees the
    // descriptor block itself.
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = descriptor;
    *format = fallback.format;
    return descriptor;
  }
  return 0;
}

int GetUserTypeOfClass(HKEY key, REFCLSID classId, char* buffer, int size) {
  if (buffer == nullptr || size < 1) return 0;
  buffer[0] = '\0';
  HKEY root = key;
  // Only a root opened here is closed at the end; a key passed in stays the caller's.
  if (key == 0 && RegOpenKey(HKEY_CLASSES_ROOT, nullptr, &root) != ERROR_SUCCESS) return 0;
  char* classText = nullptr;
  if (SUCCEEDED(StringFromCLSID(classId, &classText))) {
    const std::string keyName = std::string("CLSID\\") + classText;
    taskAllocatorFree(classText);
    LONG length = size;
    // `length` carries the buffer's size in, so a name that does not fit also counts as a failure.
    if (RegQueryValue(root, keyName.c_str(), buffer, &length) != ERROR_SUCCESS) {
      copyTextToBuffer(kUnknownType, buffer, static_cast<std::size_t>(size));
      char* progId = nullptr;
      // An OLE 1 class may have its readable name under its ProgID rather than under CLSID, so
      // that key is the second try.
      if (CoIsOle1Class(classId) && SUCCEEDED(ProgIDFromCLSID(classId, &progId))) {
        length = size;
        if (RegQueryValue(root, progId, buffer, &length) != ERROR_SUCCESS) {
          copyTextToBuffer(kUnknownType, buffer, static_cast<std::size_t>(size));
        }
        taskAllocatorFree(progId);
      }
    }
  }
  if (key == 0) RegCloseKey(root);
  return static_cast<int>(strnlen(buffer, static_cast<std::size_t>(size)));
}

HANDLE GetDataHandle(IDataObject* data, CLIPFORMAT format, DVTARGETDEVICE* device, DWORD aspect, STGMEDIUM* medium) {
  DWORD tymed = TYMED_HGLOBAL;
  // Bitmaps and metafile pictures each travel in a medium type of their own; other formats are
  // asked for as global memory.
  if (format == CF_BITMAP) tymed = TYMED_GDI;
  if (format == CF_METAFILEPICT) tymed = TYMED_MFPICT;
  FORMATETC request{format, device, aspect, -1, tymed};
  *medium = STGMEDIUM{};
  if (FAILED(data->GetData(&request, medium))) {
    *medium = STGMEDIUM{};
    return 0;
  }
  const HANDLE handle = tymed == TYMED_GDI ? medium->hBitmap : medium->hGlobal;
  // A bitmap is a GDI object, not a global block, so GlobalSize is applied only to the other two
  // media.
  const bool readable = handle != 0 && (tymed == TYMED_GDI || GlobalSize(handle) != 0);
  if (!readable) {
    ReleaseStgMedium(medium);
    return 0;
  }
  // Without pUnkForRelease the receiver already owns the data. Otherwise the provider keeps it,
  // and the handle is duplicated before the release lets go of it.
  if (medium->pUnkForRelease == nullptr) return handle;
  const HANDLE copy = OleDuplicateData(handle, format, GMEM_MOVEABLE | GMEM_SHARE | GMEM_ZEROINIT);
  ReleaseStgMedium(medium);
  if (copy == 0) return 0;
  // The released medium is filled again so that it describes the copy, which the caller then frees
  // through it.
  medium->tymed = tymed;
  if (tymed == TYMED_GDI) {
    medium->hBitmap = copy;
  } else {
    medium->hGlobal = copy;
  }
  return copy;
}
