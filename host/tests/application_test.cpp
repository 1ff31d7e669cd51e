// Applications run by the three plug-in libraries through the host: the
// service objects the run time asks for, URLs fetched, posted and opened for
// it, the data delivered to its script, the differences of the two
// application libraries, and what the three export.
#include <gtest/gtest.h>

#include <cstdint>

#include "host/tests/host_fixture.h"
#include "platform/kernel/module_table.h"

namespace {

const std::string kSecure = kPluginDirectory + "/ztsplug60.so";
const std::string kApplication = kPluginDirectory + "/ztaplug60.so";

const std::string kEmbed =
    R"(<embed type="application/x-zanthor" src="app.gfd" width=200 height=100 APPLICATION="orders" COMMANDPARM="-x">)";

// The 32-bit FNV-1a hash, in the form the run time's notes show: each byte is mixed in by
// exclusive or before the multiplication, which wraps at 32 bits. No bytes at all give 0x811C9DC5.
// The bytes are read as unsigned char, since a negative char would flip the upper bits too.
std::string fnvHex(const std::string& bytes) {
  uint32_t hash = 2166136261u;
  for (unsigned char c : bytes) hash = (hash ^ c) * 16777619u;
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", hash);
  return text;
}

// Supplies the file that kEmbed names as src, so that the page has a stream to deliver.
class ApplicationTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    site_.write("app.gfd", "application");
  }
};

// Objects are numbered from 100 in the order they are made: internet gives 100, Keyword 101 and
// ContextInformation 102. Printer is refused with object 0 and makes none, so three creations are
// counted for four requests.
TEST_F(ApplicationTest, ServicesAreMadeByNameWithoutRegardToCase) {
  playApplication("service internet\nservice Keyword\nservice ContextInformation\nservice Printer\n");
  runPage(kEmbed, "window\ndeliver all\n");
  EXPECT_TRUE(noted("RT_CREATE_OBINST session=set class=\"Inet\" -> object=100")) << runtimeLog();
  EXPECT_TRUE(noted("OB_SET_FIELD object=100 field=2 boolean 0"));
  // The service object goes to field 3, so that field 2 keeps the boolean.
  EXPECT_TRUE(noted("OB_SET_FIELD object=100 field=3 service set"));
  EXPECT_TRUE(noted("GetService internet -> 0x00000000 object=100"));

  EXPECT_TRUE(noted("RT_CREATE_OBINST session=set class=\"PluginContextKeyword\" -> object=101"));
  EXPECT_TRUE(noted("OB_SET_FIELD object=101 field=2 boolean 0"));
  // Field 3 takes the names and field 4 the values of the embed's attributes, in page order and
  // with the names spelled as written, so the two arrays pair up by position.
  EXPECT_TRUE(noted("OB_SET_FIELD object=101 field=3 array [string \"type\",string \"src\",string \"width\","
                    "string \"height\",string \"APPLICATION\",string \"COMMANDPARM\"]"))
      << runtimeLog();
  EXPECT_TRUE(noted("OB_SET_FIELD object=101 field=4 array [string \"application/x-zanthor\",string \"app.gfd\","
                    "string \"200\",string \"100\",string \"orders\",string \"-x\"]"));
  EXPECT_EQ(notedCount("OT_ARRAY_CREATE_UNBOUNDED element=0x0006FFFF zero=0"), 2);
  EXPECT_EQ(notedCount("ZTSTG_STRDUP with a wrong heap"), 0);

  EXPECT_TRUE(noted("RT_CREATE_OBINST session=set class=\"PluginContextInformation\" -> object=102"));
  EXPECT_TRUE(noted("OB_SET_FIELD object=102 field=2 boolean 0"));
  // The boolean is the one field set on this object: notedCount matches the beginning of a line,
  // so setting another field would raise the count.
  EXPECT_EQ(notedCount("OB_SET_FIELD object=102"), 1);
  EXPECT_TRUE(noted("GetService Printer -> 0x80040400 object=0"));
  EXPECT_EQ(notedCount("RT_CREATE_OBINST"), 3);
}

