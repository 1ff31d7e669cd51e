// The table through which the statement loop reaches the setters and
// statement handlers.
#include "props/modify/statement_handlers.h"

namespace {

constexpr ModifyStatementHandlers kEngineHandlers = {
    gfModObjectAttribute, gfModColumn, gfModGraph, gfModColumnByNumber, gfModCreate, gfModDestroy, gfModTable,
};

const ModifyStatementHandlers* installed = &kEngineHandlers;

}  // namespace

const ModifyStatementHandlers& gfModStatementHandlers() { return *installed; }

void gfModSetStatementHandlers(const ModifyStatementHandlers* handlers) {
  installed = handlers != nullptr ? handlers : &kEngineHandlers;
}
