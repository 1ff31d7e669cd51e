// The messages of the update, in the engine module's string table.
#pragma once

constexpr unsigned GF_MSG_UPDATE_FAILED = 14055;  // "%s\r\n\r\nNo changes made to database.\r\n\r\n%s"
constexpr unsigned GF_MSG_NO_UPDATE = 14087;      // "Gridform does not have UPDATE capability."
constexpr unsigned GF_MSG_ROW_CHANGED = 14088;    // "Row changed between retrieve and update."
constexpr unsigned GF_MSG_KEY_NOT_UNIQUE = 14089;  // "Key is not unique."
constexpr unsigned GF_MSG_TRANSACTION_ERROR = 14094;  // "Transaction error: %s"
// A failure on the host's connection, which the update neither commits nor
// rolls back: what was sent before stays in the host's transaction.
constexpr unsigned GF_MSG_UPDATE_FAILED_HOST = 14240;
constexpr unsigned GF_MSG_UPDATE_STOPPED = 14241;  // the host stopped the update at a statement
