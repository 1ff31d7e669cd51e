// Everything USER offers, for callers that want it all at once.
#pragma once

#include "platform/user/clipboard.h"
#include "platform/user/controls/controls.h"
#include "platform/user/dialogs/dialog.h"
#include "platform/user/dialogs/help.h"
#include "platform/user/dialogs/menu.h"
#include "platform/user/dialogs/message_box.h"
#include "platform/user/input/input.h"
#include "platform/user/messages/messages.h"
#include "platform/user/paint/icon.h"
#include "platform/user/paint/paint.h"
#include "platform/user/paint/stock_bitmaps.h"
#include "platform/user/paint/system_metrics.h"
#include "platform/user/rect.h"
#include "platform/user/windows/window.h"
#include "platform/user/wsprintf.h"
