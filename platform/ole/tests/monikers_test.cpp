// Monikers: display names of file, item and composite monikers, parsing
// them back, the running object table, and binding through an item
// container found running under the file's name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ole/counted_unknown.h"
#include "platform/ole/monikers.h"
#include "platform/ole/tests/runtime_fixture.h"

namespace {

// Checks monikers by their display names, by saving and loading them, and by binding them to a
// running object. The document class below plays the server: it is registered in the running
// object table under a file moniker, and a composite of file and item then reaches it through
// GetObject. This counter holds how many such documents are alive, which is how the last test sees
// when the table lets go of its reference.
int liveItems = 0;

// A document running under its file's name, whose items are named objects.
class ItemDocument final : public CountedUnknown<ItemDocument, IOleItemContainer> {
 public:
  ItemDocument() : CountedUnknown(liveItems) {}
  // The item container interface derives from the others listed, so one pointer serves for them
  // all. An unknown interface gives null.
  void* findInterface(REFIID iid) {
    if (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IOleItemContainer) ||
        IsEqualGUID(iid, IID_IOleContainer) || IsEqualGUID(iid, IID_IParseDisplayName)) {
      return static_cast<IOleItemContainer*>(this);
    }
    return nullptr;
  }
  HRESULT ParseDisplayName(IBindCtx*, char*, ULONG*, IMoniker**) override { return E_NOTIMPL; }
  HRESULT EnumObjects(DWORD, IEnumUnknown**) override { return E_NOTIMPL; }
  HRESULT LockContainer(BOOL) override { return S_OK; }
  HRESULT GetObject(char* item, DWORD, IBindCtx*, REFIID iid, void** out) override {
    // Each request is logged before it is judged, so the test also sees the ones that fail.
    asked += std::string(item) + ";";
    if (std::string(item) != "Sheet1") return MK_E_NOOBJECT;
    // The document answers for its own item, which lets the test compare the bound pointer with
    // the document.
    return QueryInterface(iid, out);
  }
  HRESULT GetObjectStorage(char*, IBindCtx*, REFIID, void**) override { return MK_E_NOSTORAGE_HERE; }
  HRESULT IsRunning(char*) override { return S_OK; }
  std::string asked;

 private:
  static constexpr HRESULT MK_E_NOSTORAGE_HERE = static_cast<HRESULT>(0x800401ED);
};

std::string displayName(IMoniker* moniker) {
  char* name = nullptr;
  if (FAILED(moniker->GetDisplayName(nullptr, nullptr, &name))) return "<failed>";
  return takeText(name);
}

using Monikers = ObjectRuntimeTest;

