// From DBMS names to driver files and dispatchers, through the module loader
// and a driver directory of copies of the test driver.
#include "data/dbi/dbi_driver.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>

#include "data/dbi/dbi_commands.h"
#include "data/dbi/dbi_text.h"
#include "data/dbi/tests/dbi_fixture.h"
#include "platform/kernel/module_table.h"
#include "platform/kernel/tests/temporary_directory.h"
#include "runtime/text/text_helpers.h"

namespace {

// Follows a DBMS name to a driver file name, a loaded library, a dispatcher and finally a block,
// and checks that each failure on the way gives up what was loaded. The fixture copies one test
// driver under many file names; its exports answer with different numbers, which shows the export
// that was bound. Blocks own their library and their duplicated texts, so dbiDestroyBlock must
// release both.
TEST(DbiDriverNames, FileNamesKeepTheLettersAsGiven) {
  struct Case {
    const char* dbms;
    const char* file;
  };
  // The name is "zt", up to three leading characters and "60w.dll": DB2 gives ztDB260w.dll, and O7
  // just ztO760w.dll. What follows the third character is not looked at, so "ODB/../x" passes
  // while "O/D" below is refused.
  const Case cases[] = {{"ODBC", "ztODB60w.dll"}, {"DB2", "ztDB260w.dll"}, {"abc", "ztabc60w.dll"},
                        {"O7", "ztO760w.dll"},    {"ODB/../x", "ztODB60w.dll"}};
  for (const Case& c : cases) {
    char file[kDbiDriverFileNameSize];
    EXPECT_TRUE(dbiDriverFileName(c.dbms, file)) << c.dbms;
    EXPECT_STREQ(file, c.file);
  }
  for (const char* refused : {"", "O/D", "../", "O.D", "a b", "\xC9TR"}) {
    // Starts non-empty to prove that a refusal clears the buffer.
    char file[kDbiDriverFileNameSize] = "x";
    EXPECT_FALSE(dbiDriverFileName(refused, file)) << refused;
    EXPECT_STREQ(file, "");
  }
}

// Every row of the dispatcher table: the file is found whatever its case,
// and the export bound is the one the row names.
TEST_F(DbiDriverTest, EachDriverFileBindsItsDispatcher) {
  struct Case {
    const char* dbms;
    const char* installedAs;
    int32_t dispatcher;  // the test driver's answer of that export
  };
  const Case cases[] = {
      {"TRA", "zttra60w.so", 1}, {"ODBC", "ZTODB60W.so", 2}, {"DB2", "ztdb260w.so", 2}, {"MVB", "ztmvb60w.so", 3},
      {"mvt", "ztMVT60w.so", 3}, {"MVC", "ztmvc60w.so", 4},  {"MVD", "ztmvd60w.so", 5}, {"OR6", "ztor660w.so", 6},
      {"OR7", "ztor760w.so", 6}, {"O71", "zto7160w.so", 6},  {"O72", "zto7260w.so", 6}, {"O73", "zto7360w.so", 6},
      {"OR8", "ztor860w.so", 6}, {"O81", "zto8160w.so", 6},  {"O82", "zto8260w.so", 6}, {"O83", "zto8360w.so", 6},
      {"MDI", "ztmdi60w.so", 7}, {"NET", "ztnet60w.so", 7},  {"IN4", "ztin460w.so", 8}, {"IN5", "ztin560w.so", 8},
      {"IN7", "ztin760w.so", 8}, {"ABC", "ztabc60w.so", 9},
  };
  for (const Case& c : cases) {
    install(c.installedAs);
    DbiBlock* created = dbiCreateBlock(heap, 0, c.dbms, nullptr);
    ASSERT_NE(created, nullptr) << c.dbms;
    EXPECT_EQ(gfSqlDispatch(created), c.dispatcher) << c.dbms;
    // The block keeps the DBMS name as the caller wrote it, not the three letters used for the
    // file.
    EXPECT_STREQ(created->dbmsName, c.dbms);
    EXPECT_EQ(created->heap, heap);
    std::string moduleName = std::string("zt") + c.dbms;
    // Five characters keep "zt" and three letters: "ztODBC" becomes "ztODB", then "ztODB60w". The
    // handle is found although the file was installed as ZTODB60W.so.
    moduleName = moduleName.substr(0, 5) + "60w";
    EXPECT_EQ(GetModuleHandle(moduleName.c_str()), created->module) << c.dbms;
    dbiDestroyBlock(created);
    EXPECT_EQ(GetModuleHandle(moduleName.c_str()), 0) << c.dbms;  // the library was freed with the block
  }
}

TEST_F(DbiDriverTest, LookupNamesTheExportOfAnUnknownFile) {
  install("ztxyz60w.so");
  HINSTANCE module = LoadDriverLibrary("ztxyz60w.dll");
  // LoadLibrary's 16-bit convention: a value below 32 is an error code, not a module.
  ASSERT_GE(module, 32);
  // A writable array, because the lookup changes the case of the name in place: a known file name
  // ends in lower case, an unknown one in upper case, from which the export name is formed.
  char fileName[] = "ztXyZ60w.dll";
  EXPECT_EQ(dbiLookupDispatcher(module, fileName), nullptr);  // ZT_XYZ_Rout is not exported
  EXPECT_STREQ(fileName, "ZTXYZ60W.DLL");
  char known[] = "ZTODB60W.DLL";
  // The same module serves for the known name too, since the copied test driver has that export
  // whatever its file is called.
  EXPECT_NE(dbiLookupDispatcher(module, known), nullptr);
  EXPECT_STREQ(known, "ztodb60w.dll");
  FreeLibrary(module);
}

TEST_F(DbiDriverTest, BlocksThatCannotBeMade) {
  install("ztsql60w.so");
  install("ztxyz60w.so");
  install("ztabc60w.so");
  install("ztodb60w.so");
  // Refused by name, in either case, although a matching file is installed.
  EXPECT_EQ(dbiCreateBlock(heap, 0, "SQLSERVER", nullptr), nullptr);
  EXPECT_EQ(dbiCreateBlock(heap, 0, "sql", nullptr), nullptr);
  EXPECT_EQ(GetModuleHandle("ztsql60w"), 0);  // not even loaded
  EXPECT_EQ(dbiCreateBlock(heap, 0, "NONE", nullptr), nullptr);  // no such file
  EXPECT_EQ(dbiCreateBlock(heap, 0, "XYZ", nullptr), nullptr);   // no dispatcher
  // This library did load; with no dispatcher found it has to be freed again.
  EXPECT_EQ(GetModuleHandle("ztxyz60w"), 0);
  EXPECT_EQ(dbiCreateBlock(heap, 0, "../ODBC", nullptr), nullptr);
  // The version check: the driver must answer 40.
  EXPECT_EQ(dbiCreateBlock(heap, 0x10, "ABC", nullptr), nullptr);
  EXPECT_EQ(GetModuleHandle("ztabc60w"), 0);
  DbiBlock* checked = dbiCreateBlock(heap, 0x20, "ODBC", nullptr);
  ASSERT_NE(checked, nullptr);
  EXPECT_EQ(checked->creationFlags, 0x20u);
  dbiDestroyBlock(checked);
}

TEST_F(DbiDriverTest, LongNamesKeep127CharactersAndDestroyFreesEverything) {
  install("ztodb60w.so");
  // 200 characters in total, well past the 127 that are kept.
  std::string name = "ODBC" + std::string(196, 'x');
  uint32_t before = livePieces();
  DbiBlock* created = dbiCreateBlock(heap, 0, name.c_str(), nullptr);
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(std::string(created->dbmsName), name.substr(0, 127));
  created->connection2 = shStrDup(heap, "two", 0);
  created->connection7 = shStrDup(heap, "secret", 0);
  created->dataSourceName = shStrDup(heap, "dsn", 0);
  // A literal, so text is not the block's to free; the quoted copy made from it on the next line
  // is.
  created->text = const_cast<char*>("it's");
  dbiQuoteText(created);
  created->extraText = shStrDup(heap, "extra", 0);
  dbiDestroyBlock(created);
  EXPECT_EQ(livePieces(), before);
}

}  // namespace
