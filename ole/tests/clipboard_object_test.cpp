// The application object of a running session and the clipboard data
// object it holds: its formats and counts, the format enumerator's walk,
// the formats the object answers itself and those it passes to the source,
// and a copy of a stand-in document offered on the OLE clipboard and read
// back, with nothing left alive once the session ends.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ole/clipboard_data_object.h"
#include "ole/ole_application.h"
#include "ole/tests/ole_fixture.h"
#include "platform/kernel/global_memory.h"
#include "platform/kernel/module_table.h"
#include "platform/ole/compound_file.h"
#include "platform/ole/counted_unknown.h"
#include "platform/ole/object_creation.h"
#include "platform/ole/object_storage.h"
#include "platform/ole/ole_clipboard.h"
#include "platform/ole/storage_medium.h"
#include "platform/user/clipboard.h"
#include "platform/user/windows/window.h"

namespace {

// The class id must equal the one that gfolesrv.dll registers for its document: the round trip
// creates the object from it, and later expects the pasted object to name the same id.
const CLSID kDocument = {0x5A1C7E20, 0x6B3D, 0x4F8A, {0x9C, 0x21, 0x7D, 0x4E, 0x0B, 0x9F, 0x3A, 0x11}};
// StgCreateDocfile gets a null name with this mode, so it picks a temporary file itself, and
// STGM_DELETEONRELEASE removes that file with the last reference. A storage leaked by a test would
// therefore leave its file behind.
constexpr DWORD kTemporaryMode = STGM_DELETEONRELEASE | STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;

// Goes up and down with the RecordingSource objects alive. TearDown reads it after the session has
// ended, so a reference the clipboard object fails to give back shows up there as a nonzero count.
int gLiveSources = 0;

// A data object that records what it is asked and has nothing to give.
class RecordingSource final : public CountedUnknown<RecordingSource, IDataObject> {
 public:
  RecordingSource() : CountedUnknown(gLiveSources) {}
  // Both ids are answered with the same pointer, as COM identity asks. Null stands for an
  // interface the object lacks.
  void* findInterface(REFIID iid) {
    if (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IDataObject)) return static_cast<IDataObject*>(this);
    return nullptr;
  }
  // The three read requests go through note, which records them and refuses with DV_E_FORMATETC.
  // The methods below refuse with other codes and leave no record, so a test can tell from the
  // code and the list whether the source was reached.
  HRESULT GetData(FORMATETC* format, STGMEDIUM*) override { return note("GetData", format); }
  HRESULT GetDataHere(FORMATETC* format, STGMEDIUM*) override { return note("GetDataHere", format); }
  HRESULT QueryGetData(FORMATETC* format) override { return note("QueryGetData", format); }
  HRESULT GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
  HRESULT SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  HRESULT EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
  HRESULT DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

  // Holds the calls in the order they came. Tests clear it after an offer is made, because putting
  // the object on the clipboard may already ask the source something.
  std::vector<std::string> asked;

 private:
  // An entry reads "method format/medium" in decimal. CF_BITMAP is 2 and TYMED_GDI is 16, so a
  // query for a bitmap is kept as "QueryGetData 2/16", the text the tests compare with.
  HRESULT note(const char* method, const FORMATETC* format) {
    asked.push_back(std::string(method) + " " + std::to_string(format->cfFormat) + "/" + std::to_string(format->tymed));
    return DV_E_FORMATETC;
  }
};

// The block is moveable because the clipboard and HGLOBAL media need that kind. The caller owns it
// until an offer that succeeds takes it over.
HGLOBAL filledBlock(DWORD size, char fill) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
  std::memset(GlobalLock(block), fill, size);
  GlobalUnlock(block);
  return block;
}

// The length comes from the size of the block and not from a terminator, so a closing null in the
// data becomes part of the string. The block is unlocked again but stays with its owner.
std::string blockText(HGLOBAL block) {
  std::string text(static_cast<const char*>(GlobalLock(block)), GlobalSize(block));
  GlobalUnlock(block);
  return text;
}