TEST_F(Monikers, DisplayNamesComposeAndParseBack) {
  const std::string path = files_.file("source.gfl");
  // Parsing accepts the path only if such a file is there, so an empty storage is created first;
  // the missing.gfl row below shows the refusal.
  IStorage* file = nullptr;
  ASSERT_EQ(StgCreateDocfile(path.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &file), S_OK);
  file->Release();

  IMoniker* fileMoniker = nullptr;
  IMoniker* sheet = nullptr;
  IMoniker* cell = nullptr;
  ASSERT_EQ(CreateFileMoniker(path.c_str(), &fileMoniker), S_OK);
  ASSERT_EQ(CreateItemMoniker("!", "Sheet1", &sheet), S_OK);
  ASSERT_EQ(CreateItemMoniker("!", "R1C1", &cell), S_OK);
  IMoniker* left = nullptr;
  IMoniker* whole = nullptr;
  ASSERT_EQ(CreateGenericComposite(fileMoniker, sheet, &left), S_OK);
  // The left side is already a composite, yet the result must behave as one flat row of three
  // parts, as the enumeration below checks.
  ASSERT_EQ(CreateGenericComposite(left, cell, &whole), S_OK);
  EXPECT_EQ(displayName(whole), path + "!Sheet1!R1C1");
  DWORD kind = 0;
  whole->IsSystemMoniker(&kind);
  EXPECT_EQ(kind, MKSYS_GENERICCOMPOSITE);

  IBindCtx* context = nullptr;
  ASSERT_EQ(CreateBindCtx(0, &context), S_OK);
  // The eaten count is the path plus the item parts: "!Sheet1" is 7 and "!R1C1" is 5, together 12.
  // A closing "!" names no item, so it is left uneaten and the count stays at path plus 7.
  struct Case {
    std::string text;
    HRESULT expected;
    ULONG eaten;
    const char* shown;  // null: as given
  } cases[] = {
      {path + "!Sheet1!R1C1", S_OK, static_cast<ULONG>(path.size() + 12), nullptr},
      {path, S_OK, static_cast<ULONG>(path.size()), nullptr},
      {path + "!Sheet1!", S_OK, static_cast<ULONG>(path.size() + 7), "!Sheet1"},
      {files_.file("missing.gfl") + "!Sheet1", MK_E_SYNTAX, 0, nullptr},
      {"", MK_E_SYNTAX, 0, nullptr},
  };
  for (const Case& entry : cases) {
    IMoniker* parsed = nullptr;
    // The odd start value shows that a failed parse sets the count to 0 itself.
    ULONG eaten = 99;
    EXPECT_EQ(MkParseDisplayName(context, entry.text.c_str(), &eaten, &parsed), entry.expected) << entry.text;
    EXPECT_EQ(eaten, entry.eaten) << entry.text;
    if (parsed == nullptr) continue;
    const std::string expected = entry.shown != nullptr ? path + entry.shown : entry.text;
    EXPECT_EQ(displayName(parsed), expected);
    if (entry.text == path + "!Sheet1!R1C1") {
      EXPECT_EQ(parsed->IsEqual(whole), S_OK);
    }
    parsed->Release();
  }
  EXPECT_EQ(whole->IsEqual(left), S_FALSE);

  // A composite's parts come out in either direction, each with a reference.
  for (const BOOL forward : {TRUE, FALSE}) {
    IEnumMoniker* parts = nullptr;
    ASSERT_EQ(whole->Enum(forward, &parts), S_OK);
    // There is one slot more than there are parts, so Next must answer S_FALSE and report 3.
    IMoniker* got[4] = {};
    ULONG fetched = 0;
    EXPECT_EQ(parts->Next(4, got, &fetched), S_FALSE);
    ASSERT_EQ(fetched, 3u);
    const std::vector<IMoniker*> expected =
        forward ? std::vector<IMoniker*>{fileMoniker, sheet, cell} : std::vector<IMoniker*>{cell, sheet, fileMoniker};
    for (ULONG index = 0; index < fetched; ++index) {
      // The parts are compared by what they name, since the enumerator need not hand back the same
      // pointers.
      EXPECT_EQ(got[index]->IsEqual(expected[index]), S_OK) << forward << " " << index;
      got[index]->Release();
    }
    parts->Release();
  }
  context->Release();
  whole->Release();
  left->Release();
  cell->Release();
  sheet->Release();
  fileMoniker->Release();
}

TEST_F(Monikers, MonikersSaveIntoAndLoadFromTheMiddleOfAStream) {
  IStorage* storage = nullptr;
  // No name is given, so the storage lives in a temporary file that goes when it is released.
  ASSERT_EQ(StgCreateDocfile(nullptr, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_DELETEONRELEASE, 0,
                             &storage),
            S_OK);
  IStream* stream = nullptr;
  ASSERT_EQ(storage->CreateStream("names", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &stream), S_OK);
  ULONG written = 0;
  // Two bytes in front put the first moniker at offset 2, so a Load that went back to the start of
  // the stream would fail. The tail written later catches one that reads too far.
  stream->Write("xy", 2, &written);
  IMoniker* file = nullptr;
  IMoniker* item = nullptr;
  ASSERT_EQ(CreateFileMoniker("C:\\data\\source.gfl", &file), S_OK);
  ASSERT_EQ(CreateItemMoniker("!", "Sheet1", &item), S_OK);
  ASSERT_EQ(file->Save(stream, TRUE), S_OK);
  ASSERT_EQ(item->Save(stream, TRUE), S_OK);
  stream->Write("tail", 4, &written);
  file->Release();
  item->Release();

  LARGE_INTEGER at{};
  at.QuadPart = 2;
  ASSERT_EQ(stream->Seek(at, STREAM_SEEK_SET, nullptr), S_OK);
  // These begin with empty names, so whatever they show afterwards came from the stream. They must
  // be loaded in the order they were saved.
  ASSERT_EQ(CreateFileMoniker("", &file), S_OK);
  ASSERT_EQ(CreateItemMoniker("", "", &item), S_OK);
  ASSERT_EQ(file->Load(stream), S_OK);
  ASSERT_EQ(item->Load(stream), S_OK);
  EXPECT_EQ(displayName(file), "C:\\data\\source.gfl");
  EXPECT_EQ(displayName(item), "!Sheet1");
  char rest[5] = {};
  ULONG got = 0;
  stream->Read(rest, 4, &got);
  EXPECT_STREQ(rest, "tail");  // each took exactly its own bytes
  EXPECT_EQ(file->Load(stream), STG_E_READFAULT);  // nothing left to read
  file->Release();
  item->Release();
  stream->Release();
  storage->Release();
}

