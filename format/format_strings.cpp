// The display-format strings of the engine module's string table, as data.
// The parse names come in alphabetical pairs (short, long) whose months the
// locale code knows by position; "MAY" is both the short and the long form.
#include "format/format_strings.h"

// Entries are found by arithmetic on the ids, so an id may not move without its base constant and
// the loops that count from it. The parse names leave out 710 to 719, and the loader jumps from
// 709 to 720: its index 10 is "JUL", pair 5, which its month list maps to 7. Names may have at
// most 29 characters to fit the locale record, and the parse names stay upper case for the date
// parser. Message ids follow the compile result codes, so a new result needs its text at the
// matching place.
const StringResource fmtStringTable[] = {
    {700, "APR"},       {701, "APRIL"},    {702, "AUG"},      {703, "AUGUST"},
    {704, "DEC"},       {705, "DECEMBER"}, {706, "FEB"},      {707, "FEBRUARY"},
    {708, "JAN"},       {709, "JANUARY"},
    {720, "JUL"},       {721, "JULY"},     {722, "JUN"},      {723, "JUNE"},
    {724, "MAR"},       {725, "MARCH"},    {726, "MAY"},      {727, "MAY"},
    {728, "NOV"},       {729, "NOVEMBER"}, {730, "OCT"},      {731, "OCTOBER"},
    {732, "SEP"},       {733, "SEPTEMBER"},

    {734, "Jan"},       {735, "Feb"},      {736, "Mar"},      {737, "Apr"},
    {738, "May"},       {739, "Jun"},      {740, "Jul"},      {741, "Aug"},
    {742, "Sep"},       {743, "Oct"},      {744, "Nov"},      {745, "Dec"},

    {746, "January"},   {747, "February"}, {748, "March"},    {749, "April"},
    {750, "May"},       {751, "June"},     {752, "July"},     {753, "August"},
    {754, "September"}, {755, "October"},  {756, "November"}, {757, "December"},

    {758, "Sun"},       {759, "Mon"},      {760, "Tue"},      {761, "Wed"},
    {762, "Thu"},       {763, "Fri"},      {764, "Sat"},

    {765, "Sunday"},    {766, "Monday"},   {767, "Tuesday"},  {768, "Wednesday"},
    {769, "Thursday"},  {770, "Friday"},   {771, "Saturday"},

    {7010, "Format is valid."},
    {7011, "Format too large."},
    {7012, "Invalid color specified in format."},
    {7013, "Too many sections specified in format."},
    {7014, "Bad character in format."},
    {7015, "Unknown key specified in format. e.g. [xxx] where xxx is unknown."},
    {7016, "Too many periods found in format."},
    {7017, "Unexpected end of format string."},
    {7018, "Invalid format."},
    {7019, "Month should be specified using m, mm, mmm or mmmm."},
    {400, "Day should be specified using d, dd, ddd or dddd."},
    {401, "Year should be specified using yy or yyyy."},
    {402, "Hour should be specified using h or hh."},
    {403, "Seconds should be specified using s or ss"},
    {404, "Minutes should be specified using m or mm"},
    {405, "Time should be specified using AM/PM, am/pm, a/p or A/P."},
    {406, "Microseconds allows up to nnnnnn."},
};

// Counted here because the header declares the array without a size, so sizeof cannot be applied
// to it in other sources. Entries added to the table are included automatically.
const std::size_t fmtStringTableCount = sizeof(fmtStringTable) / sizeof(fmtStringTable[0]);
