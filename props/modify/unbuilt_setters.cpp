// The CREATE, DESTROY and TABLE statements are not built yet: each refuses
// its statement, so that Modify reports the statement's position in its one
// error text and changes nothing for it.
#include "props/modify/statement_handlers.h"

int gfModCreate(ModifyContext*) { return 1; }

int gfModDestroy(ModifyContext*) { return 1; }

int gfModTable(ModifyContext*) { return 1; }
