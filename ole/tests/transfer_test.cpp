// Object descriptors as bytes, their fallbacks for OLE 1 data and the user
// types of classes; the transfer object carrying a copy of a stand-in
// document; unit conversions; and the pixels of handles and hatched borders.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "ole/tests/ole_fixture.h"
#include "ole/transfer/object_descriptor.h"
#include "ole/transfer/transfer_object.h"
#include "ole/utility/object_handles.h"
#include "ole/utility/ole_helpers.h"
#include "ole/utility/units.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/global_memory.h"
#include "platform/ole/compound_file.h"
#include "platform/ole/counted_unknown.h"
#include "platform/ole/link_object.h"
#include "platform/ole/object_creation.h"
#include "platform/ole/object_storage.h"
#include "platform/ole/storage_medium.h"
#include "platform/ole/task_allocator.h"
#include "platform/user/clipboard.h"
#include "platform/user/paint/paint.h"

namespace {

// The two class ids differ in the last byte of their first field, 20 against 22. kDocumentBytes
// below repeats kDocument as stored bytes, so a change here must be made there too.
const CLSID kDocument = {0x5A1C7E20, 0x6B3D, 0x4F8A, {0x9C, 0x21, 0x7D, 0x4E, 0x0B, 0x9F, 0x3A, 0x11}};
const CLSID kLinkSource = {0x5A1C7E22, 0x6B3D, 0x4F8A, {0x9C, 0x21, 0x7D, 0x4E, 0x0B, 0x9F, 0x3A, 0x11}};
// Used for storages and for the streams inside them, since a stream in a compound file has to be
// opened for exclusive access. An existing element of the same name is replaced.
constexpr DWORD kCreateMode = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;

// Copies everything up to GlobalSize, so comparing the result also checks that a block has no
// bytes beyond the expected ones. The block must be a valid handle and stays owned by the caller.
std::vector<uint8_t> blockBytes(HGLOBAL block) {
  const auto* bytes = static_cast<const uint8_t*>(GlobalLock(block));
  std::vector<uint8_t> copy(bytes, bytes + GlobalSize(block));
  GlobalUnlock(block);
  return copy;
}

// Lowest byte first, whatever the order of the host: 2540 is 0x9EC and becomes EC 09 00 00.
std::vector<uint8_t> le32(uint32_t value) {
  return {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value >> 16),
          static_cast<uint8_t>(value >> 24)};
}

// The bytes a descriptor must hold, field by field.
std::vector<uint8_t> descriptorBytes(uint32_t size, const std::vector<uint8_t>& classBytes, uint32_t aspect,
                                     int32_t cx, int32_t cy, int32_t x, int32_t y, uint32_t status,
                                     uint32_t nameOffset, uint32_t sourceOffset, const std::string& names) {
  // The size takes 4 bytes, the class 16 and the eight fields after it 32, so the names start at
  // offset 52. The extent is therefore at 24, the point at 32 and the status at 40, offsets the
  // tests below use directly.
  std::vector<uint8_t> bytes = le32(size);
  bytes.insert(bytes.end(), classBytes.begin(), classBytes.end());
  // Negative numbers keep their two's complement bits through the casts: -1270 is 0xFFFFFB0A and
  // is stored as 0A FB FF FF.
  for (uint32_t value : {aspect, static_cast<uint32_t>(cx), static_cast<uint32_t>(cy), static_cast<uint32_t>(x),
                         static_cast<uint32_t>(y), status, nameOffset, sourceOffset}) {
    const std::vector<uint8_t> field = le32(value);
    bytes.insert(bytes.end(), field.begin(), field.end());
  }
  // The string's length decides how much is appended, so the nulls between and after the names are
  // kept.
  bytes.insert(bytes.end(), names.begin(), names.end());
  return bytes;
}

// kDocument as its 16 stored bytes.
const std::vector<uint8_t> kDocumentBytes = {0x20, 0x7E, 0x1C, 0x5A, 0x3D, 0x6B, 0x8A, 0x4F,
                                             0x9C, 0x21, 0x7D, 0x4E, 0x0B, 0x9F, 0x3A, 0x11};

// Handed to the base class of each OfferingSource. TearDown expects it to be zero again, so a
// source that still has a reference fails the test that made it.
int gLiveOffers = 0;

