// The plug-in entry points against tables of several sizes and versions.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "plugin/browser_services.h"
#include "plugin/callbacks.h"
#include "plugin/entry_points.h"

namespace {

// A browser table in a buffer larger than the record, with `size` and
// `version` as a browser of that kind would set them.
struct BrowserTable {
  // Zeroed, so every callback a test does not set is null. The alignment makes the cast in funcs()
  // valid for a byte buffer, and the extra 64 bytes leave room for sizes beyond the record.
  alignas(NPNetscapeFuncs) unsigned char bytes[sizeof(NPNetscapeFuncs) + 64] = {};
  NPNetscapeFuncs* funcs() { return reinterpret_cast<NPNetscapeFuncs*>(bytes); }
};

struct InitializeCase {
  std::size_t size;
  uint16_t version;
  NPError expected;
};

TEST(EntryPointsTest, InitializeChecksVersionThenSize) {
  // The pair 0x00FF and 0x0100 marks the border: the low byte, the minor version, may be anything
  // here, while a major version of 1 is refused. The two sizes around NP_BROWSER_FUNCS_MIN_SIZE
  // show that the minimum itself is accepted.
  const InitializeCase cases[] = {
      {NP_BROWSER_FUNCS_MIN_SIZE, 0x0000, NPERR_NO_ERROR},
      {NP_BROWSER_FUNCS_MIN_SIZE - 1, 0x0000, NPERR_INVALID_FUNCTABLE_ERROR},
      {NP_BROWSER_FUNCS_MIN_SIZE + 40, 0x000B, NPERR_NO_ERROR},
      {NP_BROWSER_FUNCS_MIN_SIZE, 0x00FF, NPERR_NO_ERROR},
      {NP_BROWSER_FUNCS_MIN_SIZE, 0x0100, NPERR_INCOMPATIBLE_VERSION_ERROR},
      {4, 0x0100, NPERR_INCOMPATIBLE_VERSION_ERROR},  // the version is looked at first
      {4, 0x0009, NPERR_INVALID_FUNCTABLE_ERROR},
  };
  for (const InitializeCase& c : cases) {
    // Drops the table of the pass before, which was a local of that pass and is gone. It also lets
    // a refused call be seen to leave no table behind.
    NP_SHUTDOWN();
    BrowserTable table;
    table.funcs()->size = static_cast<uint16_t>(c.size);
    table.funcs()->version = c.version;
    EXPECT_EQ(NP_INITIALIZE(table.funcs()), c.expected) << "size " << c.size << " version " << c.version;
    // Compares addresses: the library keeps the browser's own table, not a copy, so the table must
    // outlive its use.
    EXPECT_EQ(npBrowserFuncs(), c.expected == NPERR_NO_ERROR ? table.funcs() : nullptr);
  }
  NP_SHUTDOWN();
  EXPECT_EQ(NP_INITIALIZE(nullptr), NPERR_INVALID_FUNCTABLE_ERROR);
}

TEST(EntryPointsTest, ShutdownForgetsTheTableAndMayBeRepeated) {
  BrowserTable table;
  table.funcs()->size = NP_BROWSER_FUNCS_MIN_SIZE;
  ASSERT_EQ(NP_INITIALIZE(table.funcs()), NPERR_NO_ERROR);
  EXPECT_EQ(NP_SHUTDOWN(), NPERR_NO_ERROR);
  EXPECT_EQ(npBrowserFuncs(), nullptr);
  EXPECT_EQ(NP_SHUTDOWN(), NPERR_NO_ERROR);
  // A second table at another address, so the check below cannot pass on a pointer left from the
  // first.
  BrowserTable again;
  again.funcs()->size = NP_BROWSER_FUNCS_MIN_SIZE;
  EXPECT_EQ(NP_INITIALIZE(again.funcs()), NPERR_NO_ERROR);
  EXPECT_EQ(npBrowserFuncs(), again.funcs());
  NP_SHUTDOWN();
}

TEST(EntryPointsTest, EntryPointsFillTheCallbackTable) {
  NPPluginFuncs funcs;
  // The fill pattern shows which fields are written: one the call skips keeps 0xAB bytes, so even
  // the null event entry must have been stored on purpose.
  std::memset(&funcs, 0xAB, sizeof funcs);
  funcs.size = NP_PLUGIN_FUNCS_MIN_SIZE;
  void* javaClass = funcs.javaClass;
  ASSERT_EQ(NP_GETENTRYPOINTS(&funcs), NPERR_NO_ERROR);
  EXPECT_EQ(funcs.size, NP_PLUGIN_FUNCS_MIN_SIZE);
  EXPECT_EQ(funcs.version, 9);
  EXPECT_EQ(funcs.newp, &NPP_New);
  EXPECT_EQ(funcs.destroy, &NPP_Destroy);
  EXPECT_EQ(funcs.setwindow, &NPP_SetWindow);
  EXPECT_EQ(funcs.newstream, &NPP_NewStream);
  EXPECT_EQ(funcs.destroystream, &NPP_DestroyStream);
  EXPECT_EQ(funcs.asfile, &NPP_StreamAsFile);
  EXPECT_EQ(funcs.writeready, &NPP_WriteReady);
  EXPECT_EQ(funcs.write, &NPP_Write);
  EXPECT_EQ(funcs.print, &NPP_Print);
  EXPECT_EQ(funcs.event, nullptr);
  EXPECT_EQ(funcs.urlnotify, &NPP_URLNotify);
  EXPECT_EQ(funcs.javaClass, javaClass);  // behind urlnotify: the browser's
}

TEST(EntryPointsTest, ShortOrMissingCallbackTablesAreLeftAlone) {
  NPPluginFuncs funcs;
  std::memset(&funcs, 0xCD, sizeof funcs);
  funcs.size = NP_PLUGIN_FUNCS_MIN_SIZE - 1;
  // Compared with the whole record afterwards, so the size must be checked before any field is
  // written.
  NPPluginFuncs before = funcs;
  EXPECT_EQ(NP_GETENTRYPOINTS(&funcs), NPERR_INVALID_FUNCTABLE_ERROR);
  EXPECT_EQ(std::memcmp(&funcs, &before, sizeof funcs), 0);
  EXPECT_EQ(NP_GETENTRYPOINTS(nullptr), NPERR_INVALID_FUNCTABLE_ERROR);
}

}  // namespace