TEST_F(ApplicationTest, AFetchedURLArrivesWholeInInternetDataAndItsSinkGoes) {
  std::string small = "first answer";
  std::string large;
  // The letters advance by 7 and shift by one more every 251 bytes, so the text does not simply
  // repeat every 26 and a lost or misplaced piece is likely to change the hash.
  for (int i = 0; i < 200000; ++i) large += static_cast<char>('A' + (i * 7 + i / 251) % 26);
  site_.write("small.txt", small);
  site_.write("large.bin", large);
  playApplication("service Internet\ngeturl large.bin\n");
  // The page's own stream goes first, since large.bin is requested by the application and is
  // pending only once that runs.
  std::string log = runPage(kEmbed, "window\ndeliver app.gfd\ndeliver large.bin\n");
  EXPECT_NE(log.find("stream large.bin type application/octet-stream -> 0 stype 1"), std::string::npos) << log;
  EXPECT_TRUE(noted("OB_INSERT_INSTANCE_REF object=100")) << runtimeLog();
  EXPECT_TRUE(noted("RTROUTINEEXECBYNAME InternetData object=100 arguments=1 bytes=200000 fnv=" + fnvHex(large)))
      << runtimeLog();
  EXPECT_TRUE(noted("RTRETURNVALGET"));
  EXPECT_TRUE(noted("OB_CLEAR_INSTANCE_REF object=100"));

  std::remove(site_.file("ztvm60w.log").c_str());
  playApplication("service Internet\ngeturl small.txt\n");
  runPage(kEmbed, "window\ndeliver app.gfd\ndeliver small.txt\n");
  EXPECT_TRUE(noted("RTROUTINEEXECBYNAME InternetData object=100 arguments=1 bytes=12 fnv=" + fnvHex(small) +
                    " text=\"first answer\""))
      << runtimeLog();
}

TEST_F(ApplicationTest, ANewRequestReleasesTheSinkItReplaces) {
  site_.write("one.txt", "one");
  site_.write("two.txt", "two");
  playApplication("service Internet\ngeturl one.txt\ngeturl two.txt\n");
  // Only the page's stream is delivered, so both requests stay unanswered and the InternetData
  // routine is not called.
  runPage(kEmbed, "window\ndeliver app.gfd\n");
  std::string calls = runtimeLog();
  // The search below runs backwards from this note, so it finds only a clearing that was noted
  // before the second request.
  std::size_t second = calls.find("GetURL two.txt");
  ASSERT_NE(second, std::string::npos) << calls;
  // The first sink's reference is cleared as the second request replaces it.
  EXPECT_NE(calls.rfind("OB_CLEAR_INSTANCE_REF object=100", second), std::string::npos) << calls;
  EXPECT_EQ(notedCount("OB_INSERT_INSTANCE_REF"), 2);
  EXPECT_EQ(notedCount("OB_CLEAR_INSTANCE_REF"), 2);  // the second at the end of the instance
  EXPECT_EQ(notedCount("RTROUTINEEXECBYNAME"), 0);
}