// A data object offering fixed bytes in global memory for some formats.
class OfferingSource final : public CountedUnknown<OfferingSource, IDataObject> {
 public:
  OfferingSource() : CountedUnknown(gLiveOffers) {}
  void* findInterface(REFIID iid) {
    if (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IDataObject)) return static_cast<IDataObject*>(this);
    return nullptr;
  }
  // The medium must be exactly TYMED_HGLOBAL; a request that combines it with other media is
  // refused. Aspect and index are not looked at, so the format alone picks the bytes.
  HRESULT GetData(FORMATETC* format, STGMEDIUM* medium) override {
    const auto found = offers.find(format->cfFormat);
    if (found == offers.end() || format->tymed != TYMED_HGLOBAL) return DV_E_FORMATETC;
    // The block is as long as the offered string, with no terminator added. Code reading it has to
    // stop at the block's size, which the cut-off OwnerLink text relies on.
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(found->second.size()));
    std::memcpy(GlobalLock(block), found->second.data(), found->second.size());
    GlobalUnlock(block);
    *medium = STGMEDIUM{};
    // The medium was cleared first, which leaves pUnkForRelease null. ReleaseStgMedium then frees
    // the block itself, so ownership passes to the receiver.
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = block;
    return S_OK;
  }
  HRESULT GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  // A caller that probes with this learns nothing about the offers; GetData alone tells whether a
  // format is there.
  HRESULT QueryGetData(FORMATETC*) override { return E_NOTIMPL; }
  HRESULT GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
  HRESULT SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  HRESULT EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
  HRESULT DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

  // Tests change this between calls. An entry makes a format available and erasing it withdraws
  // the format again.
  std::map<CLIPFORMAT, std::string> offers;
};

// Registering a name again returns the same number, so tests can call this each time they need the
// key instead of keeping it.
CLIPFORMAT format(const char* name) { return static_cast<CLIPFORMAT>(RegisterClipboardFormat(name)); }

class OleTransfer : public OleLayerTest {
 protected:
  void SetUp() override {
    // The server is registered below by its bare file name, so its directory is set first.
    setServerDirectory(GF_OLE_SERVER_DIR);
    OleLayerTest::SetUp();
    ASSERT_EQ(ztoleSessionStart(), 0);
    ASSERT_EQ(oleRegisterServer("gfolesrv.dll"), S_OK);
  }
  void TearDown() override {
    ASSERT_EQ(ztoleSessionEnd(), 0);
    // The leak checks come after the end of the session, so that whatever the session itself held
    // has been given back by then.
    EXPECT_EQ(gLiveOffers, 0);
    EXPECT_EQ(taskAllocatorLiveBlocks(), 0u);
    OleLayerTest::TearDown();
    // Servers whose objects are gone stay loaded until they are asked to leave, so this call has
    // to come before the count of loaded servers.
    CoFreeUnusedLibraries();
    EXPECT_EQ(oleLoadedServers(), 0);
    setServerDirectory("");
  }

  // A new stand-in document of `extent` initialised in a temporary storage
  // (released with the document).
  IOleObject* newDocument(SIZEL extent) {
    // EXPECT is used throughout because the ASSERT macros return without a value and do not
    // compile in a function that returns one. The caller owns the returned reference.
    IOleObject* object = nullptr;
    EXPECT_EQ(CoCreateInstance(kDocument, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                               reinterpret_cast<void**>(&object)),
              S_OK);
    IStorage* storage = nullptr;
    EXPECT_EQ(StgCreateDocfile(nullptr, kCreateMode | STGM_DELETEONRELEASE, 0, &storage), S_OK);
    IPersistStorage* persist = nullptr;
    EXPECT_EQ(object->QueryInterface(IID_IPersistStorage, reinterpret_cast<void**>(&persist)), S_OK);
    // A new object needs its storage before it is used, so the extent is set after this call. The
    // document keeps its own reference to the storage, which lets the local one go below.
    EXPECT_EQ(persist->InitNew(storage), S_OK);
    persist->Release();
    storage->Release();
    EXPECT_EQ(object->SetExtent(DVASPECT_CONTENT, &extent), S_OK);
    return object;
  }

  TemporaryDirectory files_;
};

TEST(ObjectDescriptor, HeaderAndNamesAreLaidOutAsStored) {
  // The names are built with explicit lengths because a plain literal would end at its first null.
  // "Chart" and its null take 6 bytes, so the source starts at 52 + 6 = 58. A missing name gets
  // offset 0 and the source moves up to 52.
  const struct {
    const char* name;
    const char* source;
    std::string names;
    uint32_t nameOffset;
    uint32_t sourceOffset;
  } cases[] = {
      {nullptr, nullptr, "", 0, 0},
      {"Chart", nullptr, std::string("Chart\0Chart\0", 12), 52, 58},  // the name stands in for the source
      {"Chart", "Zanthor", std::string("Chart\0Zanthor\0", 14), 52, 58},
      {nullptr, "Zanthor", std::string("Zanthor\0", 8), 0, 52},
  };
  for (const auto& c : cases) {
    const HGLOBAL block =
        BuildObjectDescriptor(kDocument, DVASPECT_ICON, SIZEL{2540, -1270}, POINTL{-3, 7}, 0x21, c.name, c.source);
    ASSERT_NE(block, 0);
    // The size counts header and names together: 52 when both are missing, 52 + 14 = 66 for
    // "Chart" with "Zanthor".
    const uint32_t size = 52 + static_cast<uint32_t>(c.names.size());
    EXPECT_EQ(blockBytes(block), descriptorBytes(size, kDocumentBytes, DVASPECT_ICON, 2540, -1270, -3, 7, 0x21,
                                                 c.nameOffset, c.sourceOffset, c.names))
        << (c.name ? c.name : "-") << " / " << (c.source ? c.source : "-");
    // The builder hands the block over, so each round frees its own.
    GlobalFree(block);
  }
}