// Runs each test inside its own session. Both pointers are borrowed from that session and are dead
// once TearDown has ended it.
class OleApplicationObject : public OleLayerTest {
 protected:
  // The clipboard object is a member inside the application, not a separate allocation, which is
  // why its address is taken and no test deletes it.
  void SetUp() override {
    OleLayerTest::SetUp();
    ASSERT_EQ(ztoleSessionStart(), 0);
    application_ = ztoleCurrentSession()->application;
    clipboard_ = &application_->clipboardData;
  }
  // The session has to end before the sources are counted, since the clipboard object may hold one
  // until then. The system clipboard outlives the session, so it is emptied afterwards to keep one
  // test's data out of the next.
  void TearDown() override {
    ASSERT_EQ(ztoleSessionEnd(), 0);
    EXPECT_EQ(gLiveSources, 0);
    if (OpenClipboard(0)) {
      EmptyClipboard();
      CloseClipboard();
    }
    OleLayerTest::TearDown();
  }

  // Index -1 asks for the whole content and the null device for no particular target. The medium
  // may be a mask of several TYMED bits, which one of the queries below makes use of.
  FORMATETC format(CLIPFORMAT clip, DWORD medium) const { return FORMATETC{clip, nullptr, DVASPECT_CONTENT, -1, medium}; }

  OleApplication* application_ = nullptr;
  ZTOLECLIPBOARDDATAOBJECT* clipboard_ = nullptr;
};

TEST_F(OleApplicationObject, StartsWithTheOleFormatsRegisteredAndItsOffer) {
  EXPECT_EQ(application_->startState, OLE_APP_READY);
  EXPECT_EQ(application_->formatCount, 5);
  EXPECT_EQ(application_->embeddedObjectFormat, oleEmbeddedObjectFormat());
  EXPECT_EQ(application_->embedSourceFormat, oleEmbedSourceFormat());
  // Registering a name again gives back the id it already has, so these calls look up the expected
  // ids without depending on how the application got them.
  EXPECT_EQ(application_->objectDescriptorFormat, RegisterClipboardFormat("Object Descriptor"));
  EXPECT_EQ(application_->linkSourceFormat, RegisterClipboardFormat("Link Source"));
  EXPECT_EQ(application_->linkSourceDescriptorFormat, RegisterClipboardFormat("Link Source Descriptor"));
  const struct {
    CLIPFORMAT format;
    DWORD medium;
  } offered[] = {{oleEmbedSourceFormat(), TYMED_ISTORAGE},
                 {oleEmbeddedObjectFormat(), TYMED_ISTORAGE},
                 {application_->objectDescriptorFormat, TYMED_HGLOBAL},
                 {CF_METAFILEPICT, TYMED_MFPICT},
                 {CF_TEXT, TYMED_HGLOBAL}};
  // The order counts as well as the content: record i must match row i. The bound has to follow
  // formatCount and the table above when a format is added.
  for (int i = 0; i < 5; ++i) {
    const FORMATETC& record = application_->offeredFormats[i];
    EXPECT_EQ(record.cfFormat, offered[i].format) << i;
    EXPECT_EQ(record.tymed, offered[i].medium) << i;
    EXPECT_EQ(record.dwAspect, DVASPECT_CONTENT);
    EXPECT_EQ(record.lindex, -1);
    EXPECT_EQ(record.ptd, nullptr);
  }
  EXPECT_EQ(application_->callTimeout, 300000);
  EXPECT_EQ(clipboard_->owner, application_);
  EXPECT_EQ(clipboard_->IsOffering(), 0);
}

