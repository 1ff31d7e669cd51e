// The library's start-up reads the locale through the step this subsystem
// hands it.
#include "format/library_steps.h"

#include "format/tests/locale_fixture.h"
#include "runtime/library_instance.h"
#include "runtime/objects/library_start.h"

namespace {

TEST_F(LocaleTest, LibraryStartUpReadsTheLocale) {
  ShLibSteps saved = shLibSteps();
  settings.write("WIN.INI", "[intl]\r\nsDecimal=,\r\nsThousand=.\r\n");
  fmtRegisterLibrarySteps();
  EXPECT_EQ(shLibInit(shGetLibraryInstance()), 1);
  EXPECT_EQ(fmtLocale().decimalSeparator, ',');
  EXPECT_EQ(fmtLocale().thousandsSeparator, '.');
  shLibTerm(0);
  shLibSteps() = saved;
  useIntl("");
}

}  // namespace