// The result counts characters without the terminator: 8 + 1 + 8 + 1 + 8 = 26 for the full name. A
// buffer of 9 leaves room for 8 characters and the null.
TEST_F(OleTransfer, UserTypesOfClassesAreTextLengths) {
  char buffer[64];
  EXPECT_EQ(GetUserTypeOfClass(0, kDocument, buffer, sizeof buffer), 26);
  EXPECT_STREQ(buffer, "Gridform Stand-in Document");
  EXPECT_EQ(GetUserTypeOfClass(0, kDocument, buffer, 9), 8);  // cut to the buffer
  EXPECT_STREQ(buffer, "Gridform");
  const CLSID unregistered = {0x1, 0x2, 0x3, {4, 5, 6, 7, 8, 9, 10, 11}};
  EXPECT_EQ(GetUserTypeOfClass(0, unregistered, buffer, sizeof buffer), 12);  // never the buffer's size
  EXPECT_STREQ(buffer, "Unknown Type");
  // Without a buffer the answer is 0 even though a size of 64 is given.
  EXPECT_EQ(GetUserTypeOfClass(0, unregistered, nullptr, 64), 0);
}

TEST_F(OleTransfer, DescriptorsOfObjectsNameTheirTypeAndLinks) {
  IOleObject* document = newDocument(SIZEL{2540, 1270});
  // No extent is passed, so the descriptor takes the one newDocument set on the object, 2540 by
  // 1270.
  HGLOBAL block = GetObjectDescriptorFromObject(document, "Zanthor", DVASPECT_CONTENT, POINTL{4, 5}, nullptr);
  ASSERT_NE(block, 0);
  DWORD status = 0;
  // The expected status is asked of the object instead of being written out, so the test holds
  // whatever flags the server reports.
  ASSERT_EQ(document->GetMiscStatus(DVASPECT_CONTENT, &status), S_OK);
  // The type takes 26 + 1 bytes and the source 7 + 1, 35 in all. The source therefore starts at 52
  // + 27 = 79.
  const std::string names = std::string("Gridform Stand-in Document\0Zanthor\0", 35);
  EXPECT_EQ(blockBytes(block),
            descriptorBytes(52 + 35, kDocumentBytes, DVASPECT_CONTENT, 2540, 1270, 4, 5, status, 52, 79, names));
  GlobalFree(block);
  document->Release();

  const std::string path = files_.file("linked.gfl");
  IStorage* source = nullptr;
  ASSERT_EQ(StgCreateDocfile(path.c_str(), kCreateMode, 0, &source), S_OK);
  // The class stored in the file is what gives the link its type, and the text expected below is
  // built on that type's name.
  ASSERT_EQ(WriteClassStg(source, kLinkSource), S_OK);
  IStream* contents = nullptr;
  ASSERT_EQ(source->CreateStream("Contents", kCreateMode, 0, 0, &contents), S_OK);
  contents->Write("rows", 4, nullptr);
  contents->Release();
  // The file was opened for exclusive access, so it has to be closed before the link is made to
  // it.
  source->Release();
  IStorage* storage = nullptr;
  ASSERT_EQ(StgCreateDocfile(nullptr, kCreateMode | STGM_DELETEONRELEASE, 0, &storage), S_OK);
  IOleObject* link = nullptr;
  ASSERT_EQ(OleCreateLinkToFile(path.c_str(), IID_IOleObject, OLERENDER_NONE, nullptr, nullptr, storage,
                                reinterpret_cast<void**>(&link)),
            S_OK);
  const SIZEL extent{100, 200};
  // For a link the passed source text gives way to the path of the linked file, while the passed
  // extent is used.
  block = GetObjectDescriptorFromObject(link, "ignored for links", DVASPECT_CONTENT, POINTL{0, 0}, &extent);
  ASSERT_NE(block, 0);
  const std::vector<uint8_t> bytes = blockBytes(block);
  const char* text = reinterpret_cast<const char*>(bytes.data());
  EXPECT_STREQ(text + 52, "Linked Gridform Stand-in Link Source");
  EXPECT_EQ(std::string(text + 52 + 37), path);  // the link's source
  // Offset 24 is the low byte of the width, enough to tell the given 100 apart.
  EXPECT_EQ(bytes[24], 100);
  GlobalFree(block);
  link->Release();
  storage->Release();
}

