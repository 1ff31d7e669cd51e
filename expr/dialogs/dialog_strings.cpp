// The texts of the expression dialog's and the filter check's messages.
#include "expr/dialogs/dialog_strings.h"

#include <iterator>

const StringResource exprDialogStringTable[] = {
    {GF_STR_EXPR_NOT_BOOLEAN, "Expression does not evaluate to true/false."},
    {GF_STR_EXPR_HAS_AGGREGATE, "Expression cannot contain an aggregate function."},
    {GF_STR_PRODUCT_CAPTION, "Gridform"},
    {GF_STR_EXPR_OK, "Expression is OK."},
    {GF_STR_EXPR_NULL, "NULL expression is not valid."},
};

const std::size_t exprDialogStringTableCount = std::size(exprDialogStringTable);
