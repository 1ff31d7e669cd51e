// Relayout after the rows of a control changed: the row store, sorting,
// filtering and sharing call gfLayoutRecalc through this header, which the
// page layout defines.
#pragma once

#include "render/page_layout/page_layout.h"