TEST_F(OleTransfer, DescriptorsAreFoundInDataOrMadeFromOle1Formats) {
  auto* data = new OfferingSource;
  STGMEDIUM medium{};
  CLIPFORMAT found = 0;
  EXPECT_EQ(GetObjectDescriptorFromData(data, &medium, &found), 0);  // nothing offered

  // Class, document and item follow each other, each ended by a null. They take 25 + 11 + 5 = 41
  // bytes; the length of 42 takes in the literal's own terminator, so the list ends with a second
  // null.
  data->offers[format("OwnerLink")] = std::string("Gridform.StandinDocument\0C:\\REP.GFL\0R1C1\0", 42);
  HGLOBAL block = GetObjectDescriptorFromData(data, &medium, &found);
  ASSERT_NE(block, 0);
  EXPECT_EQ(found, format("OwnerLink"));
  // The block is the one in the medium, so ReleaseStgMedium frees it and it must not be freed
  // separately.
  EXPECT_EQ(medium.hGlobal, block);
  // The type takes 27 bytes. The source text joins type, document and item with spaces and takes
  // 43 with its null. OwnerLink tells nothing of size, position or status, so those fields are
  // expected to be zero.
  const std::string names =
      std::string("Gridform Stand-in Document\0Gridform Stand-in Document C:\\REP.GFL R1C1\0", 27 + 43);
  EXPECT_EQ(blockBytes(block), descriptorBytes(52 + static_cast<uint32_t>(names.size()), kDocumentBytes,
                                               DVASPECT_CONTENT, 0, 0, 0, 0, 0, 52, 79, names));
  ReleaseStgMedium(&medium);

  // Texts cut off by the end of their block are read only within it.
  data->offers[format("OwnerLink")] = std::string("Gridform.StandinDocument\0C:", 27);
  // The 27 bytes are 25 for the class name with its null and then "C:" with no null after it. With
  // the document's name unfinished no descriptor is made, so there is no medium to release.
  EXPECT_EQ(GetObjectDescriptorFromData(data, &medium, &found), 0);

  // A dropped file: the class of a compound file, else that of "Package".
  data->offers.erase(format("OwnerLink"));
  // These entries lead from the name "Package" to a class id and from there to its user type. The
  // lengths leave out the terminator: 7 for the name, 38 for the braced id.
  RegSetValue(HKEY_CLASSES_ROOT, "Package", REG_SZ, "Package", 7);
  RegSetValue(HKEY_CLASSES_ROOT, "Package\\CLSID", REG_SZ, "{0003000C-0000-0000-C000-000000000046}", 38);
  RegSetValue(HKEY_CLASSES_ROOT, "CLSID\\{0003000C-0000-0000-C000-000000000046}", REG_SZ, "Package", 7);
  const std::string compound = files_.file("report.gfl");
  IStorage* storage = nullptr;
  ASSERT_EQ(StgCreateDocfile(compound.c_str(), kCreateMode, 0, &storage), S_OK);
  ASSERT_EQ(WriteClassStg(storage, kDocument), S_OK);
  storage->Release();
  files_.write("notes.txt", "plain");
  const struct {
    std::string file;
    const char* userType;
  } files[] = {{compound, "Gridform Stand-in Document"}, {files_.file("notes.txt"), "Package"}};
  for (const auto& f : files) {
    // The null is appended because the offer copies just size() bytes, which would leave the path
    // without an end.
    data->offers[format("FileName")] = f.file + std::string(1, '\0');
    block = GetObjectDescriptorFromData(data, &medium, &found);
    ASSERT_NE(block, 0) << f.file;
    EXPECT_EQ(found, format("FileName"));
    const std::vector<uint8_t> bytes = blockBytes(block);
    const char* text = reinterpret_cast<const char*>(bytes.data());
    EXPECT_STREQ(text + 52, f.userType);
    // The source follows the type and its null, at 52 + 27 = 79 for the compound file and 52 + 8 =
    // 60 for the text file.
    EXPECT_EQ(std::string(text + 52 + std::strlen(f.userType) + 1), f.file);
    ReleaseStgMedium(&medium);
  }

  // A descriptor the data offers is handed out as it is.
  data->offers[format("Object Descriptor")] = "descriptor";
  // The FileName offer from the loop is still present, so this also shows that a real descriptor
  // comes before the fallbacks. Its ten bytes are no valid descriptor, and they come back
  // unparsed.
  block = GetObjectDescriptorFromData(data, &medium, &found);
  ASSERT_NE(block, 0);
  EXPECT_EQ(found, format("Object Descriptor"));
  EXPECT_EQ(blockBytes(block), (std::vector<uint8_t>{'d', 'e', 's', 'c', 'r', 'i', 'p', 't', 'o', 'r'}));
  ReleaseStgMedium(&medium);
  data->Release();
}

