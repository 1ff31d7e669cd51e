// The run-time services seen from the plug-in's side: a stream completed as
// a file and read with the run time's file routines, and service objects
// asked of a run time that lacks some of its routines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/kernel/module_table.h"
#include "plugin/host_context.h"
#include "plugin/internet_service.h"
#include "plugin/plugin_instance.h"
#include "plugin/tests/browser_fixture.h"

namespace {

// Fixture for tests that play a scripted application. A test calls startApplication, drives the
// stream entry points through plugin_, then checks the calls that the run time logged, either as
// whole lines or by prefix.
class ServicesTest : public BrowserTest {
 protected:
  // The script variable belongs to the process, so it is unset here to keep a later test from
  // inheriting this one's script.
  void TearDown() override {
    BrowserTest::TearDown();
    unsetenv("GF_ZTVM60W_SCRIPT");
  }
  // Looked up afresh on each call, because a test may destroy the instance and create another.
  ZTNETSCAPEPLUGIN* record() { return static_cast<ZTNETSCAPEPLUGIN*>(instance_.pdata); }

  // An application started with the stand-in playing `script`.
  void startApplication(const std::string& script) {
    // The script is written and named in the environment before the instance is created and
    // app.gfd delivered, so it is in place whichever step starts the run time.
    files_.write("application.script", script);
    setenv("GF_ZTVM60W_SCRIPT", files_.file("application.script").c_str(), 1);
    ASSERT_EQ(newInstance({}), NPERR_NO_ERROR);
    setWindow(page_, 100, 100);
    deliverFile("app.gfd");
    ASSERT_NE(record()->session, nullptr);
  }
  // rfind with position 0 can match only at the start of a line, so a prefix found further along
  // is not counted.
  int callsStartingWith(const std::string& prefix) const {
    std::vector<std::string> calls = runtimeCalls();
    return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                          [&](const std::string& line) { return line.rfind(prefix, 0) == 0; }));
  }
  bool hasCall(const std::string& line) const {
    std::vector<std::string> calls = runtimeCalls();
    return std::find(calls.begin(), calls.end(), line) != calls.end();
  }
};

TEST_F(ServicesTest, AStreamCompletedAsAFileIsReadDeliveredOnceAndItsBufferFreed) {
  struct Case {
    const char* name;
    const char* contents;  // null: no such file
    const char* delivered;
  };
  // An empty file still counts as a delivery, of zero bytes with the FNV hash at its starting
  // value; only a missing file delivers nothing.
  const Case cases[] = {
      {"data.txt", "hello file", " bytes=10 fnv=0xC3F40C17 text=\"hello file\""},
      {"empty.txt", "", " bytes=0 fnv=0x811C9DC5 text=\"\""},
      {"missing.txt", nullptr, nullptr},
  };
  for (const Case& item : cases) {
    // The counts below are per case, so the log of the previous pass is removed first.
    std::remove(logPath_.c_str());
    if (item.contents) files_.write(item.name, item.contents);
    startApplication("service Internet\ngeturl " + std::string(item.name) + "\n");
    IStreamSink* sink = record()->streamSink;
    ASSERT_NE(sink, nullptr) << item.name;
    // Taken after start-up, so the comparison at the end covers only blocks that the stream left
    // behind.
    int blocksBefore = liveBlocks;

    NPStream stream{};
    uint16_t stype = 0;
    char type[] = "text/plain";
    ASSERT_EQ(plugin_.newstream(&instance_, type, &stream, 0, &stype), NPERR_NO_ERROR);
    EXPECT_EQ(stype, NP_NORMAL);
    EXPECT_EQ(stream.pdata, sink);
    std::string path = files_.file(item.name);
    plugin_.asfile(&instance_, &stream, path.c_str());
    plugin_.destroystream(&instance_, &stream, NPRES_DONE);

    // The open is attempted in each case; a missing file logs result 0 and must then have no
    // matching close.
    EXPECT_TRUE(hasCall("OSFILEOPENREAD " + path + " -> " + (item.contents ? "1" : "0"))) << item.name;
    EXPECT_EQ(callsStartingWith("OSFILECLOSE 1"), item.contents ? 1 : 0) << item.name;
    if (item.delivered) {
      EXPECT_TRUE(hasCall("RTROUTINEEXECBYNAME InternetData object=100 arguments=1" + std::string(item.delivered)))
          << item.name;
      EXPECT_EQ(callsStartingWith("RTRETURNVALGET"), 1);
    }
    EXPECT_EQ(callsStartingWith("RTROUTINEEXECBYNAME"), item.delivered ? 1 : 0) << item.name;
    // The service object is released even when nothing was delivered.
    EXPECT_TRUE(hasCall("OB_CLEAR_INSTANCE_REF object=100")) << item.name;
    EXPECT_EQ(record()->streamSink, nullptr);
    EXPECT_EQ(liveBlocks, blocksBefore) << item.name;  // the file's bytes went back to the browser
    EXPECT_EQ(plugin_.destroy(&instance_, nullptr), NPERR_NO_ERROR);
  }
}

