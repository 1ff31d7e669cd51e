// The library's start-up reads the locale and registers the edit-mask
// classes through the steps this subsystem hands it; its exit unregisters
// them.
#include "format/library_steps.h"

#include "format/edit_mask/control/mask_control.h"
#include "format/edit_mask/control/spin_window.h"
#include "format/tests/locale_fixture.h"
#include "platform/user/windows/window.h"
#include "runtime/library_instance.h"
#include "runtime/objects/library_start.h"

namespace {

TEST_F(LocaleTest, LibraryStartUpReadsTheLocaleAndRegistersTheMaskClasses) {
  ShLibSteps saved = shLibSteps();
  settings.write("WIN.INI", "[intl]\r\nsDecimal=,\r\nsThousand=.\r\n");
  fmtRegisterLibrarySteps();
  EXPECT_EQ(shLibInit(shGetLibraryInstance()), 1);
  EXPECT_EQ(fmtLocale().decimalSeparator, ',');
  EXPECT_EQ(fmtLocale().thousandsSeparator, '.');
  WNDCLASS found{};
  EXPECT_TRUE(GetClassInfo(0, EM_EDIT_CLASS, &found));
  EXPECT_EQ(found.lpfnWndProc, emWindowProc);
  EXPECT_TRUE(GetClassInfo(shGetLibraryInstance(), EM_SPIN_CLASS, &found));
  shLibTerm(0);
  EXPECT_FALSE(GetClassInfo(0, EM_EDIT_CLASS, &found));
  shLibSteps() = saved;
  useIntl("");
}

}  // namespace