TEST_F(OleTransfer, ATransferObjectCarriesACopyOfTheObject) {
  IOleObject* document = newDocument(SIZEL{2540, 1270});
  // Differs from the document's own extent, so the descriptor check below can tell which of the
  // two was used.
  const SIZEL size{300, 400};
  ZTOLEXFEROBJ* transfer = ztoleCreateTransferObject(document, nullptr, 7, 8, &size);
  // From here on the test works without its own reference to the original document.
  document->Release();
  ASSERT_NE(transfer, nullptr);
  ASSERT_NE(transfer->object, nullptr);
  IDataObject* data = nullptr;
  // The new object arrives without a counted reference. This query takes the first one, which is
  // why the last Release of the test expects 0.
  ASSERT_EQ(transfer->QueryInterface(IID_IDataObject, reinterpret_cast<void**>(&data)), S_OK);
  EXPECT_EQ(transfer->RUNOBJECT(), 1);

  const CLIPFORMAT embedded = format("Embedded Object");
  const CLIPFORMAT descriptor = format("Object Descriptor");
  // The requested medium has to match exactly: storage alone is accepted, storage combined with
  // global memory is not. The metafile is also offered for printing, the descriptor for content
  // alone.
  const struct {
    CLIPFORMAT format;
    DWORD aspect;
    DWORD medium;
    HRESULT answer;
  } queries[] = {{embedded, DVASPECT_CONTENT, TYMED_ISTORAGE, S_OK},
                 {embedded, DVASPECT_CONTENT, TYMED_ISTORAGE | TYMED_HGLOBAL, DV_E_FORMATETC},
                 {descriptor, DVASPECT_CONTENT, TYMED_HGLOBAL, S_OK},
                 {descriptor, DVASPECT_ICON, TYMED_HGLOBAL, DV_E_FORMATETC},
                 {CF_METAFILEPICT, DVASPECT_CONTENT, TYMED_MFPICT, S_OK},
                 {CF_METAFILEPICT, DVASPECT_DOCPRINT, TYMED_MFPICT, S_OK},
                 {CF_METAFILEPICT, DVASPECT_ICON, TYMED_MFPICT, DV_E_FORMATETC},
                 {CF_TEXT, DVASPECT_CONTENT, TYMED_HGLOBAL, DV_E_FORMATETC}};
  for (const auto& q : queries) {
    FORMATETC asked{q.format, nullptr, q.aspect, -1, q.medium};
    EXPECT_EQ(data->QueryGetData(&asked), q.answer) << q.format << "/" << q.aspect << "/" << q.medium;
  }

  // The embedded copy loads as a document of its own.
  FORMATETC asked{embedded, nullptr, DVASPECT_CONTENT, -1, TYMED_ISTORAGE};
  STGMEDIUM medium{};
  ASSERT_EQ(data->GetData(&asked, &medium), S_OK);
  ASSERT_EQ(medium.tymed, TYMED_ISTORAGE);
  CLSID classId{};
  EXPECT_EQ(ReadClassStg(medium.pstg, &classId), S_OK);
  EXPECT_TRUE(IsEqualGUID(classId, kDocument));
  IOleObject* loaded = nullptr;
  // Loading proves more than the class id does: the stored contents must be complete enough to
  // make an object. It is released before the storage it was loaded from.
  ASSERT_EQ(OleLoad(medium.pstg, IID_IOleObject, nullptr, reinterpret_cast<void**>(&loaded)), S_OK);
  loaded->Release();
  ReleaseStgMedium(&medium);
  STGMEDIUM wrongMedium{};
  wrongMedium.tymed = TYMED_HGLOBAL;
  EXPECT_EQ(data->GetDataHere(&asked, &wrongMedium), DV_E_FORMATETC);

  // Saved into the caller's own storage.
  IStorage* own = nullptr;
  ASSERT_EQ(StgCreateDocfile(nullptr, kCreateMode | STGM_DELETEONRELEASE, 0, &own), S_OK);
  STGMEDIUM here{};
  here.tymed = TYMED_ISTORAGE;
  here.pstg = own;
  ASSERT_EQ(data->GetDataHere(&asked, &here), S_OK);
  // GetDataHere fills the storage it is given and does not swap it for another. The caller goes on
  // owning it, so it is released directly and not through the medium.
  EXPECT_EQ(here.pstg, own);
  EXPECT_EQ(ReadClassStg(own, &classId), S_OK);
  EXPECT_TRUE(IsEqualGUID(classId, kDocument));
  own->Release();

  // An empty medium takes a storage only when the format allows one.
  IPersistStorage* persist = nullptr;
  ASSERT_EQ(transfer->object->QueryInterface(IID_IPersistStorage, reinterpret_cast<void**>(&persist)), S_OK);
  FORMATETC global{embedded, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  STGMEDIUM empty{};
  // The helper is called directly with a format that allows global memory only. The refusal must
  // leave the medium empty, so there is nothing to free afterwards.
  EXPECT_EQ(ZTOLE_GETOLEOBJECTDATA(persist, &global, &empty, 0), DV_E_FORMATETC);
  EXPECT_EQ(empty.tymed, TYMED_NULL);
  persist->Release();

  // Its descriptor carries the size, the drag point and the source text.
  asked = FORMATETC{descriptor, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  ASSERT_EQ(data->GetData(&asked, &medium), S_OK);
  const std::vector<uint8_t> bytes = blockBytes(medium.hGlobal);
  // Offsets 24 to 39 hold width, height, x and y. 300 is 256 + 44 and appears as 44, 1; 400 is 256
  // + 144 and appears as 144, 1.
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 24, bytes.begin() + 40),
            (std::vector<uint8_t>{44, 1, 0, 0, 144, 1, 0, 0, 7, 0, 0, 0, 8, 0, 0, 0}));
  EXPECT_STREQ(reinterpret_cast<const char*>(bytes.data()) + 79, "Zanthor");
  ReleaseStgMedium(&medium);

  // Its picture is a HIMETRIC metafile picture of the copy's extent.
  SIZEL copyExtent{};
  ASSERT_EQ(transfer->object->GetExtent(DVASPECT_CONTENT, &copyExtent), S_OK);
  asked = FORMATETC{CF_METAFILEPICT, nullptr, DVASPECT_CONTENT, -1, TYMED_MFPICT};
  ASSERT_EQ(data->GetData(&asked, &medium), S_OK);
  EXPECT_EQ(medium.tymed, TYMED_MFPICT);
  // The structure is copied while the block is locked, so the checks below do not depend on the
  // pointer.
  const METAFILEPICT picture = *static_cast<const METAFILEPICT*>(GlobalLock(medium.hGlobal));
  GlobalUnlock(medium.hGlobal);
  EXPECT_EQ(picture.mm, MM_ANISOTROPIC);
  // The picture follows the copy's own extent, not the 300 by 400 given at creation, which goes
  // into the descriptor.
  EXPECT_EQ(picture.xExt, copyExtent.cx);
  EXPECT_EQ(picture.yExt, copyExtent.cy);
  EXPECT_GT(copyExtent.cx, 0);
  EXPECT_NE(picture.hMF, 0);
  ReleaseStgMedium(&medium);

  IEnumFORMATETC* formats = nullptr;
  EXPECT_EQ(data->EnumFormatEtc(DATADIR_SET, &formats), E_NOTIMPL);
  EXPECT_EQ(formats, nullptr);
  ASSERT_EQ(data->EnumFormatEtc(DATADIR_GET, &formats), S_OK);
  FORMATETC records[5] = {};
  ULONG fetched = 0;
  // Five records are asked for and four exist, which this enumerator still answers with S_OK. The
  // fetched count tells where the list ended.
  EXPECT_EQ(formats->Next(5, records, &fetched), S_OK);
  EXPECT_EQ(fetched, 4u);
  EXPECT_EQ(records[3].dwAspect, DVASPECT_DOCPRINT);
  formats->Release();
  EXPECT_EQ(data->DAdvise(&asked, 0, nullptr, nullptr), OLE_E_ADVISENOTSUPPORTED);
  EXPECT_EQ(data->SetData(&asked, &medium, FALSE), E_NOTIMPL);
  EXPECT_EQ(data->Release(), 0u);
}