// Run-time routines a partial run time exports.
uint32_t gObjectsMade = 0;
NpValue gElement{};
// Numbers objects from 1, so the counter tells both whether any object was made and which came
// first.
uint16_t partialCreate(void*, const char*, uint32_t* object) {
  *object = ++gObjectsMade;
  return 1;
}
void partialSetField(void*, uint32_t, uint16_t, const NpValue*) {}
uint32_t partialCreateArray(void*, uint32_t, uint16_t) { return 1; }
NpValue* partialIndex(void*, uint32_t, uint32_t) { return &gElement; }
uint32_t partialDuplicate(uint32_t, const char*, uint32_t) { return 1; }

template <typename Routine>
FARPROC exported(Routine routine) {
  // The signature is lost in this cast, so a caller must cast back to the routine's real type
  // before calling it.
  return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(routine));
}

TEST_F(ServicesTest, EachObjectRoutineIsTestedBeforeAnyServiceObjectIsMade) {
  const ModuleExport all[] = {
      {"RT_CREATE_OBINST", exported(partialCreate)},
      {"OB_SET_FIELD", exported(partialSetField)},
      {"OT_ARRAY_CREATE_UNBOUNDED", exported(partialCreateArray)},
      {"ZTSTG_STRDUP", exported(partialDuplicate)},
      {"OT_ARRAY_INDEX", exported(partialIndex)},
  };
  const std::size_t count = sizeof all / sizeof all[0];
  // With five routines, passes 0 to 4 each leave out one, and pass 5 skips none and is the success
  // case.
  for (std::size_t missing = 0; missing <= count; ++missing) {
    std::vector<ModuleExport> exports;
    for (std::size_t i = 0; i < count; ++i) {
      if (i != missing) exports.push_back(all[i]);
    }
    ModuleDefinition definition;
    definition.name = "PARTIALVM";
    // The definition only points into the vector, which therefore lives until the module is
    // unregistered at the end of the pass.
    definition.exports = exports.data();
    definition.exportCount = exports.size();
    HMODULE module = registerModule(definition);
    ASSERT_NE(module, 0);
    ZTNETSCAPEPLUGIN owner{};
    owner.runtimeModule = module;
    auto* context = new HostContext(&owner);
    context->AddRef();
    gObjectsMade = 0;
    // Starts non-zero so that the 0 expected on failure proves GetService wrote it.
    uint32_t object = 77;
    uint32_t result = context->GetService(nullptr, "KEYWORD", nullptr, &object);
    if (missing < count) {
      EXPECT_EQ(result, NP_RESULT_FAILED) << all[missing].name;
      EXPECT_EQ(object, 0u);
      EXPECT_EQ(gObjectsMade, 0u) << all[missing].name;
    } else {
      EXPECT_EQ(result, NP_RESULT_OK);
      EXPECT_EQ(object, 1u);
    }
    // A count of zero shows that GetService left no extra reference on the context, whether it
    // failed or succeeded.
    EXPECT_EQ(context->Release(), 0u);
    unregisterModule(module);
  }
}

TEST_F(ServicesTest, ARunTimeWithoutItsScriptRoutinesDeliversNothingAndStillLetsTheSinkGo) {
  ModuleDefinition definition;
  definition.name = "EMPTYVM";
  HMODULE module = registerModule(definition);
  ZTNETSCAPEPLUGIN owner{};
  owner.runtimeModule = module;
  auto* service = new InternetService(&owner);
  service->AddRef();
  // Tried first with three bytes in memory, then with no bytes and the path of a file this test
  // never writes; both must fail.
  EXPECT_EQ(service->DeliverInternetData("x", "abc", 3, nullptr, 5, nullptr), NP_RESULT_FAILED);
  EXPECT_EQ(service->DeliverInternetData("x", nullptr, 0, files_.file("none").c_str(), 5, nullptr),
            NP_RESULT_FAILED);
  EXPECT_EQ(service->Release(), 0u);
  unregisterModule(module);
}

}  // namespace
