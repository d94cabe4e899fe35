#pragma once

#include <QStringList>

class TDatabase;

enum class SchemaState { Missing, Partial, Complete };

// How many of the program's tables the connected database has: none, some, or all.
SchemaState InspectSchema(TDatabase& db);
// Creates every table, view, index and initial row of the engine in one transaction.
void CreateSchema(TDatabase& db);
// Makes the script's plain (not unique) indexes that the database lacks: a database made
// before an index joined the script gets it at start-up.
void EnsureIndexes(TDatabase& db);
// Adds the script's column layouts of grids that the database has no layout for.
void EnsureShippedLayouts(TDatabase& db);
// The program's table names (34).
const QStringList& SchemaTables();
