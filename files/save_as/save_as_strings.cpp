// The file types the Save-As dialog offers, in the order of their filter
// indexes (1 to 21).
#include "files/save_as/save_as_strings.h"

#include <iterator>

const StringResource saveAsStringTable[] = {
    {SAVEAS_STR_FILTERS_1, "CSV|*.csv|CSV with headers|*.csv|Dbase 2|*.dbf|Dbase 3|*.dbf|DIF|*.dif|"},
    {SAVEAS_STR_FILTERS_2,
     "Excel|*.xls|Excel with headers|*.xls|Excel5|*.xls|Excel5 with headers|*.xls|HTML Table|*.htm|"
     "Kestrova Report|*.gfr|SQL|*.sql|"},
    {SAVEAS_STR_FILTERS_3, "SYLK|*.xls|SYLK with headers|*.xls|Text|*.txt|Text with headers|*.txt|"},
    {SAVEAS_STR_FILTERS_4, "WKS|*.wks|WKS with headers|*.wks|WK1|*.wk1|WK1 with headers|*.wk1|Windows Metafile|*.wmf|"},
};

const std::size_t saveAsStringTableCount = std::size(saveAsStringTable);
