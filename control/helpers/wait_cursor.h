// The wait cursor now lives with the user-interface helpers of the runtime;
// this header keeps the row layer's includes building until they name the
// runtime's header themselves, and then goes.
#pragma once

#include "runtime/ui/wait_cursor.h"
