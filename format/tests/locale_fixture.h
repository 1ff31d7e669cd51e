// A WIN.INI of the test's own in a temporary settings directory, and the
// engine module registered so that the locale's names can be loaded.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "format/locale.h"
#include "platform/kernel/tests/temporary_directory.h"
#include "engine/engine_module.h"

class LocaleTest : public ::testing::Test {
 protected:
  void SetUp() override { gfEngineRegister(); }

  // Replaces WIN.INI with an [intl] section of the given lines and reloads.
  void useIntl(const std::string& lines) {
    settings.write("WIN.INI", "[windows]\r\nload=\r\n[intl]\r\n" + lines);
    fmtLoadLocale();
  }

  TemporarySettingsDirectory settings;
};
