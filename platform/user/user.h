// Everything USER offers, for callers that want it all at once.
#pragma once

#include "platform/user/clipboard.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/help.h"
#include "platform/user/icon.h"
#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "platform/user/message_box.h"
#include "platform/user/messages.h"
#include "platform/user/paint.h"
#include "platform/user/rect.h"
#include "platform/user/stock_bitmaps.h"
#include "platform/user/system_metrics.h"
#include "platform/user/window.h"
#include "platform/user/wsprintf.h"
