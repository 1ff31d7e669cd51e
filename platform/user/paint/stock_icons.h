// The pictures of the stock icons (IDI_*), 32 × 32 pixels each, as rows of
// characters: '.' transparent, any other one a colour. Internal to USER.
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/win_types.h"

struct StockIcon {
  WORD id;
  const char* const* rows;  // 32 rows of 32 characters
};

// The stock icon with resource number `id`, or nullptr.
const StockIcon* findStockIcon(WORD id);

// The colour one character of a picture stands for.
COLORREF stockIconColor(char pixel);
