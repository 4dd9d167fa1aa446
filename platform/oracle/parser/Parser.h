#pragma once

#include "platform/oracle/parser/Ast.h"

#include <QString>

namespace nexar::oracle {

// Parses one Oracle statement (SELECT, INSERT, UPDATE, DELETE, an anonymous block of procedure
// calls and DML, SET ROLE, or DDL, which is only recognised). A trailing ';' is allowed.
// Syntax it does not know raises EDatabaseError naming the token and its position.
Statement parseStatement(const QString& sql);

} // namespace nexar::oracle
