// The host driving the real plug-in library: exported names, pages whose
// streams arrive in the order the script chooses, URLs outside the page's
// directory, a run time that is not beside the plug-in, and the picture of
// the window.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "host/tests/host_fixture.h"
#include "platform/kernel/module_table.h"

namespace {

// Drives the plug-in library through whole pages and reads back the host's log, the run time's
// notes and the picture of the window. A page test writes the files its embed names into the site
// directory before runPage, whose script decides when the window is given and when the streams
// arrive. The run time starts only after these files have come, so a missing ztvm60w.log shows
// that it was not started. Two tests look at the exported names instead, and the last runs the
// host as a program of its own.
TEST_F(HostTest, ThePluginLibraryExportsItsEntryPointsByName) {
  std::string symbols = commandOutput("nm -D --defined-only " + kPlugin);
  for (const char* name : {" NP_GETENTRYPOINTS", " NP_INITIALIZE", " NP_SHUTDOWN", " WEP", " moduleEntry"}) {
    // The blank before and the line end after the name make it match a whole symbol, not a part of
    // a longer one.
    EXPECT_NE(symbols.find(std::string(name) + "\n"), std::string::npos) << name;
  }
}

// Hosts and the run time find these routines by their plain names.
TEST_F(HostTest, TheEngineRoutinesFoundByNameAreExportedUnderTheirPlainNames) {
  const char* const names[] = {"GFEXPRDIALOG",     "GFMODIFYEXPRDLGPROC", "SAVEROWSETLISTS",  "LOADROWSETLISTS",
                               "GFWINPROC",        "GFMESSAGEBOXDLGPROC", "GFWINPROCEDIT",    "GFWINPROCLISTBOX",
                               "GFWINPROCSTATIC",  "GFPRTABORTPROC",      "GFPRTABORTDLG",    "GF_IMPORTDLGPROC",
                               "GFGETITEMTYPE",    "GFCROSSTABDEFDYNAMIC", "GFSQLGETSYNTAX"};
  const std::string symbols = commandOutput("nm -D --defined-only " + kPlugin);
  HMODULE module = LoadLibrary(kPlugin.c_str());
  // By the Windows convention a result below 32 is an error code and not a module, so the test
  // stops before looking up names in it.
  ASSERT_GE(module, 32) << "the plug-in library loads through the platform";
  for (const char* name : names) {
    // nm marks a global code symbol with T; a name mangled by C++ would not match.
    EXPECT_NE(symbols.find(" T " + std::string(name) + "\n"), std::string::npos) << name;
    EXPECT_NE(GetProcAddress(module, name), nullptr) << name;
  }
  FreeLibrary(module);
}

TEST_F(HostTest, StreamsArriveInTheScriptsOrderAndTheStartWaitsForAllThree) {
  site_.write("sales.gfd", "page data");
  site_.write("one.pbl", "library one");
  site_.write("two.pbl", "library two");
  // The names LIBRARY and library count alike and each adds a file, whichever quotes its value
  // has.
  std::string log = runPage(
      R"(<embed type="application/x-zanthor" src="sales.gfd" width=320 height=240 LIBRARY="one.pbl" library='two.pbl' COMMANDPARM="go">)",
      "deliver two.pbl\nwindow\ndeliver sales.gfd\ndeliver one.pbl\nwindow 500 400\n");
  EXPECT_NE(log.find("stream two.pbl type application/octet-stream -> 0 stype 3"), std::string::npos) << log;
  EXPECT_NE(log.find("stream sales.gfd type application/x-zanthor -> 0 stype 3"), std::string::npos) << log;
  EXPECT_EQ(log.find("box "), std::string::npos) << log;
  std::istringstream calls(runtimeLog());
  // Two lines are expected, the start and the stop: the window given after the first stream does
  // not start the run time early, and the later size of 500 by 400 adds no note.
  std::string start, stop, extra;
  std::getline(calls, start);
  std::getline(calls, stop);
  EXPECT_FALSE(std::getline(calls, extra)) << runtimeLog();
  // Files are listed as they arrived, not as the page names them, and the size is the page's,
  // since the first window command gives none.
  EXPECT_NE(start.find("libraries=[" + local("two.pbl") + ";" + local("sales.gfd") + ";" + local("one.pbl") +
                       "] files=3 window=0 width=320 height=240"),
            std::string::npos)
      << start;
  EXPECT_NE(start.find("object=null command=\"go\" value1=0 session=null value2=0 child=0 context=set"),
            std::string::npos)
      << start;
  EXPECT_EQ(stop, "FN_PLUGINSTOP session=set value1=1 value2=2 child=0 mark=0");
}

TEST_F(HostTest, URLsOutsideThePagesDirectoryAreRefused) {
  TemporaryDirectory elsewhere;
  elsewhere.write("secret.pbl", "not the page's");
  // Climbs from the site to the other directory; the two further tries are a web address and an
  // absolute path.
  std::string outside = std::filesystem::relative(elsewhere.file("secret.pbl"), site_.path()).string();
  site_.write("page.gfd", "page data");
  std::string log = runPage("<embed type=application/x-zanthor src=page.gfd width=100 height=80 LIBRARY=" + outside +
                                " LIBRARY=http://elsewhere.example/x.pbl LIBRARY=" + elsewhere.file("secret.pbl") +
                                ">",
                            "window\ndeliver all\n");
  EXPECT_NE(log.find("refused URL " + outside + " -> 10"), std::string::npos) << log;
  EXPECT_NE(log.find("refused URL http://elsewhere.example/x.pbl -> 10"), std::string::npos) << log;
  EXPECT_NE(log.find("refused URL " + elsewhere.file("secret.pbl") + " -> 10"), std::string::npos) << log;
  EXPECT_FALSE(site_.exists("ztvm60w.log"));  // the instance still waits for its libraries
}

TEST_F(HostTest, TheRunTimeLoadsOnlyFromThePluginsOwnDirectory) {
  TemporaryDirectory installed;
  std::filesystem::copy_file(kPlugin, installed.file("gfplug60.so"));
  setLibrarySearchPath({GF_PLUGIN_DIRECTORY});  // a ztvm60w.so the search path would find
  site_.write("page.gfd", "page data");
  std::string log = runPage("<embed type=application/x-zanthor src=page.gfd width=100 height=80>",
                            "window\ndeliver all\n", installed.file("gfplug60.so"));
  setLibrarySearchPath({});
  EXPECT_NE(log.find("caption=\"Zanthor\" text=\"Error loading Zanthor Plug-In!\\n\\nMake sure the run-time has "
                     "been installed properly.\\n\\nThe Zanthor run-time DLLs could not be loaded.\""),
            std::string::npos)
      << log;
  EXPECT_FALSE(site_.exists("ztvm60w.log"));
}

TEST_F(HostTest, AFileOfAnotherVersionBlocksTheStartAndThePictureIsWritten) {
  site_.write("page.gfd", "page data");
  site_.write("OLD.ZUD", "old library");
  std::string png = site_.file("shown.png");
  // The answer is set before the deliveries, because it serves the next message box and the box
  // opens while the streams are delivered.
  std::string log = runPage("<embed type=application/x-zanthor src=page.gfd width=120 height=90 LIBRARY=OLD.ZUD>",
                            "answer OK\nwindow\ndeliver all\npng " + png + "\n");
  EXPECT_NE(log.find("does not match the version of the run-time currently installed.\" answer=1"), std::string::npos)
      << log;
  EXPECT_NE(log.find("style=0x2000"), std::string::npos) << log;
  EXPECT_FALSE(site_.exists("ztvm60w.log"));
  // A PNG file begins with one byte that is not a letter, followed by the letters PNG.
  EXPECT_EQ(site_.read("shown.png").substr(1, 3), "PNG");
  EXPECT_NE(commandOutput("file " + png).find("120 x 90"), std::string::npos);
}

TEST_F(HostTest, TheUserClicksTypesAndChoosesAsTheScriptSays) {
  site_.write("page.gfd", "page data");
  std::string log = runPage("<embed type=application/x-zanthor src=page.gfd width=100 height=80>",
                            "window\ndeliver all\nclick 10 10\nrightclick 5 5\ndoubleclick 3 3\nkey RETURN\n"
                            "key ctrl+C\ntype abc\nmenu 7\nanswer NO\nkey NOSUCH\ndeliver gone.pbl\n");
  // Looks for a second "cannot" after the first. Without a first one the search starts at 0 and
  // passes too, so the next check is what proves that there is one.
  EXPECT_EQ(log.find("cannot", log.find("cannot") + 1), std::string::npos) << log;
  EXPECT_NE(log.find("line 11: cannot key"), std::string::npos) << log;
  EXPECT_NE(log.find("line 12: nothing pending for gone.pbl"), std::string::npos) << log;
}

TEST_F(HostTest, TheProgramRunsAPageByHand) {
  site_.write("page.gfd", "page data");
  site_.write("page.html", "<embed type=application/x-zanthor src=page.gfd width=64 height=48>");
  // The shell prints the exit status, which commandOutput drops. The program inherits the log path
  // set in SetUp, so its notes are found in the site, and without a script it gives the window and
  // delivers every stream.
  std::string output = commandOutput(std::string(GF_HOST_PROGRAM) + " " + kPlugin + " " + site_.file("page.html") +
                                     "; echo status=$?");
  EXPECT_NE(output.find("NPP_New -> 0"), std::string::npos) << output;
  EXPECT_NE(output.find("NP_SHUTDOWN -> 0"), std::string::npos) << output;
  EXPECT_NE(output.find("status=0"), std::string::npos) << output;
  EXPECT_NE(runtimeLog().find("FN_PLUGINSTOP"), std::string::npos);
}

}  // namespace
