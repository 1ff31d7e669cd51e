// The library manager: opening rules, entry modes and their refusals,
// comments, information, listing, the attached list, the owner context's
// cache, libraries appended to program files and the retry paths.
#include <cstring>
#include <fstream>

#include "files/library/tests/library_checker.h"
#include "files/library/tests/library_test_support.h"
#include "platform/fault_points.h"
#include "platform/kernel/clock.h"
#include "runtime/containers/list.h"
#include "runtime/images/library_entries.h"

namespace {

TEST_F(LibraryTest, CacheSizeTable) {
  ASSERT_EQ(lmCreateLibrary(path("sizes.lib").c_str(), nullptr), 0);
  struct Case {
    uint32_t asked;
    uint32_t kept;  // 0: refused
  } cases[] = {{0, 16384}, {100, 0}, {511, 0}, {512, 512}, {70000, 64000}, {64000, 64000}};
  for (const Case& c : cases) {
    LibraryFile* lib = gfOpenLibrary(heap, path("sizes.lib").c_str(), LM_READ, c.asked, false);
    if (c.kept == 0) {
      EXPECT_EQ(lib, nullptr) << c.asked;
      continue;
    }
    ASSERT_NE(lib, nullptr) << c.asked;
    EXPECT_EQ(lib->cacheSize, c.kept) << c.asked;
    lmCloseLibrary(lib);
  }
  EXPECT_EQ(gfOpenLibrary(heap, path("sizes.lib").c_str(), 4, 0, false), nullptr);
  EXPECT_EQ(gfOpenLibrary(nullptr, path("sizes.lib").c_str(), 1, 0, false), nullptr);
  EXPECT_EQ(gfOpenLibrary(heap, nullptr, 1, 0, false), nullptr);
}

TEST_F(LibraryTest, NewLibraryIsByteExact) {
  ASSERT_EQ(lmCreateLibrary(path("new.lib").c_str(), "A comment"), 0);
  std::string file = bytes("new.lib");
  ASSERT_EQ(file.size(), 4096u);
  EXPECT_EQ(file.substr(0, 4), "HDR*");
  EXPECT_EQ(file.substr(4, 14), std::string("Zanthor\0\0\0\0\0\0\0", 14));
  EXPECT_EQ(file.substr(18, 4), "0600");
  EXPECT_EQ(file.substr(28, 10), std::string("A comment\0", 10));
  EXPECT_EQ(file.substr(512, 4), "FRE*");
  EXPECT_EQ(static_cast<uint8_t>(file[520]), 0xFF);
  EXPECT_EQ(file[521], 0);
  EXPECT_EQ(file.substr(1024, 4), "NOD*");
  EXPECT_EQ(static_cast<uint8_t>(file[1040]) | static_cast<uint8_t>(file[1041]) << 8, 3040);
  EXPECT_TRUE(checkLibrary(file).problems.empty());
  LibraryFile* lib = gfOpenLibrary(heap, path("new.lib").c_str(), LM_READ, 0, false);
  LmLibraryInfo info{};
  ASSERT_EQ(lmLibraryInfo(lib, &info), 0);
  EXPECT_STREQ(info.comment, "A comment");
  EXPECT_EQ(info.attachedLength, 0u);
  lmCloseLibrary(lib);
}

TEST_F(LibraryTest, EntryModesAndTheirRefusals) {
  LibraryFile* lib = create("modes.lib");
  ASSERT_EQ(put(lib, "one", "first"), 0);
  ASSERT_EQ(lmOpenEntry(lib, "one", LM_ENTRY_READ, nullptr), 0);
  EXPECT_EQ(lmOpenEntry(lib, "two", LM_ENTRY_WRITE, nullptr), LM_ERR_ENTRY_OPEN);
  LmEntryInfo info{};
  EXPECT_EQ(lmEntryInfo(lib, "ONE", &info), 0) << "the open entry's own name";
  EXPECT_EQ(info.length, 5u);
  EXPECT_EQ(lmEntryInfo(lib, "other", &info), LM_ERR_ENTRY_OPEN);
  EXPECT_EQ(lmWriteEntry(lib, "x", 1), LM_ERR_NOT_WRITING);
  EXPECT_EQ(lmEntryExists(lib, "one"), LM_ERR_ENTRY_OPEN);
  ASSERT_EQ(lmCloseEntry(lib), 0);
  EXPECT_EQ(lmCloseEntry(lib), LM_ERR_NOT_OPEN);
  ASSERT_EQ(lmOpenEntry(lib, "two", LM_ENTRY_WRITE, nullptr), 0);
  char buffer[8];
  EXPECT_EQ(lmReadEntry(lib, buffer, sizeof buffer), LM_ERR_NOT_READING);
  ASSERT_EQ(lmCloseEntry(lib), 0);
  EXPECT_EQ(lmOpenEntry(lib, "one", 2, nullptr), LM_ERR_MODE);
  EXPECT_EQ(lmOpenEntry(lib, "", LM_ENTRY_READ, nullptr), LM_ERR_NO_NAME);
  EXPECT_EQ(lmOpenEntry(nullptr, "one", LM_ENTRY_READ, nullptr), LM_ERR_NO_HANDLE);
  EXPECT_EQ(lmOpenEntry(lib, "absent", LM_ENTRY_READ, nullptr), LM_ERR_NOT_FOUND);
  EXPECT_EQ(lmEntryExists(lib, "One"), 0);
  EXPECT_EQ(lmEntryExists(lib, "absent"), LM_ERR_NOT_FOUND);
  EXPECT_EQ(lmEntryInfo(lib, "one", nullptr), LM_ERR_NO_RECORD);
  EXPECT_EQ(lmCloseLibrary(lib), 0);

  lib = gfOpenLibrary(heap, path("modes.lib").c_str(), LM_READ, 0, false);
  EXPECT_EQ(lmOpenEntry(lib, "one", LM_ENTRY_WRITE, nullptr), LM_ERR_NOT_WRITING);
  lmCloseLibrary(lib);
  lib = gfOpenLibrary(heap, path("modes.lib").c_str(), LM_WRITE_ENTRIES, 0, false);
  EXPECT_EQ(lmOpenEntry(lib, "one", LM_ENTRY_READ, nullptr), LM_ERR_NOT_READING);
  lmCloseLibrary(lib);
  EXPECT_EQ(lmCloseLibrary(nullptr), LM_ERR_NO_HANDLE);
}

TEST_F(LibraryTest, CommentIsKeptWhenAnEntryIsRewrittenWithoutOne) {
  LibraryFile* lib = create("comment.lib");
  ASSERT_EQ(put(lib, "report.gfo", "version one", "The sales report   "), 0);
  ASSERT_EQ(put(lib, "report.gfo", "version two, longer"), 0);
  LmEntryInfoWithComment info{};
  ASSERT_EQ(lmEntryInfoWithComment(lib, "report.gfo", &info), 0);
  EXPECT_STREQ(info.comment, "The sales report");
  EXPECT_EQ(info.length, 19u);
  EXPECT_EQ(get(lib, "report.gfo"), "version two, longer");
  ASSERT_EQ(put(lib, "report.gfo", "three", "New comment"), 0);
  ASSERT_EQ(lmEntryInfoWithComment(lib, "report.gfo", &info), 0);
  EXPECT_STREQ(info.comment, "New comment");
  EXPECT_EQ(get(lib, "report.gfo"), "three");
  CheckedLibrary checked = checkLibrary(bytes("comment.lib"));
  ASSERT_TRUE(checked.problems.empty()) << checked.problems.front();
  EXPECT_EQ(checked.entries["report.gfo"].data, "New commentthree");
  lmCloseLibrary(lib);
}

TEST_F(LibraryTest, ListingAndTheAttachedList) {
  LibraryFile* lib = create("list.lib");
  for (const char* name : {"sales.gfo", "sales.bin", "stock.gfo", "logo.bmp"}) ASSERT_EQ(put(lib, name, name, "c"), 0);
  ShList* names = shListCreate(heap, 0);
  ASSERT_EQ(lmListEntries(lib, "\\.GFO", lmCollectEntryName, names), 0);
  std::vector<std::string> listed;
  for (ShListNode* node = names->first; node; node = node == names->last ? nullptr : node->next)
    listed.push_back(static_cast<char*>(shNodeItem(node)));
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, (std::vector<std::string>{"sales.gfo", "stock.gfo"}));
  EXPECT_EQ(lmListEntries(lib, nullptr, lmCollectEntryName, names), LM_ERR_PATTERN);
  EXPECT_EQ(lmListEntries(lib, "[", lmCollectEntryName, names), LM_ERR_PATTERN);

