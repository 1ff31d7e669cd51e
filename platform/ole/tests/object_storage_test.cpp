// The storage side of the object runtime: storages in memory byte arrays,
// storage media, the "\1CompObj" stream, the presentation cache and the
// default handler that draws an object's stored picture when its class
// cannot run, with the saved object read back by olefile.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/gdi/tests/canvas.h"
#include "platform/kernel/file_io.h"
#include "platform/kernel/module_table.h"
#include "platform/ole/data_cache.h"
#include "platform/ole/memory_lock_bytes.h"
#include "platform/ole/object_creation.h"
#include "platform/ole/object_storage.h"
#include "platform/ole/storage_medium.h"
#include "platform/ole/tests/runtime_fixture.h"
#include "platform/ole/tests/command_output.h"
#include "platform/ole/tests/storage_test_streams.h"
#include "platform/user/clipboard.h"

namespace {

// {5A1C7E2E-0000-4ABC-8DEF-0123456789AB}, a class no server here implements.
constexpr CLSID kLostClass = {0x5A1C7E2E, 0x0000, 0x4ABC, {0x8D, 0xEF, 0x01, 0x23, 0x45, 0x67, 0x89, 0xAB}};
// Just the test of a refused class sets this key. Elsewhere in these tests the class stays
// unregistered, which is what makes its server unavailable.
constexpr char kLostClassKey[] = "CLSID\\{5A1C7E2E-0000-4ABC-8DEF-0123456789AB}";

constexpr DWORD kStorageMode = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;


// A METAFILEPICT block whose picture fills its 100 x 50 window with `colour`
// (no pen), 2000 x 1000 HIMETRIC.
HGLOBAL filledPicture(COLORREF colour) {
  HDC recorder = CreateMetaFile(nullptr);
  // The window gives the picture its own units, 100 by 50. Whoever plays it chooses the viewport
  // and thereby the size, so one picture serves canvases of different sizes.
  SetWindowOrg(recorder, 0, 0);
  SetWindowExt(recorder, 100, 50);
  HBRUSH brush = CreateSolidBrush(colour);
  HGDIOBJ oldBrush = SelectObject(recorder, brush);
  HGDIOBJ oldPen = SelectObject(recorder, GetStockObject(NULL_PEN));
  // Rectangle leaves out its right and bottom edges, and without a pen it fills one unit less
  // again. Ending at 101 and 51 therefore covers 0 to 99 across and 0 to 49 down, the whole
  // window.
  Rectangle(recorder, 0, 0, 101, 51);
  // The recorder's own pen and brush go back in first, because a brush should not be deleted while
  // it is selected.
  SelectObject(recorder, oldPen);
  SelectObject(recorder, oldBrush);
  DeleteObject(brush);
  // The caller owns this block and the metafile inside it. Both must go together, by
  // ReleaseStgMedium with TYMED_MFPICT or by handing the medium to a cache; GlobalFree alone would
  // leave the metafile behind.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof(METAFILEPICT));
  *static_cast<METAFILEPICT*>(GlobalLock(block)) = METAFILEPICT{MM_ANISOTROPIC, 2000, 1000, CloseMetaFile(recorder)};
  GlobalUnlock(block);
  return block;
}

// Stores the object an unavailable server once saved: its class, its native
// "Contents" and a content picture of `colour` in the presentation cache.
void storeLostObject(IStorage* storage, COLORREF colour) {
  // The ASSERT macros leave a function with a plain return, so this helper has to return void and
  // hands nothing back.
  ASSERT_EQ(WriteClassStg(storage, kLostClass), S_OK);
  // The runtime cannot interpret these bytes without the server. They are here so that a later
  // save can be checked to carry them along unchanged.
  writeStream(storage, "Contents", "native bytes");
  IPersistStorage* cache = nullptr;
  ASSERT_EQ(CreateDataCache(nullptr, kLostClass, IID_IPersistStorage, reinterpret_cast<void**>(&cache)), S_OK);
  IOleCache* entries = nullptr;
  ASSERT_EQ(cache->QueryInterface(IID_IOleCache, reinterpret_cast<void**>(&entries)), S_OK);
  FORMATETC format{CF_METAFILEPICT, nullptr, DVASPECT_CONTENT, -1, TYMED_MFPICT};
  DWORD connection = 0;
  ASSERT_EQ(entries->Cache(&format, ADVF_PRIMEFIRST, &connection), S_OK);
  // Asking for the same format again makes no second entry; it succeeds with a code that says the
  // entry was there already.
  EXPECT_EQ(entries->Cache(&format, 0, &connection), CACHE_S_SAMECACHE);
  STGMEDIUM medium{};
  medium.tymed = TYMED_MFPICT;
  medium.hGlobal = filledPicture(colour);
  // TRUE hands the picture over to the cache, so nothing is left here to free.
  ASSERT_EQ(entries->SetData(&format, &medium, TRUE), S_OK);
  EXPECT_EQ(medium.hGlobal, 0);  // the cache released the caller's medium
  // InitNew ties the cache to the storage and keeps the picture set before it; Save then writes
  // that picture into the same storage.
  ASSERT_EQ(cache->InitNew(storage), S_OK);
  ASSERT_EQ(cache->Save(storage, TRUE), S_OK);
  entries->Release();
  cache->Release();
}

using StorageSide = ObjectRuntimeTest;

TEST_F(StorageSide, StoragesLiveInGlobalMemoryAndOpenFromIt) {
  ILockBytes* bytes = nullptr;
  // FALSE means that releasing the byte array leaves its memory block alive, so the block can be
  // opened again below through a second byte array.
  ASSERT_EQ(CreateILockBytesOnHGlobal(0, FALSE, &bytes), S_OK);
  IStorage* root = nullptr;
  ASSERT_EQ(StgCreateDocfileOnILockBytes(bytes, kStorageMode, 0, &root), S_OK);
  // 5000 bytes is more than the 4096 below which a compound file keeps a stream in its mini
  // stream, so this one lies in ordinary sectors.
  writeStream(root, "Contents", std::string(5000, 'x'));
  // Committing before the release makes sure the memory holds the complete compound file.
  ASSERT_EQ(root->Commit(0), S_OK);
  root->Release();
  // The mode lacks STGM_CREATE, so the storage already in the bytes is not replaced and the call
  // fails.
  EXPECT_EQ(StgCreateDocfileOnILockBytes(bytes, STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &root),
            STG_E_FILEALREADYEXISTS);
  HGLOBAL memory = 0;
  // The handle has to be fetched while the byte array still exists; after the release it is the
  // one way left to reach the memory.
  ASSERT_EQ(GetHGlobalFromILockBytes(bytes, &memory), S_OK);
  bytes->Release();

  ILockBytes* again = nullptr;
  // TRUE this time: the block now belongs to the byte array, and the test does not free it itself.
  ASSERT_EQ(CreateILockBytesOnHGlobal(memory, TRUE, &again), S_OK);
  EXPECT_EQ(StgIsStorageILockBytes(again), S_OK);
  ASSERT_EQ(StgOpenStorageOnILockBytes(again, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0, &root), S_OK);
  EXPECT_EQ(readStream(root, "Contents"), std::string(5000, 'x'));
  root->Release();
  again->Release();  // frees the memory with it

  // A copy of a storage keeps the class of what it holds.
  IStorage* source = nullptr;
  IStorage* copy = nullptr;
  // Without a name the storage goes into a temporary file, which STGM_DELETEONRELEASE removes with
  // the last reference.
  ASSERT_EQ(StgCreateDocfile(nullptr, kStorageMode | STGM_DELETEONRELEASE, 0, &source), S_OK);
  ASSERT_EQ(StgCreateDocfile(nullptr, kStorageMode | STGM_DELETEONRELEASE, 0, &copy), S_OK);
  ASSERT_EQ(WriteClassStg(source, kLostClass), S_OK);
  ASSERT_EQ(source->CopyTo(0, nullptr, nullptr, copy), S_OK);
  CLSID copied{};
  EXPECT_EQ(ReadClassStg(copy, &copied), S_OK);
  EXPECT_TRUE(IsEqualGUID(copied, kLostClass));
  copy->Release();
  source->Release();

  ASSERT_EQ(CreateILockBytesOnHGlobal(0, TRUE, &bytes), S_OK);
  ULARGE_INTEGER at{};
  ULONG written = 0;
  ASSERT_EQ(bytes->WriteAt(at, "plain text", 10, &written), S_OK);
  EXPECT_EQ(StgIsStorageILockBytes(bytes), S_FALSE);
  // The bytes exist but are no storage, and opening them reports the same code as a refused
  // creation. The pointer is cleared although it held a released storage before.
  EXPECT_EQ(StgOpenStorageOnILockBytes(bytes, nullptr, STGM_READ, nullptr, 0, &root), STG_E_FILEALREADYEXISTS);
  EXPECT_EQ(root, nullptr);
  EXPECT_EQ(GetHGlobalFromILockBytes(nullptr, &memory), E_INVALIDARG);
  bytes->Release();
}

TEST_F(StorageSide, MediaAreFreedByKindAndDataDuplicated) {
  // Six bytes: the five letters and the terminator. GlobalSize at the end of the test checks for
  // the same six.
  HGLOBAL text = GlobalAlloc(GMEM_MOVEABLE, 6);
  std::memcpy(GlobalLock(text), "hello", 6);
  GlobalUnlock(text);
  HGLOBAL copy = OleDuplicateData(text, CF_TEXT, 0);
  ASSERT_NE(copy, 0);
  EXPECT_NE(copy, text);
  EXPECT_STREQ(static_cast<const char*>(GlobalLock(copy)), "hello");
  GlobalUnlock(copy);
  // Freeing the copy leaves `text` intact; it is used again as the memory of an owned medium
  // below.
  GlobalFree(copy);
  EXPECT_EQ(OleDuplicateData(0, CF_TEXT, 0), 0);

  HGLOBAL picture = filledPicture(RGB(0, 0, 255));
  // For a metafile picture the metafile must be copied as well as the block that names it. Drawing
  // the copy after the original has been released would fail if both shared one metafile.
  HGLOBAL pictureCopy = OleDuplicateData(picture, CF_METAFILEPICT, 0);
  ASSERT_NE(pictureCopy, 0);
  STGMEDIUM medium{};
  medium.tymed = TYMED_MFPICT;
  medium.hGlobal = picture;
  ReleaseStgMedium(&medium);  // the original and its metafile go
  Canvas canvas(20, 10);
  EXPECT_TRUE(oleDrawPicture(canvas.dc(), CF_METAFILEPICT, pictureCopy, RECTL{0, 0, 20, 10}));
  EXPECT_EQ(canvas.at(10, 5), RGB(0, 0, 255));
  medium.tymed = TYMED_MFPICT;
  medium.hGlobal = pictureCopy;
  ReleaseStgMedium(&medium);

  files_.write("medium.tmp", "x");
  medium.tymed = TYMED_FILE;
  // The name of a file medium lives in task-allocator memory. Releasing the medium frees the name
  // and deletes the file, and the fixture's block count would show a name left over.
  medium.lpszFileName = taskAllocatorCopyText(files_.file("medium.tmp").c_str());
  ReleaseStgMedium(&medium);
  EXPECT_FALSE(files_.exists("medium.tmp"));

  ILockBytes* owner = nullptr;  // stands for the object that owns a medium
  ASSERT_EQ(CreateILockBytesOnHGlobal(0, TRUE, &owner), S_OK);
  medium.tymed = TYMED_HGLOBAL;
  medium.hGlobal = text;
  // A medium with an owner is released by releasing that owner. This uses up the reference from
  // CreateILockBytesOnHGlobal, so the test does not release `owner` itself, but it still has to
  // free the memory.
  medium.pUnkForRelease = owner;
  ReleaseStgMedium(&medium);  // releases the owner, not the memory
  EXPECT_EQ(medium.pUnkForRelease, nullptr);
  EXPECT_EQ(GlobalSize(text), 6u);
  GlobalFree(text);
}

TEST_F(StorageSide, CompObjKeepsTheUserTypeAndFormat) {
  IStorage* root = nullptr;
  ASSERT_EQ(StgCreateDocfile(nullptr, kStorageMode | STGM_DELETEONRELEASE, 0, &root), S_OK);
  ASSERT_EQ(WriteClassStg(root, kLostClass), S_OK);
  const CLIPFORMAT rich = static_cast<CLIPFORMAT>(RegisterClipboardFormat("Rich Text Format"));
  // The three formats cover the forms the stream can hold: no format, a predefined one known by
  // its number and a registered one known by its name.
  for (CLIPFORMAT format : {CLIPFORMAT(0), CLIPFORMAT(CF_TEXT), rich}) {
    ASSERT_EQ(WriteFmtUserTypeStg(root, format, "Lost Document"), S_OK);
    // 99 is none of the three formats, so a reader that left the output untouched would be
    // noticed, also for format 0.
    CLIPFORMAT back = 99;
    char* type = nullptr;
    ASSERT_EQ(ReadFmtUserTypeStg(root, &back, &type), S_OK);
    EXPECT_EQ(back, format);
    EXPECT_EQ(takeText(type), "Lost Document");
  }
  // The length is given because the text contains a zero byte, at which a plain C string would
  // end. Four bytes break off inside the header, so the stream counts as corrupt; with no stream
  // at all the error is another.
  writeStream(root, "\1CompObj", std::string("\1\0\xFE\xFF", 4));
  CLIPFORMAT back = 0;
  EXPECT_EQ(ReadFmtUserTypeStg(root, &back, nullptr), STG_E_DOCFILECORRUPT);
  root->DestroyElement("\1CompObj");
  EXPECT_EQ(ReadFmtUserTypeStg(root, &back, nullptr), STG_E_FILENOTFOUND);
  root->Release();
}

TEST_F(StorageSide, AnObjectWhoseClassCannotRunShowsItsStoredPicture) {
  IStorage* stored = nullptr;
  ASSERT_EQ(StgCreateDocfile(nullptr, kStorageMode | STGM_DELETEONRELEASE, 0, &stored), S_OK);
  storeLostObject(stored, RGB(255, 0, 0));

  IOleObject* object = nullptr;
  // Loading succeeds although the class is not registered: the default handler stands in and works
  // from what the storage holds.
  ASSERT_EQ(OleLoad(stored, IID_IOleObject, nullptr, reinterpret_cast<void**>(&object)), S_OK);
  Canvas canvas(60, 40);
  // The bounds are 40 by 20, the same two to one as the picture, and leave a margin of 10 on every
  // side so that drawing outside them would show up in the ink bounds.
  const RECT bounds{10, 10, 50, 30};
  EXPECT_EQ(OleDraw(object, DVASPECT_CONTENT, canvas.dc(), &bounds), S_OK);
  const RECT ink = canvas.inkBounds();
  EXPECT_EQ(ink.left, 10);
  EXPECT_EQ(ink.top, 10);
  EXPECT_GE(ink.right, 49);  // the picture's last column may round either way
  EXPECT_LE(ink.right, 50);
  EXPECT_GE(ink.bottom, 29);
  EXPECT_LE(ink.bottom, 30);
  EXPECT_EQ(canvas.at(30, 20), RGB(255, 0, 0));
  // The cache holds a picture for the content aspect and none for the icon, so there is nothing to
  // draw.
  EXPECT_EQ(OleDraw(object, DVASPECT_ICON, canvas.dc(), &bounds), OLE_E_BLANK);

  SIZEL extent{};
  EXPECT_EQ(object->GetExtent(DVASPECT_CONTENT, &extent), S_OK);
  // The extent is that of the stored picture, 2000 by 1000 HIMETRIC or 20 by 10 millimetres, as no
  // server can be asked.
  EXPECT_EQ(extent.cx, 2000);
  EXPECT_EQ(extent.cy, 1000);
  CLSID classId{};
  EXPECT_EQ(object->GetUserClassID(&classId), S_OK);
  EXPECT_TRUE(IsEqualGUID(classId, kLostClass));
  // Drawing works from the cache, but verbs and running need the server; they report why it cannot
  // be had, and the object stays not running.
  EXPECT_EQ(object->DoVerb(OLEIVERB_PRIMARY, nullptr, nullptr, -1, 0, nullptr), REGDB_E_CLASSNOTREG);
  EXPECT_EQ(OleRun(object), REGDB_E_CLASSNOTREG);
  EXPECT_FALSE(OleIsRunning(object));

  FORMATETC asked{CF_METAFILEPICT, nullptr, DVASPECT_CONTENT, -1, TYMED_MFPICT};
  STGMEDIUM medium{};
  // The `ptd` field briefly serves as the place that receives the interface pointer. It must be
  // null again before `asked` goes to GetData, where it would be read as a target device.
  ASSERT_EQ(static_cast<IUnknown*>(object)->QueryInterface(IID_IDataObject, reinterpret_cast<void**>(&asked.ptd)),
            S_OK);
  auto* data = reinterpret_cast<IDataObject*>(asked.ptd);
  asked.ptd = nullptr;
  EXPECT_EQ(data->GetData(&asked, &medium), S_OK);
  EXPECT_EQ(medium.tymed, TYMED_MFPICT);
  ReleaseStgMedium(&medium);
  asked.cfFormat = CF_TEXT;
  // The cache has no text and there is no server that could render it.
  EXPECT_EQ(data->GetData(&asked, &medium), DV_E_FORMATETC);
  data->Release();

  // Saved into a file of its own, the object keeps its native data.
  const std::string path = files_.file("object.gfo");
  IStorage* file = nullptr;
  ASSERT_EQ(StgCreateDocfile(path.c_str(), kStorageMode, 0, &file), S_OK);
  IPersistStorage* persist = nullptr;
  ASSERT_EQ(object->QueryInterface(IID_IPersistStorage, reinterpret_cast<void**>(&persist)), S_OK);
  // FALSE says that this is not the storage the object was loaded from, so everything has to be
  // written, the native stream included. SaveCompleted then ends the save without giving the
  // object a new storage.
  EXPECT_EQ(OleSave(persist, file, FALSE), S_OK);
  EXPECT_EQ(persist->SaveCompleted(nullptr), S_OK);
  persist->Release();
  object->Release();
  file->Release();
  stored->Release();

  // The script prints the class, the stream names in order, the native data, the first 40 bytes of
  // the presentation as ten little-endian fields of 4 bytes, and whether the first field of
  // "\1Ole" has the expected value.
  const std::string script =
      "import sys, struct, olefile\n"
      "f = olefile.OleFileIO(sys.argv[1])\n"
      "print(f.root.clsid)\n"
      "for entry in sorted(f.listdir()):\n"
      "    print(repr('/'.join(entry)))\n"
      "print(f.openstream('Contents').read().decode())\n"
      "pres = f.openstream('\\x02OlePres000').read()\n"
      "print(struct.unpack('<IIIIiIIiiI', pres[:40]))\n"
      "print(struct.unpack('<I', f.openstream('\\x01Ole').read()[:4])[0] == 0x02000001)\n";
  files_.write("list.py", script);
  const std::string output = commandOutput("/usr/bin/python3 " + files_.file("list.py") + " " + path + " 2>&1");
  // Just the part before the first parenthesis is compared as a whole, because the tuple after it
  // ends with the metafile's size, which the test does not fix. The search below stops short of
  // that number.
  EXPECT_EQ(output.substr(0, output.find("(")),
            "5A1C7E2E-0000-4ABC-8DEF-0123456789AB\n"
            "'\\x01Ole'\n"
            "'\\x02OlePres000'\n"
            "'Contents'\n"
            "native bytes\n");
  // A predefined format (marker, CF_METAFILEPICT), no target device, content
  // aspect, index -1, the advise flags, a reserved 0, the extent, and the
  // metafile's size.
  EXPECT_NE(output.find("(4294967295, 3, 4, 1, -1, 2, 0, 2000, 1000, "), std::string::npos) << output;
  EXPECT_NE(output.find("True"), std::string::npos) << output;
}

TEST_F(StorageSide, AClassRefusedForOutsideContentIsShownButNeverRun) {
  setServerDirectory(GF_TEST_LIBRARY_DIR);
  // This time the class is registered with a server library, so the policy on outside content, not
  // a lack of registration, is what keeps it from running.
  setKey(kLostClassKey, "Lost Document");
  setKey(std::string(kLostClassKey) + "\\InprocServer", "ktestlib.dll");
  IStorage* stored = nullptr;
  ASSERT_EQ(StgCreateDocfile(nullptr, kStorageMode | STGM_DELETEONRELEASE, 0, &stored), S_OK);
  storeLostObject(stored, RGB(0, 128, 0));
  IOleObject* object = nullptr;
  {
    // The scope covers the loading alone. DoVerb is called after it has ended and is still
    // refused, so the object remembers where it came from.
    OleOutsideContentScope outside;
    ASSERT_EQ(OleLoad(stored, IID_IOleObject, nullptr, reinterpret_cast<void**>(&object)), S_OK);
  }
  EXPECT_EQ(oleLoadedServers(), 0);  // the class's library was never loaded
  EXPECT_EQ(object->DoVerb(OLEIVERB_PRIMARY, nullptr, nullptr, -1, 0, nullptr), E_ACCESSDENIED);
  Canvas canvas(10, 10);
  const RECT bounds{0, 0, 10, 10};
  EXPECT_EQ(OleDraw(object, DVASPECT_CONTENT, canvas.dc(), &bounds), S_OK);
  EXPECT_EQ(canvas.at(5, 5), RGB(0, 128, 0));
  char* type = nullptr;
  // The name comes from the registry key set above; asking for it does not need the server.
  EXPECT_EQ(object->GetUserType(USERCLASSTYPE_FULL, &type), S_OK);
  EXPECT_EQ(takeText(type), "Lost Document");
  object->Release();
  stored->Release();
  setServerDirectory("");
}

TEST_F(StorageSide, BitmapsAreCachedAsDeviceIndependentPictures) {
  IOleCache* cache = nullptr;
  ASSERT_EQ(CreateDataCache(nullptr, kLostClass, IID_IOleCache, reinterpret_cast<void**>(&cache)), S_OK);
  FORMATETC format{CF_BITMAP, nullptr, DVASPECT_CONTENT, -1, TYMED_GDI};
  DWORD connection = 0;
  ASSERT_EQ(cache->Cache(&format, 0, &connection), S_OK);
  FORMATETC text{CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  DWORD refused = 1;
  // The cache takes formats it can draw. Text is refused, and the connection number is cleared
  // from 1 to 0.
  EXPECT_EQ(cache->Cache(&text, 0, &refused), DV_E_FORMATETC);
  EXPECT_EQ(refused, 0u);
  Canvas source(8, 4);
  HBRUSH brush = CreateSolidBrush(RGB(0, 0, 200));
  RECT all{0, 0, 8, 4};
  FillRect(source.dc(), &all, brush);
  DeleteObject(brush);
  STGMEDIUM medium{};
  medium.tymed = TYMED_GDI;
  medium.hBitmap = source.bitmap();
  // FALSE leaves the bitmap with its owner, the canvas, so the cache has to make a copy of its
  // own.
  ASSERT_EQ(cache->SetData(&format, &medium, FALSE), S_OK);

  IViewObject2* view = nullptr;
  ASSERT_EQ(cache->QueryInterface(IID_IViewObject2, reinterpret_cast<void**>(&view)), S_OK);
  SIZEL extent{};
  EXPECT_EQ(view->GetExtent(DVASPECT_CONTENT, -1, nullptr, &extent), S_OK);
  EXPECT_EQ(extent.cx, olePixelsToHimetric(8));
  Canvas target(16, 8);
  const RECT bounds{0, 0, 16, 8};
  EXPECT_EQ(OleDraw(view, DVASPECT_CONTENT, target.dc(), &bounds), S_OK);
  // The 8 by 4 bitmap is stretched to twice its size and must cover all 128 pixels, with no gap at
  // the edges.
  EXPECT_EQ(target.count(RGB(0, 0, 200)), 16 * 8);
  view->Release();

  IDataObject* data = nullptr;
  ASSERT_EQ(cache->QueryInterface(IID_IDataObject, reinterpret_cast<void**>(&data)), S_OK);
  STGMEDIUM given{};
  // A device-dependent bitmap is still given out on request, although the list below shows that
  // the entry is kept as CF_DIB.
  ASSERT_EQ(data->GetData(&format, &given), S_OK);
  EXPECT_EQ(given.tymed, TYMED_GDI);
  ReleaseStgMedium(&given);
  IEnumFORMATETC* formats = nullptr;
  ASSERT_EQ(data->EnumFormatEtc(DATADIR_GET, &formats), S_OK);
  FORMATETC listed[2]{};
  ULONG fetched = 0;
  // Two formats are asked for and one exists, so Next gives back S_FALSE with a count of 1.
  EXPECT_EQ(formats->Next(2, listed, &fetched), S_FALSE);
  ASSERT_EQ(fetched, 1u);
  EXPECT_EQ(listed[0].cfFormat, CF_DIB);
  formats->Release();
  data->Release();
  EXPECT_EQ(cache->Uncache(connection), S_OK);
  // The connection ended with the first call, so its number no longer names an entry.
  EXPECT_EQ(cache->Uncache(connection), OLE_E_NOCONNECTION);
  cache->Release();
}

TEST_F(StorageSide, TheIconOfAClassIsAPictureWithItsLabel) {
  // The class has no registry entry in this test, and an icon picture is still made for it.
  HGLOBAL icon = OleGetIconOfClass(kLostClass, "Report", FALSE);
  ASSERT_NE(icon, 0);
  const auto* picture = static_cast<const METAFILEPICT*>(GlobalLock(icon));
  EXPECT_EQ(picture->mm, MM_ANISOTROPIC);
  EXPECT_GT(picture->xExt, 0);
  GlobalUnlock(icon);
  Canvas canvas(64, 48);
  EXPECT_TRUE(oleDrawPicture(canvas.dc(), CF_METAFILEPICT, icon, RECTL{0, 0, 64, 48}));
  // The test asks just that something was drawn, since the exact pixels depend on how the icon and
  // its label are rendered.
  EXPECT_GT(canvas.inked(), 0);
  STGMEDIUM medium{};
  medium.tymed = TYMED_MFPICT;
  medium.hGlobal = icon;
  ReleaseStgMedium(&medium);
}

}  // namespace
