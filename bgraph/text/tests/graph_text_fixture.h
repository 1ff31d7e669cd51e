// A pool heap, the engine's strings and a WIN.INI of the test's own for the
// graph text and value tests.
#pragma once

#include <string>

#include "format/tests/locale_fixture.h"
#include "runtime/memory/pool_heap.h"

class GraphTextTest : public LocaleTest {
 protected:
  void SetUp() override {
    LocaleTest::SetUp();
    useIntl("iDate=0\r\n");
    heap = shPoolCreate(0);
  }
  void TearDown() override { shPoolDestroy(heap); }

  PoolHeap* heap = nullptr;
  const uint32_t tag = 0;
};
