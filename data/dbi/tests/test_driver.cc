// The driver library the block-creation tests load under many file names:
// it exports every dispatcher name a driver file may be asked for, each
// answering with a number of its own, and answers the version question with
// 40 except through ZT_ABC_Rout.
#include "data/dbi/dbi_block.h"

namespace {

int32_t answer(DbiBlock* block, int32_t code) {
  if (block->command == DBI_CMD_CHECK_VERSION) block->result = code == 9 ? 39 : kDbiDriverVersion;
  return code;
}

}  // namespace

extern "C" {
int32_t TraceMainDispatcher(DbiBlock* block) { return answer(block, 1); }
int32_t ZT_ODBC_Rout(DbiBlock* block) { return answer(block, 2); }
int32_t ZT_MORVANE_Rout(DbiBlock* block) { return answer(block, 3); }
int32_t ZT_MVC_Rout(DbiBlock* block) { return answer(block, 4); }
int32_t ZT_MVD_Rout(DbiBlock* block) { return answer(block, 5); }
int32_t ZT_ORACLE_Rout(DbiBlock* block) { return answer(block, 6); }
int32_t ZT_MDI_Rout(DbiBlock* block) { return answer(block, 7); }
int32_t ZT_INF_Rout(DbiBlock* block) { return answer(block, 8); }
int32_t ZT_ABC_Rout(DbiBlock* block) { return answer(block, 9); }
}