TEST_F(OleTransfer, ATransferObjectWithoutACopyAnswersFailure) {
  // A stored document whose contents are missing cannot be loaded.
  IStorage* damaged = nullptr;
  // Carries a class but no contents, so loading gets as far as the class and then fails. The
  // transfer object is made all the same, with a null copy inside.
  ASSERT_EQ(StgCreateDocfile(nullptr, kCreateMode | STGM_DELETEONRELEASE, 0, &damaged), S_OK);
  ASSERT_EQ(WriteClassStg(damaged, kDocument), S_OK);
  ZTOLEXFEROBJ* transfer = ztoleCreateTransferObject(nullptr, damaged, 0, 0, nullptr);
  damaged->Release();
  ASSERT_NE(transfer, nullptr);
  EXPECT_EQ(transfer->object, nullptr);
  // No interface is queried here, so the first reference is taken by hand; the Release at the end
  // gives it back.
  transfer->AddRef();
  // These are formats the object supports, so E_FAIL reports the missing copy and not a refused
  // format.
  for (FORMATETC asked : {FORMATETC{format("Embedded Object"), nullptr, DVASPECT_CONTENT, -1, TYMED_ISTORAGE},
                          FORMATETC{format("Object Descriptor"), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL},
                          FORMATETC{CF_METAFILEPICT, nullptr, DVASPECT_CONTENT, -1, TYMED_MFPICT}}) {
    STGMEDIUM medium{};
    EXPECT_EQ(transfer->GetData(&asked, &medium), E_FAIL) << asked.cfFormat;
    EXPECT_EQ(medium.tymed, TYMED_NULL);
    // GetDataHere fills storages only. The storage format gets as far as the missing copy, while
    // the other two are turned down for their medium.
    EXPECT_EQ(transfer->GetDataHere(&asked, &medium), asked.tymed == TYMED_ISTORAGE ? E_FAIL : DV_E_FORMATETC);
  }
  EXPECT_EQ(transfer->RUNOBJECT(), 1);
  transfer->Release();
}

