#pragma once

#include <QStringList>

namespace nexar::errors {

// The statements the error dialog sends, as lines.

// The user-facing wording of a raw error message, bound as the text parameter "1"; one row with
// the column MENSAGEM.
QStringList mensagemErroSql();
// Has the accounting package record the inconsistencies it found.
QStringList gravaInconsistenciaSql();
// Resets the package's inconsistencies and empties the table they were recorded in.
QStringList zeraInconsistenciaSql();
// The recorded inconsistencies, with the first 250 characters of the description as DESCRICAO.
QStringList inconsistenciaSql();

} // namespace nexar::errors