  ASSERT_EQ(lmAppendAttached(lib, "Sales", "sales.gfo", "report", 'g'), 0);
  ASSERT_EQ(lmAppendAttachedRemoved(lib, "old.gfo"), 0);
  char text1[512], text3[512], code = 0;
  EXPECT_EQ(lmLookupAttached(lib, "sales.gfo", text1, &code, text3), LM_ATTACHED_FOUND);
  EXPECT_STREQ(text1, "Sales");
  EXPECT_STREQ(text3, "report");
  EXPECT_EQ(code, 'g');
  EXPECT_EQ(lmLookupAttached(lib, "old.gfo", text1, &code, text3), LM_ATTACHED_FOUND_R);
  EXPECT_EQ(lmLookupAttached(lib, "none", text1, &code, text3), 0);
  EXPECT_EQ(lmLookupAttached(lib, nullptr, text1, &code, text3), LM_ERR_NO_NAME);
  CheckedLibrary checked = checkLibrary(bytes("list.lib"));
  ASSERT_TRUE(checked.problems.empty()) << checked.problems.front();
  EXPECT_EQ(checked.attached, std::string("Sales\0sales.gfo\0report\0g\0old.gfo\0\0r", 35));

  struct Seen {
    std::map<std::string, std::pair<std::string, char>> items;
  } seen;
  ASSERT_EQ(lmListEntriesWithComments(lib, ".", [](const LmListRecord* record, void* data) {
    static_cast<Seen*>(data)->items[record->name] = {record->comment, record->code};
  }, &seen), 0);
  EXPECT_EQ(seen.items["sales.gfo"], std::make_pair(std::string("c"), 'g'));
  EXPECT_EQ(seen.items["stock.gfo"], std::make_pair(std::string("c"), 'x'));