TEST(OleUnits, PixelsAndHimetricConvertByTheScreensResolution) {
  const HDC screen = GetDC(0);
  // The tables below hold for 96 pixels to the inch, which is 2540 HIMETRIC units. On another
  // resolution the test stops here instead of failing row by row.
  ASSERT_EQ(GetDeviceCaps(screen, LOGPIXELSX), 96);
  const struct {
    int16_t pixels;
    int himetric;
  } toHimetric[] = {{96, 2540}, {1, 26}, {3, 79}, {-3, -79}, {0, 0}, {-96, -2540}};
  for (const auto& t : toHimetric) {
    // One axis gets a null context and the other the screen. The second loop swaps them, so both
    // axes are tried both ways.
    EXPECT_EQ(ZTOLE_XFORMWIDTHINPIXELSTOHIMETRIC(0, t.pixels), t.himetric) << t.pixels;
    EXPECT_EQ(ZTOLE_XFORMHEIGHTINPIXELSTOHIMETRIC(screen, t.pixels), t.himetric) << t.pixels;
  }
  // Results go to the nearest pixel, alike on both sides of zero: 13 * 96 / 2540 is 0.49 and gives
  // 0, 14 gives 0.53 and becomes 1, and 40 gives 1.51 and becomes 2.
  const struct {
    int16_t himetric;
    int pixels;
  } toPixels[] = {{2540, 96}, {13, 0}, {14, 1}, {-14, -1}, {-13, 0}, {1270, 48}, {40, 2}};
  for (const auto& t : toPixels) {
    EXPECT_EQ(ZTOLE_XFORMWIDTHINHIMETRICTOPIXELS(screen, t.himetric), t.pixels) << t.himetric;
    EXPECT_EQ(ZTOLE_XFORMHEIGHTINHIMETRICTOPIXELS(0, t.himetric), t.pixels) << t.himetric;
  }
  ReleaseDC(0, screen);

  RECT rect{0, 0, 254, -254};  // one inch, in tenths of a millimetre
  // Without a context the rectangle is read in metric units with y growing upwards, so a bottom of
  // -254 lands 96 pixels down.
  EXPECT_EQ(ztoleRectToDevice(&rect, 0), 0);
  EXPECT_EQ(rect.right, 96);
  EXPECT_EQ(rect.bottom, 96);
  const HDC memory = CreateCompatibleDC(0);
  // The context keeps its default pixel mapping, so just the origin is added: 1 + 10 = 11 on the
  // left, 6 + 20 = 26 at the bottom.
  SetViewportOrg(memory, 10, 20);
  rect = RECT{1, 2, 5, 6};
  EXPECT_EQ(ztoleRectToDevice(&rect, memory), 0);  // the context's own mapping
  EXPECT_EQ(rect.left, 11);
  EXPECT_EQ(rect.bottom, 26);
  DeleteDC(memory);
}