TEST_F(Monikers, RunningObjectsAreFoundAndItemsBoundThroughTheirContainer) {
  const std::string path = files_.file("running.gfl");
  IMoniker* fileMoniker = nullptr;
  ASSERT_EQ(CreateFileMoniker(path.c_str(), &fileMoniker), S_OK);
  auto* document = new ItemDocument;
  IRunningObjectTable* table = nullptr;
  ASSERT_EQ(GetRunningObjectTable(0, &table), S_OK);
  DWORD cookie = 0;
  ASSERT_EQ(table->Register(0, static_cast<IOleItemContainer*>(document), fileMoniker, &cookie), S_OK);
  // A second moniker for the same path is used from here on, because the table has to match by
  // name and not by pointer.
  IMoniker* sameName = nullptr;
  ASSERT_EQ(CreateFileMoniker(path.c_str(), &sameName), S_OK);
  EXPECT_EQ(table->IsRunning(sameName), S_OK);
  EXPECT_EQ(sameName->IsRunning(nullptr, nullptr, nullptr), S_OK);

  IMoniker* sheet = nullptr;
  IMoniker* missing = nullptr;
  IMoniker* composite = nullptr;
  IMoniker* wrong = nullptr;
  ASSERT_EQ(CreateItemMoniker("!", "Sheet1", &sheet), S_OK);
  ASSERT_EQ(CreateItemMoniker("!", "Sheet9", &missing), S_OK);
  ASSERT_EQ(CreateGenericComposite(sameName, sheet, &composite), S_OK);
  ASSERT_EQ(CreateGenericComposite(sameName, missing, &wrong), S_OK);
  IUnknown* bound = nullptr;
  ASSERT_EQ(BindMoniker(composite, 0, IID_IUnknown, reinterpret_cast<void**>(&bound)), S_OK);
  // Interface identity is decided on the IUnknown pointer, so the document is cast the same way
  // before comparing.
  EXPECT_EQ(bound, static_cast<IUnknown*>(static_cast<IOleItemContainer*>(document)));
  bound->Release();
  EXPECT_EQ(BindMoniker(wrong, 0, IID_IUnknown, reinterpret_cast<void**>(&bound)), MK_E_NOOBJECT);
  // The pointer still held the released document from the bind before, so a failed bind has to
  // clear it.
  EXPECT_EQ(bound, nullptr);
  // Each bind asked the document once, in order, and the missing item was refused by the document
  // and not earlier.
  EXPECT_EQ(document->asked, "Sheet1;Sheet9;");

  EXPECT_EQ(table->Revoke(cookie), S_OK);
  // A cookie is good for one revocation; using it again is an invalid argument.
  EXPECT_EQ(table->Revoke(cookie), E_INVALIDARG);
  EXPECT_EQ(table->IsRunning(sameName), S_FALSE);
  // Not running and no such file: the file's class cannot be found.
  EXPECT_EQ(BindMoniker(composite, 0, IID_IUnknown, reinterpret_cast<void**>(&bound)), MK_E_CANTOPENFILE);

  // What is still registered at the last uninitialisation is let go.
  ASSERT_EQ(table->Register(0, static_cast<IOleItemContainer*>(document), fileMoniker, &cookie), S_OK);
  wrong->Release();
  composite->Release();
  missing->Release();
  sheet->Release();
  sameName->Release();
  fileMoniker->Release();
  document->Release();
  table->Release();
  // The test has given up its own references, so the one that keeps the document alive is the
  // table's.
  EXPECT_EQ(liveItems, 1);
  OleUninitialize();
  EXPECT_EQ(liveItems, 0);
  // This takes back the initialisation dropped above, so that the count is again what it was when
  // the test began.
  ASSERT_EQ(OleInitialize(nullptr), S_OK);
}

}  // namespace