TEST_F(ApplicationTest, APostSendsTheHeadersThenTheDataAndItsAnswerIsDelivered) {
  site_.write("orders.cgi", "accepted");
  // A request's words are separated by blanks, so a blank inside one is written \s and a line end
  // \r\n; a lone - stands for no headers.
  playApplication("service Internet\nposturl orders.cgi Content-Type:\\stext/plain\\r\\n\\r\\n id=7&qty=2\n"
                  "posturl plain.cgi - raw\\sbytes\nposturl ../outside.cgi - x\n");
  std::string log = runPage(kEmbed, "window\ndeliver app.gfd\ndeliver orders.cgi\n");
  // Headers and data are counted together: 24 characters of header, 4 for the two line ends and 10
  // of data make 38.
  EXPECT_NE(log.find("posted orders.cgi length 38 body \"Content-Type: text/plain\\r\\n\\r\\nid=7&qty=2\""),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("posted plain.cgi length 9 body \"raw bytes\""), std::string::npos) << log;
  // The site has no file plain.cgi, so the post itself succeeds and only its answer is missing.
  EXPECT_NE(log.find("no answer for plain.cgi"), std::string::npos) << log;
  EXPECT_NE(log.find("refused URL ../outside.cgi -> 10"), std::string::npos) << log;
  EXPECT_TRUE(noted("PostURL orders.cgi -> 0x00000000")) << runtimeLog();
  EXPECT_TRUE(noted("PostURL plain.cgi -> 0x00000000"));
  EXPECT_TRUE(noted("PostURL ../outside.cgi -> 0x80040400"));
  // The answer comes to the latest request's sink, and the browser notifies.
  EXPECT_TRUE(noted("RTROUTINEEXECBYNAME InternetData object=100 arguments=1 bytes=8 fnv=" + fnvHex("accepted") +
                    " text=\"accepted\""))
      << runtimeLog();
  EXPECT_NE(log.find("notified orders.cgi"), std::string::npos) << log;
}

TEST_F(ApplicationTest, AHyperlinkLeavesThePage) {
  playApplication("service Internet\nhyperlink http://example.org/next.html\n");
  std::string log = runPage(kEmbed, "window\ndeliver all\n");
  EXPECT_NE(log.find("navigate http://example.org/next.html target _top (not followed)"), std::string::npos) << log;
  EXPECT_TRUE(noted("Hyperlink http://example.org/next.html -> 0x00000000")) << runtimeLog();
}

TEST_F(ApplicationTest, EachLibraryHandsTheRunTimeItsBooleanAndOnlyTheSecureOneMarksTheSession) {
  struct Case {
    std::string plugin;
    const char* boolean;
    const char* mark;
  };
  // The second value is the boolean expected in field 2 of all three service objects, the third
  // the mark in the stop call: the secure library alone has 1 and -65.
  for (const Case& item : {Case{kPlugin, "0", "0"}, Case{kSecure, "1", "-65"}, Case{kApplication, "0", "0"}}) {
    std::remove(site_.file("ztvm60w.log").c_str());
    // Internet comes last, so here it is object 102, the one whose service goes to field 3.
    playApplication("service Keyword\nservice ContextInformation\nservice Internet\n");
    std::string log = runPage(kEmbed, "window\ndeliver all\n", item.plugin);
    EXPECT_EQ(log.find("box "), std::string::npos) << log;
    for (int object : {100, 101, 102}) {
      EXPECT_TRUE(noted("OB_SET_FIELD object=" + std::to_string(object) + " field=2 boolean " + item.boolean))
          << item.plugin << "\n" << runtimeLog();
    }
    EXPECT_TRUE(noted("OB_SET_FIELD object=102 field=3 service set")) << item.plugin;
    EXPECT_TRUE(noted(std::string("FN_PLUGINSTOP session=set value1=1 value2=2 child=0 mark=") + item.mark))
        << item.plugin << "\n" << runtimeLog();
  }
}

TEST_F(ApplicationTest, TheApplicationLibrariesRefuseReportsWithTheirOwnMessages) {
  for (const std::string& plugin : {kSecure, kApplication}) {
    // The embed names a GRIDFORM instead of an APPLICATION, which these two libraries answer with
    // a message box before the run time notes anything.
    std::string log = runPage(
        R"(<embed type="application/vnd.zanthor6-s" src="app.gfd" width=100 height=80 GRIDFORM="sales">)",
        "window\ndeliver all\n", plugin);
    // Their string table holds ids 1001 to 1008 alone: a text shows that
    // 1001 and 1003 were loaded.
    EXPECT_NE(log.find("caption=\"Zanthor\" text=\"Error loading Zanthor Plug-In!\\n\\nMake sure the run-time has "
                       "been installed properly.\\n\\nOne or more required routines were not found.\""),
              std::string::npos)
        << log;
    EXPECT_FALSE(site_.exists("ztvm60w.log")) << plugin;
  }
}