// A white memory bitmap to draw on.
class Canvas {
 public:
  explicit Canvas(int size) : size_(size) {
    dc_ = CreateCompatibleDC(0);
    const HDC screen = GetDC(0);
    // Made to match the screen because a fresh memory context holds a monochrome bitmap, and one
    // matching it would be monochrome as well.
    bitmap_ = CreateCompatibleBitmap(screen, size, size);
    ReleaseDC(0, screen);
    old_ = SelectObject(dc_, bitmap_);
    PatBlt(dc_, 0, 0, size, size, WHITENESS);
  }
  ~Canvas() {
    // A bitmap cannot be deleted while it is selected, so the old one goes back in first.
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  HDC dc() const { return dc_; }
  // A point outside the bitmap yields an invalid colour and therefore counts as not black.
  bool black(int x, int y) const { return GetPixel(dc_, x, y) == RGB(0, 0, 0); }
  // The canvas as rows of '#' (black) and '.' (anything else).
  std::string picture() const {
    std::string rows;
    for (int y = 0; y < size_; ++y) {
      for (int x = 0; x < size_; ++x) rows += black(x, y) ? '#' : '.';
      rows += '\n';
    }
    return rows;
  }

 private:
  int size_;
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
};

TEST(OleHandles, TheHatchedBorderDarkensItsDiagonals) {
  {
    Canvas canvas(12);
    const RECT whole{2, 2, 10, 10};
    // The filled area is 2 to 9 on both axes, since right and bottom are exclusive. Dark pixels
    // are those where (x + y) % 4 is 3, such as (5, 2) and (2, 5).
    DrawHatchedBorder(&whole, canvas.dc(), OLE_HATCH_FILL, 0);
    EXPECT_EQ(canvas.picture(),
              "............\n"
              "............\n"
              ".....#...#..\n"
              "....#...#...\n"
              "...#...#....\n"
              "..#...#.....\n"
              ".....#...#..\n"
              "....#...#...\n"
              "...#...#....\n"
              "..#...#.....\n"
              "............\n"
              "............\n");
    EXPECT_EQ(GetTextColor(canvas.dc()), RGB(0, 0, 0));  // the colours are put back
    EXPECT_EQ(GetBkColor(canvas.dc()), RGB(255, 255, 255));
  }
  Canvas canvas(16);
  const RECT frame{4, 4, 12, 12};
  DrawHatchedBorder(&frame, canvas.dc(), OLE_HATCH_OUTSIDE, 3);  // bands of 3 around the grown rectangle
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      // A width of 3 grows the rectangle by 2 on each side, from 4..12 to 2..14. The bands cover 2
      // to 4 and 11 to 13, so they overlap the original rectangle by one pixel.
      const bool inBand = x >= 2 && x < 14 && y >= 2 && y < 14 && (x < 5 || x >= 11 || y < 5 || y >= 11);
      // Each pixel of the canvas is compared, so drawing outside the bands or in the hole fails
      // too. (2, 5) sums to 7 and is dark; (2, 2) sums to 4 and stays white.
      EXPECT_EQ(canvas.black(x, y), inBand && (x + y) % 4 == 3) << x << "," << y;
    }
  }
}

TEST(OleHandles, HandlesCanSitOutsideTheRectangleAndBeInverted) {
  Canvas canvas(16);
  const RECT rect{5, 5, 11, 11};
  // Grown by size - 1, the handles reach one pixel into the rectangle.
  DrawHandles(&rect, canvas.dc(), OLE_HANDLES_OUTSIDE | OLE_HANDLES_INVERT | OLE_HANDLES_NOBORDER, 3, true);
  EXPECT_EQ(canvas.picture(),
            "................\n"
            "................\n"
            "................\n"
            "...######.###...\n"
            "...######.###...\n"
            "...######.###...\n"
            "...###....###...\n"
            "...###....###...\n"
            "...###....###...\n"
            "................\n"
            "...######.###...\n"
            "...######.###...\n"
            "...######.###...\n"
            "................\n"
            "................\n"
            "................\n");
}

TEST(OleHandles, HandlesSitAtCornersAndMiddlesWithAnOptionalFrame) {
  const RECT rect{2, 2, 14, 14};
  {
    Canvas canvas(16);
    // Middle handles start at 2 + (12 - 3) / 2 = 6, which leaves gaps of one and two pixels beside
    // them. The frame is one pixel wide and runs along the inside of the rectangle, at 2 and 13.
    DrawHandles(&rect, canvas.dc(), 0, 3, true);
    EXPECT_EQ(canvas.picture(),
              "................\n"
              "................\n"
              "..############..\n"
              "..###.###..###..\n"
              "..###.###..###..\n"
              "..#..........#..\n"
              "..###......###..\n"
              "..###......###..\n"
              "..###......###..\n"
              "..#..........#..\n"
              "..#..........#..\n"
              "..###.###..###..\n"
              "..###.###..###..\n"
              "..############..\n"
              "................\n"
              "................\n");
  }
  Canvas canvas(16);
  DrawHandles(&rect, canvas.dc(), OLE_HANDLES_NOBORDER, 3, true);
  EXPECT_FALSE(canvas.black(5, 2));  // between two handles: no frame
  EXPECT_TRUE(canvas.black(2, 2));
  EXPECT_TRUE(canvas.black(12, 12));
  // The handle at this corner is already black, so inverting the same 3 by 3 pixels turns them
  // white.
  DrawHandle(canvas.dc(), 2, 2, 3, true, true);  // inverting takes the handle away again
  EXPECT_FALSE(canvas.black(2, 2));
}

}  // namespace
