// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "teacher/store/Database.h"

namespace tevrix::teacher {

// The version of the schema this program writes.
int CurrentSchemaVersion();

// Brings the database's schema up to the current version, each step in a
// transaction of its own (an interrupted migration leaves the last whole
// version). A database of a later version than this program knows is
// refused with DatabaseError rather than written to.
void MigrateSchema(Database& database);

// The version the database holds; 0 for a database without the schema.
int SchemaVersion(Database& database);

} // namespace tevrix::teacher
