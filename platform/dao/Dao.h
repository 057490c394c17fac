// The data-access layer: DAO's model of databases, recordsets and table
// definitions over SQLite files.  Its interface speaks no SQLite, so another
// database could stand behind it.
#pragma once
#include "platform/dao/DaoError.h"
#include "platform/dao/DaoTypes.h"
#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/TableDef.h"
#include "platform/dao/Workspace.h"