TEST_F(OleApplicationObject, CountsTimeOutAndObjectList) {
  // The outcome depends on the value in force before the call. From 300000 or 1 the asked value is
  // taken, even 0; from 0 or -1 the asked value is ignored and 300000 comes back.
  const struct {
    int32_t current;
    int32_t asked;
    int32_t after;
  } timeouts[] = {{300000, 5000, 5000}, {1, 0, 0}, {0, 5000, 300000}, {-1, 7, 300000}};
  for (const auto& t : timeouts) {
    application_->callTimeout = t.current;
    application_->SetCallTimeout(t.asked);
    EXPECT_EQ(application_->callTimeout, t.after) << t.current << " " << t.asked;
  }

  // The argument 1 counts up and 0 counts down. The application is idle while nothing is counted,
  // and a surplus count down must not go negative, or the next count up would be lost.
  EXPECT_EQ(application_->IsIdle(), 1);
  application_->CountFirst(1);
  EXPECT_EQ(application_->IsIdle(), 0);
  application_->CountFirst(0);
  application_->CountFirst(0);  // never below 0
  application_->CountSecond(0);
  EXPECT_EQ(application_->firstCount, 0);
  EXPECT_EQ(application_->secondCount, 0);
  EXPECT_EQ(application_->IsIdle(), 1);

  // The open count is changed through static methods and read through a free function: two up and
  // one down leave 1.
  OleApplication::IncrementOpenCount();
  OleApplication::IncrementOpenCount();
  OleApplication::DecrementOpenCount();
  EXPECT_EQ(ztoleLiveObjectCount(), 1);

  // The list keeps bare addresses and allows duplicates. It grows to a, b, a; revoking a takes the
  // last entry and leaves a, b; revoking b leaves a, so a second revoke of b finds nothing.
  int a = 0;
  int b = 0;
  EXPECT_EQ(application_->RegisterObject(&a), 0);
  EXPECT_EQ(application_->RegisterObject(&b), 0);
  EXPECT_EQ(application_->RegisterObject(&a), 0);
  EXPECT_EQ(application_->RevokeObject(&a), 0);  // the last entry of &a
  ASSERT_EQ(application_->objectList->count, 2);
  EXPECT_EQ(application_->objectList->slots[0], &a);
  EXPECT_EQ(application_->objectList->slots[1], &b);
  EXPECT_EQ(application_->RevokeObject(&b), 0);
  EXPECT_EQ(application_->RevokeObject(&b), OLE_ERR_NOT_REGISTERED);

  FORMATETC text = format(CF_TEXT, TYMED_HGLOBAL);
  FORMATETC bitmap = format(CF_BITMAP, TYMED_GDI);
  auto* source = new RecordingSource;
  // Text is in the application's own table, so no source is needed and null will do. The bitmap is
  // not in it, so the question goes to the source, whose refusal becomes 0.
  EXPECT_EQ(application_->IsFormatOffered(nullptr, &text), 1);
  EXPECT_EQ(application_->IsFormatOffered(source, &bitmap), 0);
  EXPECT_EQ(source->asked, std::vector<std::string>{"QueryGetData 2/16"});
  source->Release();
}

TEST_F(OleApplicationObject, TheEnumeratorWalksItsTable) {
  // The enumerator and its clone take their memory from the application's heap. Comparing this
  // count at the end shows that both releases gave back what was taken.
  const uint32_t pieces = application_->heap->livePieces;
  // The walk covers the first five records of the clipboard object's table: object descriptor,
  // embedded object, metafile, bitmap and text. This table differs from the application's offer,
  // which has no bitmap.
  ZTENUMFORMATETC* formats = CreateFormatEnumerator(nullptr, application_, 5, clipboard_->formats);
  ASSERT_NE(formats, nullptr);
  FORMATETC records[4] = {};
  ULONG fetched = 99;
  // A skip must land on a record. From 0 a skip of 2 gives index 2, but 2 + 3 = 5 equals the
  // count, so it fails and the index stays at 2.
  EXPECT_EQ(formats->Skip(2), S_OK);
  EXPECT_EQ(formats->Skip(3), E_FAIL);  // exactly to the end
  EXPECT_EQ(formats->index, 2u);
  EXPECT_EQ(formats->Next(1, records, &fetched), S_OK);
  EXPECT_EQ(fetched, 1u);
  EXPECT_EQ(records[0].cfFormat, CF_METAFILEPICT);

  IEnumFORMATETC* clone = nullptr;
  ASSERT_EQ(formats->Clone(&clone), S_OK);
  // A short read still answers S_OK, so a caller has to go by the fetched count: three asked, two
  // left, two given. E_FAIL comes only when nothing is left to give.
  EXPECT_EQ(formats->Next(3, records, &fetched), S_OK);  // two left
  EXPECT_EQ(fetched, 2u);
  EXPECT_EQ(records[0].cfFormat, CF_BITMAP);
  EXPECT_EQ(records[1].cfFormat, CF_TEXT);
  EXPECT_EQ(formats->Next(1, records, &fetched), E_FAIL);
  EXPECT_EQ(fetched, 0u);
  EXPECT_EQ(formats->Next(1, nullptr, &fetched), E_FAIL);

  EXPECT_EQ(clone->Next(1, records, nullptr), S_OK);  // the clone kept its own place
  EXPECT_EQ(records[0].cfFormat, CF_BITMAP);
  EXPECT_EQ(clone->Reset(), S_OK);
  EXPECT_EQ(clone->Next(4, records, &fetched), S_OK);
  EXPECT_EQ(fetched, 4u);
  EXPECT_EQ(records[0].cfFormat, clipboard_->objectDescriptorFormat);
  EXPECT_EQ(records[1].cfFormat, clipboard_->embeddedObjectFormat);

  IUnknown* asked = nullptr;
  EXPECT_EQ(clone->QueryInterface(IID_IDataObject, reinterpret_cast<void**>(&asked)), E_NOINTERFACE);
  EXPECT_EQ(asked, nullptr);
  ASSERT_EQ(clone->QueryInterface(IID_IEnumFORMATETC, reinterpret_cast<void**>(&asked)), S_OK);
  // The returned count is 1 because the clone's first reference is still held; the next Release
  // takes it to 0 and frees it.
  EXPECT_EQ(asked->Release(), 1u);
  EXPECT_EQ(clone->Release(), 0u);
  EXPECT_EQ(formats->Release(), 0u);
  EXPECT_EQ(application_->heap->livePieces, pieces);
}

