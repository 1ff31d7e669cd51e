// The expression dialog's and the filter check's messages in the engine
// module's string table.
#pragma once

#include <cstddef>

#include "platform/kernel/module_resources.h"

constexpr unsigned GF_STR_EXPR_NOT_BOOLEAN = 14096;
constexpr unsigned GF_STR_EXPR_HAS_AGGREGATE = 14009;
constexpr unsigned GF_STR_EXPR_NOT_VALID = 14008;
constexpr unsigned GF_STR_PRODUCT_CAPTION = 14146;
constexpr unsigned GF_STR_EXPR_OK = 14151;
constexpr unsigned GF_STR_EXPR_NULL = 14152;

extern const StringResource exprDialogStringTable[];
extern const std::size_t exprDialogStringTableCount;