  EXPECT_EQ(lmRemoveAttached(lib, "sales.gfo", text1), 0);
  EXPECT_STREQ(text1, "Sales");
  EXPECT_EQ(lmLookupAttached(lib, "sales.gfo", text1, &code, text3), 0);
  EXPECT_EQ(lmRemoveAttached(lib, "old.gfo", text1), 0);
  EXPECT_EQ(lmRemoveAttached(lib, "old.gfo", text1), LM_ERR_FILE) << "an empty list";
  checked = checkLibrary(bytes("list.lib"));
  EXPECT_TRUE(checked.problems.empty()) << checked.problems.front();
  EXPECT_EQ(lmFindInLibraries(nullptr, heap, "sales.gfo"), 0);
  lmCloseLibrary(lib);
}

TEST_F(LibraryTest, FileNameKeepsItsCaseAndOnlyTheCacheKeyIsLowerCased) {
  ASSERT_EQ(lmCreateLibrary(path("Reports.LIB").c_str(), nullptr), 0);
  LibraryFile* lib = gfOpenLibrary(heap, path("Reports.LIB").c_str(), LM_READ_WRITE, 0, false);
  ASSERT_NE(lib, nullptr);
  ASSERT_EQ(put(lib, "Sales.GFO", "rows"), 0);
  lmCloseLibrary(lib);

  OwnerContext owner{};
  ASSERT_TRUE(lmStartLibraryCache(&owner, heap));
  LibraryFile* cached = lmOpenCachedLibrary(&owner, heap, path("Reports.LIB").c_str());
  ASSERT_NE(cached, nullptr);
  EXPECT_TRUE(cached->keepOpen);
  EXPECT_EQ(get(cached, "sales.gfo"), "rows");
  EXPECT_EQ(lmCloseLibrary(cached), 0);
  EXPECT_NE(cached->file, HFILE_ERROR) << "a cached handle stays open";

  // A change on disk is seen when the cached handle is used again.
  lib = gfOpenLibrary(heap, path("Reports.LIB").c_str(), LM_READ_WRITE, 0, false);
  ASSERT_EQ(put(lib, "later.gfo", "added"), 0);
  lmCloseLibrary(lib);
  LibraryFile* again = lmOpenCachedLibrary(&owner, heap, path("REPORTS.lib").c_str());
  EXPECT_EQ(again, cached) << "the cache key is the lower-cased name";
  EXPECT_EQ(get(again, "later.gfo"), "added");
  lmFreeLibraryCache(&owner);
  EXPECT_EQ(owner.libraryCache, nullptr);
}

