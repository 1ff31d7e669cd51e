// The setters and statement handlers that Modify's statement loop hands a
// statement to once it knows what the statement names: the attribute
// setters of drawing objects, of columns and of graphs, the column-number
// form, and the CREATE, DESTROY and TABLE statements. The loop calls them
// through one table so that a test can stand in for them.
#pragma once

#include <cstdint>

struct ModifyContext;
struct ObjectRecord;

// Each returns the statement handler result: 0 applied, 1 failed, -1 done.
struct ModifyStatementHandlers {
  // Drawing objects of every kind but column, graph and crosstab definition;
  // the lexer stands after the "=".
  int (*objectAttribute)(ModifyContext* context, ObjectRecord* object, char* attribute);
  // A column, by its object (null when no object shows it) and number.
  int (*column)(ModifyContext* context, ObjectRecord* object, char* attribute, int16_t columnNumber);
  int (*graph)(ModifyContext* context, ObjectRecord* object, char* attribute);
  // "#n.attribute=value": 1 when the statement began with a column number
  // (`result` then holds the statement's result), 0 when it did not.
  int (*columnByNumber)(ModifyContext* context, int* result);
  // The lexer stands after the statement word.
  int (*create)(ModifyContext* context);
  int (*destroy)(ModifyContext* context);
  int (*table)(ModifyContext* context);
};

// The handlers the loop calls.
const ModifyStatementHandlers& gfModStatementHandlers();

// Replaces the handlers (null: the engine's own again). For tests.
void gfModSetStatementHandlers(const ModifyStatementHandlers* handlers);

// The engine's own handlers.
int gfModObjectAttribute(ModifyContext* context, ObjectRecord* object, char* attribute);
int gfModColumn(ModifyContext* context, ObjectRecord* object, char* attribute, int16_t columnNumber);
int gfModGraph(ModifyContext* context, ObjectRecord* object, char* attribute);
int gfModColumnByNumber(ModifyContext* context, int* result);
int gfModCreate(ModifyContext* context);
int gfModDestroy(ModifyContext* context);
int gfModTable(ModifyContext* context);
