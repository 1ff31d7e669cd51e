// The row and database strings of the engine module's string table, as data.
#include "data/data_strings.h"

#include "data/dbi/dbi_connect.h"
#include "data/query/query_criteria.h"
#include "data/row_lookup.h"
#include "data/sql/select_words.h"
#include "data/update/update_messages.h"

// Maps message and keyword identifiers to their texts, so code that reports errors or builds SQL
// can look a text up by number. Texts with %s are templates, and the code that fills them must
// pass as many strings as there are markers: two for GF_MSG_UPDATE_FAILED, one for
// GF_MSG_CANNOT_CONNECT. The blanks in the SQL words are part of the data: the clause words are
// padded to nine characters, as in three blanks, WHERE and one blank, and SQLWORD_PAD is nine
// blanks to match.
const StringResource dataStringTable[] = {
    {GF_MSG_BANDS_EXCEED_PAGE, "Height of bands exceeds page, increase paper size"},
    {GF_MSG_CANNOT_CONNECT, "Cannot connect!\r\n\r\n%s"},
    {GF_MSG_NO_TRANSACTION,
     "Database transaction information not available.\r\n\r\nCall SetTrans or SetTransObject function."},
    {GF_MSG_ERROR_CAPTION, "Gridform Error"},
    {GF_MSG_QUERY_ASCENDING, "Ascending"},
    {GF_MSG_QUERY_DESCENDING, "Descending"},
    {GF_MSG_QUERY_NOT_SORTED, "(not sorted)"},
    {GF_MSG_QUERY_NOT_A_NUMBER, "The criterion of a number column must be a number."},
    {GF_MSG_UPDATE_FAILED, "%s\r\n\r\nNo changes made to database.\r\n\r\n%s"},
    {GF_MSG_NO_UPDATE, "Gridform does not have UPDATE capability."},
    {GF_MSG_ROW_CHANGED, "Row changed between retrieve and update."},
    {GF_MSG_KEY_NOT_UNIQUE, "Key is not unique."},
    {GF_MSG_TRANSACTION_ERROR, "Transaction error: %s"},
    {GF_MSG_UPDATE_FAILED_HOST,
     "%s\r\n\r\nChanges sent before this statement stay in the host's transaction.\r\n\r\n%s"},
    {GF_MSG_UPDATE_STOPPED, "The update was stopped before this statement."},
    {SQLWORD_CONVERSION_FAILED, "Internal error occurred during conversion."},
    {SQLWORD_DOT, "."},
    {SQLWORD_COMMA, ", "},
    {SQLWORD_PAD, "         "},
    {SQLWORD_GROUP_BY, "GROUP BY "},
    {SQLWORD_ALL, "ALL "},
    {SQLWORD_ASC, "ASC"},
    {SQLWORD_WHERE, "   WHERE "},
    {SQLWORD_ORDER_BY, "ORDER BY "},
    {SQLWORD_DESC, "DESC"},
    {SQLWORD_DISTINCT, "DISTINCT "},
    {SQLWORD_UNION, "   UNION "},
    {SQLWORD_SELECT, "  SELECT "},
    {SQLWORD_FROM, "    FROM "},
    {SQLWORD_OPEN, "("},
    {SQLWORD_CLOSE, ")"},
    {SQLWORD_AND, "and"},
    {SQLWORD_HAVING, "  HAVING "},
    {SQLWORD_HOLDLOCK, " HOLDLOCK"},
};

// Computed here because the header declares the array without a bound, so sizeof works only beside
// the definition; a new row is counted by itself.
const std::size_t dataStringTableCount = sizeof(dataStringTable) / sizeof(dataStringTable[0]);