TEST_F(OleApplicationObject, TheClipboardObjectAnswersItsFormatsAndPassesTheRestOn) {
  auto* source = new RecordingSource;
  FORMATETC text = format(CF_TEXT, TYMED_HGLOBAL);
  EXPECT_EQ(clipboard_->EnumFormatEtc(DATADIR_GET, nullptr), E_POINTER);
  IEnumFORMATETC* formats = nullptr;
  EXPECT_EQ(clipboard_->EnumFormatEtc(DATADIR_GET, &formats), E_FAIL);  // nothing offered
  EXPECT_EQ(clipboard_->GetDataHere(&text, nullptr), E_INVALIDARG);
  // While nothing is offered the object does not count references, so AddRef answers 0. Counting
  // belongs to an offer.
  EXPECT_EQ(clipboard_->AddRef(), 0u);

  // A successful offer takes over both the descriptor and the source reference, so this test
  // releases neither. With 1 as the last argument the link formats are part of the offer, as the
  // count of seven below shows.
  const HGLOBAL descriptor = filledBlock(40, 'd');
  ASSERT_EQ(clipboard_->PutOnClipboard(source, nullptr, descriptor, 1), S_OK);
  EXPECT_EQ(clipboard_->IsOffering(), 1);
  EXPECT_EQ(OleIsCurrentClipboard(clipboard_), S_OK);
  source->asked.clear();

  // The medium has to match exactly. A mask of HGLOBAL and ISTREAM is no match although it
  // contains the right bit, so that row and the bitmap row reach the source, which makes two
  // recorded questions.
  const struct {
    CLIPFORMAT format;
    DWORD medium;
    HRESULT answer;  // DV_E_FORMATETC: the source was asked
  } queries[] = {{clipboard_->objectDescriptorFormat, TYMED_HGLOBAL, S_OK},
                 {clipboard_->objectDescriptorFormat, TYMED_HGLOBAL | TYMED_ISTREAM, DV_E_FORMATETC},
                 {clipboard_->embeddedObjectFormat, TYMED_ISTORAGE, S_OK},
                 {CF_TEXT, TYMED_HGLOBAL, S_OK},
                 {CF_BITMAP, TYMED_GDI, DV_E_FORMATETC}};
  for (const auto& q : queries) {
    FORMATETC asked = format(q.format, q.medium);
    EXPECT_EQ(clipboard_->QueryGetData(&asked), q.answer) << q.format << "/" << q.medium;
  }
  EXPECT_EQ(source->asked.size(), 2u);

  FORMATETC bitmap = format(CF_BITMAP, TYMED_GDI);
  STGMEDIUM medium{};
  // For a format it does not hold, the object first asks the source whether it can deliver. After
  // the refusal GetData is not called on the source, so the list has one entry.
  source->asked.clear();
  EXPECT_EQ(clipboard_->GetData(&bitmap, &medium), DV_E_FORMATETC);
  EXPECT_EQ(source->asked, (std::vector<std::string>{"QueryGetData 2/16"}));
  // The source would have answered E_NOTIMPL, so this code is the clipboard object's own.
  EXPECT_EQ(clipboard_->SetData(&text, &medium, FALSE), DV_E_FORMATETC);

  EXPECT_EQ(clipboard_->EnumFormatEtc(DATADIR_SET, &formats), E_FAIL);
  EXPECT_EQ(formats, nullptr);
  ASSERT_EQ(clipboard_->EnumFormatEtc(DATADIR_GET, &formats), S_OK);
  FORMATETC records[8] = {};
  ULONG fetched = 0;
  EXPECT_EQ(formats->Next(8, records, &fetched), S_OK);
  EXPECT_EQ(fetched, 7u);  // the link formats too
  EXPECT_EQ(records[6].cfFormat, clipboard_->linkSourceDescriptorFormat);
  formats->Release();

  // The held descriptor is copied only as far as both blocks reach.
  FORMATETC objectDescriptor = format(clipboard_->objectDescriptorFormat, TYMED_HGLOBAL);
  // GetDataHere fills the caller's block without resizing it. Of the 40 held bytes, a block of 16
  // receives 16; a block of 64 receives all 40 and keeps its last 24 dashes.
  for (DWORD size : {16u, 64u}) {
    STGMEDIUM here{};
    here.tymed = TYMED_HGLOBAL;
    here.hGlobal = filledBlock(size, '-');
    EXPECT_EQ(clipboard_->GetDataHere(&objectDescriptor, &here), S_OK);
    const std::string expected = size < 40 ? std::string(size, 'd') : std::string(40, 'd') + std::string(size - 40, '-');
    EXPECT_EQ(blockText(here.hGlobal), expected);
    ReleaseStgMedium(&here);
  }
  ASSERT_EQ(clipboard_->GetData(&objectDescriptor, &medium), S_OK);
  EXPECT_EQ(blockText(medium.hGlobal), std::string(40, 'd'));
  ReleaseStgMedium(&medium);

  // Flushing makes the runtime release the object. That was the last reference, so the offer ends
  // and the descriptor handle is reset to 0.
  ASSERT_EQ(OleFlushClipboard(), S_OK);  // the runtime lets go: the offer ends
  EXPECT_EQ(clipboard_->IsOffering(), 0);
  EXPECT_EQ(clipboard_->descriptor, 0);
}

