// The retrieval entries of a control that never fetches rows itself.
#include "data/retrieval.h"

int tblRetrieve(ReportObject* /*report*/, int16_t /*flag*/, int32_t /*argument*/) { return -1; }

int tblFetchMoreRows(ReportObject* /*report*/, int16_t /*argument*/) { return 0; }

void tblEndFetch(ReportObject* /*report*/) {}