// A report names its libraries in any case, and keeps them lower-cased;
// the file on disk is found whatever its own spelling.
TEST_F(LibraryTest, LibraryNamesMatchTheFileWhateverTheCase) {
  ASSERT_EQ(lmCreateLibrary(path("ORDERS.PBL").c_str(), nullptr), 0);
  ASSERT_EQ(lmCreateLibrary(path("sales.pbl").c_str(), nullptr), 0);
  LibraryFile* lib = gfOpenLibrary(heap, path("ORDERS.PBL").c_str(), LM_READ_WRITE, 0, false);
  ASSERT_NE(lib, nullptr);
  ASSERT_EQ(put(lib, "list.gfo", "rows"), 0);
  lmCloseLibrary(lib);
  const std::string upperDirectory = [&] {
    std::string text = directory.path();
    const std::size_t slash = text.rfind('/');
    for (std::size_t at = slash + 1; at < text.size(); ++at) text[at] = static_cast<char>(std::toupper(text[at]));
    return text;
  }();
  for (const std::string& name : {path("orders.pbl"), path("Orders.Pbl"), path("SALES.PBL"),
                                  upperDirectory + "/orders.pbl"}) {
    OwnerContext owner{};
    ASSERT_TRUE(lmStartLibraryCache(&owner, heap));
    LibraryFile* opened = lmOpenCachedLibrary(&owner, heap, name.c_str());
    EXPECT_NE(opened, nullptr) << name;
    lmFreeLibraryCache(&owner);
    LibraryFile* plain = lmOpenLibraryFile(heap, name.c_str(), LM_READ, 0);
    EXPECT_NE(plain, nullptr) << name;
    if (plain != nullptr) lmCloseLibrary(plain);
  }
}

TEST_F(LibraryTest, LibrariesNamedByContentOpenOnlyInAllowedDirectories) {
  TemporaryDirectory elsewhere;
  ASSERT_EQ(lmCreateLibrary(elsewhere.file("outside.lib").c_str(), nullptr), 0);
  OwnerContext owner{};
  EXPECT_EQ(lmOpenCachedLibrary(&owner, heap, elsewhere.file("outside.lib").c_str()), nullptr);
  EXPECT_EQ(lmOpenCachedLibrary(&owner, heap, (directory.path() + "/../" + "x.lib").c_str()), nullptr);
  ASSERT_EQ(lmCreateLibrary(path("inside.lib").c_str(), nullptr), 0);
  LibraryFile* lib = lmOpenCachedLibrary(&owner, heap, path("inside.lib").c_str());
  ASSERT_NE(lib, nullptr);
  lmCloseLibrary(lib);
}