TEST_F(OleApplicationObject, ARefusedOfferLeavesTheCallerItsObjects) {
  auto* source = new RecordingSource;
  WNDCLASS windowClass{};
  windowClass.lpfnWndProc = DefWindowProc;
  windowClass.lpszClassName = "ClipboardHolder";
  RegisterClass(&windowClass);
  // The clipboard has to be held in the name of a window for the attempt to open it from elsewhere
  // to fail. It is closed again before the window goes, so that TearDown can open it.
  const HWND holder = CreateWindow("ClipboardHolder", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
  ASSERT_TRUE(OpenClipboard(holder));  // another program has the clipboard open
  const HGLOBAL descriptor = filledBlock(8, 'd');
  EXPECT_EQ(clipboard_->PutOnClipboard(source, nullptr, descriptor, 0), CLIPBRD_E_CANT_OPEN);
  CloseClipboard();
  DestroyWindow(holder);
  UnregisterClass("ClipboardHolder", 0);
  EXPECT_EQ(clipboard_->IsOffering(), 0);
  EXPECT_EQ(clipboard_->referenceCount, 0u);
  // After a refusal the caller keeps both the block and the source and must let them go itself.
  // After a success the same two calls would release them twice.
  EXPECT_EQ(blockText(descriptor), "dddddddd");  // still the caller's
  GlobalFree(descriptor);
  EXPECT_EQ(gLiveSources, 1);
  source->Release();
}

class OleClipboardRoundTrip : public OleApplicationObject {
 protected:
  // The server directory is set before the DLL is registered, since registration goes by the bare
  // file name.
  void SetUp() override {
    setServerDirectory(GF_OLE_SERVER_DIR);
    OleApplicationObject::SetUp();
    ASSERT_EQ(oleRegisterServer("gfolesrv.dll"), S_OK);
  }
  // The session must end first because the clipboard may still hold the document. Only with its
  // objects gone can the DLL be unloaded, and the count of 0 confirms that none was left.
  void TearDown() override {
    OleApplicationObject::TearDown();
    CoFreeUnusedLibraries();
    EXPECT_EQ(oleLoadedServers(), 0);
    setServerDirectory("");
  }
};

TEST_F(OleClipboardRoundTrip, ACopyOfAStandInDocumentIsReadBackFromTheClipboard) {
  IOleObject* object = nullptr;
  ASSERT_EQ(CoCreateInstance(kDocument, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                             reinterpret_cast<void**>(&object)),
            S_OK);
  IStorage* copy = nullptr;
  ASSERT_EQ(StgCreateDocfile(nullptr, kTemporaryMode, 0, &copy), S_OK);
  IPersistStorage* persist = nullptr;
  ASSERT_EQ(object->QueryInterface(IID_IPersistStorage, reinterpret_cast<void**>(&persist)), S_OK);
  // A storage object needs this order: InitNew gives it the storage, OleSave writes to that same
  // storage (hence TRUE), and SaveCompleted ends the state in which it may not write.
  ASSERT_EQ(persist->InitNew(copy), S_OK);
  ASSERT_EQ(OleSave(persist, copy, TRUE), S_OK);
  ASSERT_EQ(persist->SaveCompleted(nullptr), S_OK);
  persist->Release();
  IDataObject* data = nullptr;
  ASSERT_EQ(object->QueryInterface(IID_IDataObject, reinterpret_cast<void**>(&data)), S_OK);
  // The data interface keeps the document alive from here on. PutOnClipboard then takes over that
  // reference, the storage and the block, so none of them is released below.
  object->Release();
  ASSERT_EQ(clipboard_->PutOnClipboard(data, copy, filledBlock(24, 'o'), 0), S_OK);

  // Other programs find the rendered formats on the clipboard.
  ASSERT_TRUE(OpenClipboard(0));
  // The text has 26 characters, and the block also holds the closing null, which gives 27.
  EXPECT_EQ(blockText(GetClipboardData(CF_TEXT)), std::string("Gridform Stand-in Document", 27));
  EXPECT_EQ(blockText(GetClipboardData(clipboard_->objectDescriptorFormat)), std::string(24, 'o'));
  EXPECT_TRUE(IsClipboardFormatAvailable(clipboard_->embeddedObjectFormat));
  CloseClipboard();

  // The OLE clipboard hands out the offer, whose embedded copy makes a new
  // document.
  IDataObject* pasted = nullptr;
  ASSERT_EQ(OleGetClipboard(&pasted), S_OK);
  // Within the same process the very object that was offered comes back, not a wrapper around it.
  EXPECT_EQ(pasted, static_cast<IDataObject*>(clipboard_));
  EXPECT_EQ(OleQueryCreateFromData(pasted), S_OK);
  IStorage* storage = nullptr;
  ASSERT_EQ(StgCreateDocfile(nullptr, kTemporaryMode, 0, &storage), S_OK);
  IOleObject* created = nullptr;
  ASSERT_EQ(OleCreateFromData(pasted, IID_IOleObject, OLERENDER_NONE, nullptr, nullptr, storage,
                              reinterpret_cast<void**>(&created)),
            S_OK);
  CLSID classId{};
  EXPECT_EQ(created->GetUserClassID(&classId), S_OK);
  EXPECT_TRUE(IsEqualGUID(classId, kDocument));
  created->Release();
  storage->Release();
  pasted->Release();
  // One reference remains because the clipboard still holds the object, which lives inside the
  // application. The session has to take it off the clipboard before the application goes, or the
  // clipboard would keep a dangling pointer.
  EXPECT_EQ(clipboard_->referenceCount, 1u);  // the runtime's own
  // The session's end flushes the clipboard and lets the document go.
}

}  // namespace
