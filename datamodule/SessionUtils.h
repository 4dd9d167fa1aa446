#pragma once

#include "platform/core/Variant.h"

#include <QImage>
#include <QString>
#include <optional>

namespace nexar::db {
class Query;
}

namespace nexar::datamodule {

// Questions about the database session the module runs in. Each opens its own temporary query
// on "Data_Base" and frees it on every exit path; database errors reach the caller.

// The server's date and time, in days.
double DataHoraServidor();
// The database user of the session.
QString UsuarioBanco();
// The session's current company.
Variant EmpresaAtual();
// The company's name in capitals; "<Todas>" for codes of 0 or less; empty when there is none.
QString NomeEmpresa(double empresa);
// The current company's logo; none when there is no logo or anything fails.
std::optional<QImage> LogotipoEmpresa();
// The first column of the first row of "SELECT field FROM table WHERE keyField = :1 [AND (cond)]";
// null when no row matches. Callers pass only constant table, field, key and condition texts.
Variant BuscaValor(const QString& tabela, const QString& campo, const QString& campoChave,
                   const QString& condicao, const Variant& chave);
// The statement lines BuscaValor sends.
QStringList BuscaValorSql(const QString& tabela, const QString& campo, const QString& campoChave,
                          const QString& condicao);
// The host's connection parameters from the session table, as NAME=VALUE lines each ended by
// CR LF; the rows are deleted.
QString SincronizaParametros();
// Replaces every occurrence of old text, scanning on after each replacement.
QString SubstituiTexto(const QString& texto, const QString& antigo, const QString& novo);
// SubstituiTexto on every line of a query's statement.
void SubstituiNoSQL(db::Query& query, const QString& antigo, const QString& novo);

} // namespace nexar::datamodule