TEST_F(LibraryTest, PicturesAndReportSourceComeFromLibraryEntries) {
  LibraryFile* lib = create("pictures.lib");
  const std::string source = "gridform sales\r\n  detail\r\n    field amount\r\n";
  ASSERT_EQ(put(lib, "sales.src", source), 0);
  ASSERT_EQ(put(lib, "logo.bmp", std::string("BM") + std::string(60, '\x01')), 0);
  lmCloseLibrary(lib);
  lib = gfOpenLibrary(heap, path("pictures.lib").c_str(), LM_READ, 0, false);
  EXPECT_EQ(get(lib, "sales.src"), source);
  lmCloseLibrary(lib);

  const std::string library = path("pictures.lib");
  const char* libraries[] = {library.c_str(), nullptr};
  std::vector<uint8_t> read;
  ASSERT_TRUE(shReadLibraryEntry(nullptr, libraries, "LOGO.BMP", read));
  EXPECT_EQ(std::string(read.begin(), read.end()), std::string("BM") + std::string(60, '\x01'));
  EXPECT_FALSE(shReadLibraryEntry(nullptr, libraries, "none.bmp", read));
  OwnerContext owner{};
  ASSERT_TRUE(lmStartLibraryCache(&owner, heap));
  ASSERT_TRUE(shReadLibraryEntry(&owner, libraries, "sales.src", read));
  EXPECT_EQ(std::string(read.begin(), read.end()), source);
  lmFreeLibraryCache(&owner);
}

TEST_F(LibraryTest, LibraryAppendedToAProgramFileIsFoundThroughItsTrailer) {
  ASSERT_EQ(lmCreateLibrary(path("empty.lib").c_str(), nullptr), 0);
  const std::string program(1536, 'P');
  std::string trailer(512, '\0');
  trailer.replace(0, 4, "TRL*");
  trailer[5] = 0x06;  // base 1,536
  directory.write("viewer.exe", program + bytes("empty.lib") + trailer);
  LibraryFile* lib = gfOpenLibrary(heap, path("viewer.exe").c_str(), LM_READ_WRITE, 0, false);
  ASSERT_NE(lib, nullptr);
  EXPECT_TRUE(lib->appended);
  EXPECT_EQ(lib->base, 1536u);
  ASSERT_EQ(put(lib, "object.gfo", "compiled"), 0);
  ASSERT_EQ(put(lib, "second.gfo", std::string(700, 's')), 0);
  ASSERT_EQ(lmCloseLibrary(lib), 0);
  const std::string file = bytes("viewer.exe");
  EXPECT_EQ(file.substr(0, 1536), program);
  EXPECT_EQ(file.substr(file.size() - 512), trailer) << "the trailer is written again at the new end";
  CheckedLibrary checked = checkLibrary(file.substr(0, file.size() - 512), 1536);
  EXPECT_TRUE(checked.problems.empty()) << checked.problems.front();

  for (const char* name : {"viewer.exe", "viewer.DLL", "viewer.ocx", "viewer.bin"}) directory.write(name, file);
  for (const char* name : {"viewer.exe", "viewer.DLL", "viewer.ocx"}) {
    lib = gfOpenLibrary(heap, path(name).c_str(), LM_READ, 0, false);
    ASSERT_NE(lib, nullptr) << name;
    EXPECT_EQ(get(lib, "object.gfo"), "compiled");
    EXPECT_EQ(get(lib, "second.gfo"), std::string(700, 's'));
    lmCloseLibrary(lib);
  }
  EXPECT_EQ(gfOpenLibrary(heap, path("viewer.bin").c_str(), LM_READ, 0, false), nullptr) << "no trailer for other names";
  EXPECT_EQ(bytes("viewer.exe"), file) << "reading leaves the file alone";

  // A trailer that points at no library is refused and left where it is.
  std::string stray = program + trailer;
  stray[stray.size() - 512 + 5] = 0x02;  // base 512: program bytes, not a header
  directory.write("stray.exe", stray);
  EXPECT_EQ(gfOpenLibrary(heap, path("stray.exe").c_str(), LM_READ_WRITE, 0, false), nullptr);
  EXPECT_EQ(bytes("stray.exe"), stray);
}