TEST_F(ApplicationTest, TheApplicationLibrariesLoadTheRunTimeOnlyFromTheirOwnDirectory) {
  TemporaryDirectory installed;
  // The plug-in is copied alone, so no run time lies beside it, while the search path still offers
  // the directory it came from.
  std::filesystem::copy_file(kSecure, installed.file("ztsplug60.so"));
  setLibrarySearchPath({kPluginDirectory});
  std::string log = runPage(kEmbed, "window\ndeliver all\n", installed.file("ztsplug60.so"));
  // The path is not part of the fixture, so it is emptied here and does not carry over to later
  // tests.
  setLibrarySearchPath({});
  EXPECT_NE(log.find("\\n\\nThe Zanthor run-time DLLs could not be loaded.\""), std::string::npos) << log;
  EXPECT_FALSE(site_.exists("ztvm60w.log"));
}

TEST_F(ApplicationTest, TheThreeLibrariesExportTheirEntryPointsAndDescribeThemselves) {
  struct Case {
    std::string plugin;
    std::string description;
    bool engine;
  };
  const Case cases[] = {
      {kPlugin,
       "library GFPLUG60 MIMEType \"application/gridform\" FileExtents \"gfr\" FileOpenName \"Gridform (*.gfr)\" "
       "exports WEP@1 NP_GETENTRYPOINTS@1818 NP_INITIALIZE@1819 NP_SHUTDOWN@1820 GF_PLUGINSTOP@251 GFSQLGETSYNTAX@121 "
       "GF_IMPORTDLGPROC@104 GFGETITEMTYPE@148 GFMODIFYEXPRDLGPROC@186 GFCROSSTABDEFDYNAMIC@188 GFEXPRDIALOG@189",
       true},
      {kSecure,
       "library ZTSPLUG60 MIMEType \"application/vnd.zanthor6-s\" FileExtents \"ztd\" FileOpenName \"Zanthor "
       "(*.ztd)\" exports WEP@1 NP_GETENTRYPOINTS@100 NP_INITIALIZE@101 NP_SHUTDOWN@102",
       false},
      {kApplication,
       "library ZTAPLUG60 MIMEType \"application/vnd.zanthor6-s|application/vnd.zanthor6\" FileExtents \"ztd|ztd\" "
       "FileOpenName \"Zanthor (*.ztd)|Zanthor (*.ztd)\" exports WEP@1 NP_GETENTRYPOINTS@100 NP_INITIALIZE@101 "
       "NP_SHUTDOWN@102",
       false},
  };
  for (const Case& item : cases) {
    std::string symbols = commandOutput("nm -D --defined-only " + item.plugin);
    for (const char* name : {" NP_GETENTRYPOINTS", " NP_INITIALIZE", " NP_SHUTDOWN", " WEP", " moduleEntry",
                             " moduleResources", " npLibraryDescription"}) {
      EXPECT_NE(symbols.find(std::string(name) + "\n"), std::string::npos) << item.plugin << name;
    }
    // Comparing with the flag checks both ways: the engine must export the routine and the other
    // two must not.
    EXPECT_EQ(symbols.find(" GFSQLGETSYNTAX\n") != std::string::npos, item.engine) << item.plugin;
    // The engine's library start is in GFPLUG60 alone, defined or wanted.
    EXPECT_EQ(commandOutput("nm -D " + item.plugin).find("shLibInit") != std::string::npos, item.engine)
        << item.plugin;
    std::string log = runPage(kEmbed, "destroy\n", item.plugin);
    EXPECT_NE(log.find(item.description + "\n"), std::string::npos) << log;
  }
}

}  // namespace