TEST_F(LibraryTest, Version0100UsesSmallNodes) {
  // A library of the older format, built by hand: 1,024-byte nodes, data from 2,048.
  std::string file(2048 + 512, '\0');
  file.replace(0, 4, "HDR*");
  file.replace(4, 7, "Zanthor");
  file.replace(18, 4, "0100");
  file.replace(512, 4, "FRE*");
  file[520] = static_cast<char>(0xF8);  // header, free-space, the root's two blocks, one data block
  file.replace(1024, 4, "NOD*");
  const std::string name = "old.gfo";
  const uint32_t size = 24 + static_cast<uint32_t>(name.size()) + 1;
  auto put16 = [&](uint32_t at, uint32_t v) { file[at] = static_cast<char>(v); file[at + 1] = static_cast<char>(v >> 8); };
  auto put32 = [&](uint32_t at, uint32_t v) { put16(at, v); put16(at + 2, v >> 16); };
  put16(1024 + 16, 992 - size);
  put16(1024 + 18, 32 + 24);
  put16(1024 + 20, 1);
  put16(1024 + 22, 32 + 24);
  file.replace(1056, 8, "ENT*0600");
  put32(1056 + 8, 2048);
  put32(1056 + 12, 5);
  put16(1056 + 22, static_cast<uint32_t>(name.size()) + 1);
  file.replace(1056 + 24, name.size(), name);
  file.replace(2048, 4, "DAT*");
  put16(2048 + 8, 5);
  file.replace(2048 + 10, 5, "hello");
  directory.write("old.lib", file);
  ASSERT_TRUE(checkLibrary(file, 0, 1024).problems.empty());

  LibraryFile* lib = gfOpenLibrary(heap, path("old.lib").c_str(), LM_READ_WRITE, 0, false);
  ASSERT_NE(lib, nullptr);
  EXPECT_EQ(lib->nodeSize, 1024u);
  EXPECT_EQ(lib->dataStart, 2048u);
  EXPECT_EQ(get(lib, "old.gfo"), "hello");
  std::map<std::string, std::string> expected{{"old.gfo", "hello"}};
  for (int i = 0; i < 120; ++i) {
    std::string entry = "n" + std::to_string(i * 37 % 120) + ".gfo";
    ASSERT_EQ(put(lib, entry, entry), 0);
  }
  ASSERT_EQ(lmCloseLibrary(lib), 0);
  CheckedLibrary checked = checkLibrary(bytes("old.lib"), 0, 1024);
  ASSERT_TRUE(checked.problems.empty()) << checked.problems.front();
  EXPECT_EQ(checked.entries.size(), 121u);
  EXPECT_GT(checked.nodeCount, 3u);
}

TEST_F(LibraryTest, RetryBoxAfterAShortWrite) {
  RetryResponder responder;
  ScopedResponder scoped(responder);
  LibraryFile* lib = create("retry.lib");
  ASSERT_EQ(lmOpenEntry(lib, "e", LM_ENTRY_WRITE, nullptr), 0);
  ASSERT_EQ(lmWriteEntry(lib, "abc", 3), 3);
  responder.answers = {IDRETRY};
  faultArm(FaultPoint::FileWrite, 1, 1);
  EXPECT_EQ(lmCloseEntry(lib), 0);
  faultReset();
  ASSERT_EQ(responder.texts.size(), 1u);
  EXPECT_EQ(responder.texts[0], "Out of space on disk, retry?");
  EXPECT_EQ(responder.captions[0], "Library Manager");
  EXPECT_EQ(responder.styles[0] & 0x0F, MB_RETRYCANCEL);
  EXPECT_NE(responder.styles[0] & MB_TASKMODAL, 0u);
  EXPECT_EQ(responder.beeps, 1);
  EXPECT_EQ(get(lib, "e"), "abc");

  ASSERT_EQ(lmOpenEntry(lib, "f", LM_ENTRY_WRITE, nullptr), 0);
  ASSERT_EQ(lmWriteEntry(lib, "abc", 3), 3);
  faultArm(FaultPoint::FileWrite, 1, -1);
  EXPECT_EQ(lmCloseEntry(lib), LM_ERR_DISK_FULL) << "Cancel, the default answer";
  faultReset();
  lmCloseLibrary(lib);
}

TEST_F(LibraryTest, ReadWriteOpenRetriesAfterFourSecondsOfThePlatformClock) {
  ASSERT_EQ(lmCreateLibrary(path("busy.lib").c_str(), nullptr), 0);
  clockFix(LocalTime{2026, 12, 27, 1, 0, 0, 0, 0}, 1000);
  faultArm(FaultPoint::FileOpen, 1, 1);
  LibraryFile* lib = gfOpenLibrary(heap, path("busy.lib").c_str(), LM_READ_WRITE, 0, true);
  faultReset();
  EXPECT_NE(lib, nullptr);
  EXPECT_GT(GetTickCount() - 1000, 4000u);
  lmCloseLibrary(lib);
  // Without the retry flag, or for reading, a failed open is final.
  faultArm(FaultPoint::FileOpen, 1, 1);
  EXPECT_EQ(gfOpenLibrary(heap, path("busy.lib").c_str(), LM_READ_WRITE, 0, false), nullptr);
  faultArm(FaultPoint::FileOpen, 1, 1);
  EXPECT_EQ(gfOpenLibrary(heap, path("busy.lib").c_str(), LM_READ, 0, true), nullptr);
  faultReset();
  clockRelease();
}

TEST_F(LibraryTest, HexTextOfAnEntry) {
  LibraryFile* lib = create("hex.lib");
  std::string content;
  for (int i = 0; i < 3993; ++i) content += static_cast<char>(i % 256);
  ASSERT_EQ(put(lib, "blob.bin", content, "not in the text"), 0);
  LmEntryInfo info{};
  ASSERT_EQ(lmEntryInfo(lib, "blob.bin", &info), 0);
  const uint32_t time = info.time;
  lmCloseLibrary(lib);
  char* text = nullptr;
  ASSERT_EQ(lmEntryToHexText(path("hex.lib").c_str(), "blob.bin", heap, &text), 0);
  std::string hex(text);
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < hex.size();) {
    std::size_t end = hex.find("\r\n", at);
    ASSERT_NE(end, std::string::npos) << "every line ends in CR LF";
    lines.push_back(hex.substr(at, end - at));
    at = end + 2;
  }
  unsigned sum = 0;
  for (char c : std::string("blob.bin")) sum += static_cast<unsigned char>(c);
  const std::string check(1, "0123456789ABCDEF"[sum % 16]);
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1], "Start of Zanthor Binary Data Section : Do NOT Edit");
  EXPECT_EQ(lines[2], "0" + check + "blob.bin 3993 " + std::to_string(time));
  EXPECT_EQ(lines[3].size(), 2u + 998 * 8);
  EXPECT_EQ(lines[3].substr(0, 18), "200302010007060504");
  EXPECT_EQ(lines[4], "2000000098") << "the second line covers the one byte left";
  EXPECT_EQ(lines[5], "1" + check + "blob.bin 3993 " + std::to_string(time));
  EXPECT_EQ(lines[6], "End of Zanthor Binary Data Section : No Source Expected After This Point");
  // Decoding the words gives the bytes back.
  std::string decoded;
  for (int line : {3, 4})
    for (std::size_t at = 2; at < lines[static_cast<std::size_t>(line)].size(); at += 8) {
      unsigned long word = std::stoul(lines[static_cast<std::size_t>(line)].substr(at, 8), nullptr, 16);
      for (int i = 0; i < 4; ++i) decoded += static_cast<char>(word >> (8 * i));
    }
  EXPECT_EQ(decoded.substr(0, 3993), content);

  ASSERT_EQ(lmEntryToHexText(path("hex.lib").c_str(), "none", heap, &text), LM_ERR_NOT_FOUND);
  EXPECT_STREQ(text, "");
  ASSERT_EQ(lmEntryToHexText(path("absent.lib").c_str(), "none", heap, &text), LM_ERR_NO_HANDLE);
  EXPECT_STREQ(text, "");
}

TEST(LibraryBytesTest, FindLastBytes) {
  const char text[] = "abcabcab";
  EXPECT_EQ(lmFindLastBytes(text, 8, "abc", 3), text + 3);
  EXPECT_EQ(lmFindLastBytes(text, 8, "ab", 2), text + 6);
  EXPECT_EQ(lmFindLastBytes(text, 8, "abd", 3), nullptr);
  EXPECT_EQ(lmFindLastBytes(text, 2, "abc", 3), nullptr);
  EXPECT_EQ(lmFindLastBytes(text, 8, "", 0), nullptr);
}

}  // namespace
