/*
 * Wraps one in-memory SQLite connection, opened through the driver's connection type, so tests can
 * set data up directly and then query it the way application code would. raw sends text straight
 * to sqlite3_exec. query, scalar, rowsAsText, exec and execError all go through the connection's
 * execute and see whatever it does to the SQL. query is the base that scalar and rowsAsText
 * reduce, and execError turns a thrown EDatabaseError into its message. addRoutine writes a
 * routine row to a catalog table and makes the connection reload its routines; createErpSchema
 * uses raw and addRoutine to lay out empty tables and routines.
 */
#include "OracleFixture.h"

#include "platform/core/Exception.h"
#include "platform/db/RowStore.h"

#include <sqlite3.h>

namespace nexar::test {

// ":memory:" gives each fixture a private database that is dropped with conn_, so no two tests
// share data.
OracleFixture::OracleFixture() : conn_(db::SqliteConnection::open(QStringLiteral(":memory:"))) {}

// sqlite3_exec runs each semicolon-separated statement in turn and stops at the first failure, so
// statements before a failing one in the same batch stay applied.
void OracleFixture::raw(const QString& sql) {
    char* error = nullptr;
    // No callback is passed, so any rows a statement returns are discarded; only success or
    // failure matters here.
    if (sqlite3_exec(conn_->handle(), sql.toUtf8().constData(), nullptr, nullptr, &error) !=
        SQLITE_OK) {
        // The message is copied before sqlite3_free releases SQLite's buffer, so the exception
        // never refers to freed memory.
        const QString message = QString::fromUtf8(error);
        sqlite3_free(error);
        throw EDatabaseError(message);
    }
}

// Column metadata is read from the cursor before fetching, and the store is sized to that column
// count so every fetched row has one slot per column.
OracleFixture::Result OracleFixture::query(const QString& sql, const db::ParamList& params) {
    auto cursor = conn_->execute(sql, params);
    Result r;
    r.columns = cursor->columns();
    db::RowStore store(static_cast<int>(r.columns.size()));
    // The empty body is deliberate: fetch does the work in the condition, and the loop ends when
    // it reports no more rows.
    while (cursor->fetch(store)) {
    }
    // Each cell is copied out of the store into a plain Variant vector, so the Result does not
    // depend on the store or cursor once query returns.
    for (std::size_t row = 0; row < store.rowCount(); ++row) {
        std::vector<Variant> values;
        for (int c = 0; c < store.columnCount(); ++c)
            values.push_back(store.value(row, c));
        r.rows.push_back(values);
    }
    return r;
}

// A row (1, null, 'um') becomes "1|NULL|um". A text cell that holds the word NULL prints the same
// as a real null.
QStringList OracleFixture::rowsAsText(const QString& sql, const db::ParamList& params) {
    QStringList out;
    for (const auto& row : query(sql, params).rows) {
        QStringList cells;
        for (const Variant& v : row)
            cells << (v.isNull() ? QStringLiteral("NULL") : v.toString());
        out << cells.join('|');
    }
    return out;
}

// Takes the first column of the first row and ignores everything else; with no rows it returns a
// default Variant instead of throwing.
Variant OracleFixture::scalar(const QString& sql, const db::ParamList& params) {
    Result r = query(sql, params);
    if (r.rows.empty())
        return {};
    return r.rows[0][0];
}

// Returns the cursor's affected-row count; errors are not caught here and reach the caller as
// exceptions.
qint64 OracleFixture::exec(const QString& sql, const db::ParamList& params) {
    return conn_->execute(sql, params)->rowsAffected();
}

// Only EDatabaseError is caught, so any other exception still reaches the test; success gives the
// fixed text "no error".
QString OracleFixture::execError(const QString& sql, const db::ParamList& params) {
    try {
        exec(sql, params);
    } catch (const EDatabaseError& e) {
        return e.message();
    }
    return QStringLiteral("no error");
}

// The catalog table is created on first use, and INSERT OR REPLACE keyed on name means adding a
// routine under an existing name overwrites its kind, result type and body.
void OracleFixture::addRoutine(const QString& name, const QString& kind, const QString& resultType,
                               const QString& body) {
    raw(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS \"NEXAR$ROUTINES\"(name TEXT PRIMARY KEY, kind TEXT, "
        "result_type TEXT, body TEXT)"));
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(conn_->handle(),
                       "INSERT OR REPLACE INTO \"NEXAR$ROUTINES\" VALUES (?1, ?2, ?3, ?4)", -1,
                       &stmt, nullptr);
    // The UTF-8 arrays hold the encoded text alive for the length of the bind calls.
    const QByteArray values[] = {name.toUtf8(), kind.toUtf8(), resultType.toUtf8(), body.toUtf8()};
    for (int i = 0; i < 4; ++i)
        sqlite3_bind_text(stmt, i + 1, values[i].constData(), -1, SQLITE_TRANSIENT);
    sqlite3_step(stmt);
    sqlite3_finalize(stmt);
    // The reload comes after the row is written so the connection picks up the new or replaced
    // routine before the next statement.
    conn_->reloadRoutines();
}

// Routine bodies use ?1 and ?2 for the routine's arguments by position: PERMISSAO_EMPRESA gives 1
// only when its argument is 1 or 7, REFORMATA_COD_RASTREABILIDADE returns its second argument
// unchanged, and FAILS raises the ORA-20001 text that SessionTest expects back.
void OracleFixture::addStandardRoutines() {
    // Both procedures append one VALUES tuple to this prefix, writing a key and value into the
    // temporary session table.
    const QString set =
        QStringLiteral("INSERT OR REPLACE INTO temp.\"NEXAR$SESSION\"(key, value) VALUES ");
    addRoutine("NEXAR.SET_NLS_PARAMETERS", "PROCEDURE", "",
               set + "('NLS_DATE_FORMAT', 'DD/MM/YYYY')");
    addRoutine("NEXAR.PKG_NEXAR.SET_EMPRESA", "PROCEDURE", "", set + "('EMPRESA', ?1)");
    addRoutine("NEXAR.PKG_NEXAR.GET_EMPRESA", "FUNCTION", "NUMBER",
               "SELECT nexar_session('EMPRESA')");
    addRoutine("NEXAR.PERMISSAO_EMPRESA", "FUNCTION", "NUMBER",
               "SELECT CASE WHEN ?1 IN (1, 7) THEN 1 ELSE 0 END");
    addRoutine("NEXAR.PKG_ERRO.MENSAGEM_ERRO", "FUNCTION", "VARCHAR2", "SELECT 'Erro: ' || ?1");
    addRoutine("NEXAR_PCP.PKG_PARAMETROS.REFORMATA_COD_RASTREABILIDADE", "FUNCTION", "VARCHAR2",
               "SELECT ?2");
    addRoutine("NEXAR.FAILS", "PROCEDURE", "", "SELECT nexar_raise('ORA-20001: falhou')");
}

// Each name is quoted whole, so "NEXAR_FIS.EMPRESA" is one SQLite table whose name contains the
// dot. The column types keep their Oracle spellings as declared types.
void createErpSchema(OracleFixture& f) {
    struct Table {
        const char* name;
        const char* columns;
    };
    static const Table tables[] = {
        {"NEXAR_FIS.EMPRESA", "CODIGO_EMPRESA NUMBER, RAZAO_SOCIAL VARCHAR2(60), UF VARCHAR2(2), "
                              "CIDADE VARCHAR2(40), LOGOTIPO BLOB, SIF NUMBER"},
        {"NEXAR_FIS.INCONSISTENCIA_CONTABILIZACAO",
         "CODIGO_EMPRESA NUMBER, DATA DATE, CHAVE NUMBER, ESPECIE VARCHAR2(30), DOCUMENTO "
         "VARCHAR2(30), "
         "DESCRICAO_ERRO VARCHAR2(4000)"},
        {"NEXAR.NEXAR_SESSION", "NAME VARCHAR2(60), C_VALUE VARCHAR2(200), N_VALUE NUMBER"},
        {"NEXAR_RH.FUNCIONARIO", "CODIGO_FUNCIONARIO NUMBER, NOME VARCHAR2(60), USERNAME "
                                 "VARCHAR2(30), VISUALIZAR_REGIOES NUMBER"},
        {"NEXAR_VEN.PARAMETROS",
         "CODIGO_EMPRESA NUMBER, FILTRO_DIGITACAO_PEDIDO VARCHAR2(1), EXIBE_PROD_EXPEDICAO NUMBER"},
        {"NEXAR_VEN.ROMANEIO",
         "SEQUENCIAL_ROMANEIO NUMBER, DATA DATE, PLACA_VEICULO VARCHAR2(10), "
         "NUMERO_LACRE VARCHAR2(20), CODIGO_EMPRESA NUMBER, SEQUENCIAL_REGIAO_VENDA NUMBER, "
         "CODIGO_MOTORISTA NUMBER, NUMERO_CONTAINER VARCHAR2(20)"},
        {"NEXAR_VEN.PEDIDO",
         "SEQUENCIAL_PEDIDO NUMBER, SEQUENCIAL_ROMANEIO NUMBER, ID_EQUIPE_VENDA NUMBER, "
         "SEQUENCIAL_REGIAO_VENDA NUMBER, CODIGO_EMPRESA NUMBER, CODIGO_CLIENTE NUMBER, "
         "CODIGO_REPRESENTANTE NUMBER, DATA_EMISSAO DATE, DATA_FATURAMENTO DATE, "
         "OBSERVACAO VARCHAR2(400)"},
        {"NEXAR_VEN.EQUIPE_VENDA", "ID_EQUIPE_VENDA NUMBER, DESCRICAO VARCHAR2(60)"},
        {"NEXAR_VEN.EQUIPE_VENDA_USUARIO", "ID_EQUIPE_VENDA NUMBER, USERNAME VARCHAR2(30)"},
        {"NEXAR_FIN.REGIAO_VENDA", "SEQUENCIAL_REGIAO_VENDA NUMBER, NOME VARCHAR2(60)"},
        {"NEXAR_FIN.REGIAO_USUARIO", "SEQUENCIAL_REGIAO_VENDA NUMBER, USUARIO VARCHAR2(30)"},
        {"NEXAR_VEN.ITEM_PEDIDO",
         "SEQUENCIAL_ITEM_PEDIDO NUMBER, SEQUENCIAL_PEDIDO NUMBER, SEQUENCIAL_PRODUTO NUMBER"},
        {"NEXAR_VEN.ITEM_PEDIDO_LOTE",
         "ID_ITEM_PEDIDO_LOTE NUMBER, SEQUENCIAL_ITEM_PEDIDO NUMBER, SEQUENCIAL_PRODUTO NUMBER, "
         "NUMERO_CAIXA VARCHAR2(20), PESO NUMBER, QUANTIDADE NUMBER, DATA_MOVIMENTACAO DATE, "
         "ID_ITEM_PRATELEIRA NUMBER"},
        {"NEXAR_VEN.PRODUTO",
         "SEQUENCIAL_PRODUTO NUMBER, CODIGO_PRODUTO NUMBER, DESCRICAO VARCHAR2(60), "
         "SEQUENCIAL_LINHA NUMBER, TIPO_PECA NUMBER, TIPO_CLASSIFICACAO VARCHAR2(5)"},
        {"NEXAR_VEN.LINHA",
         "SEQUENCIAL_LINHA NUMBER, CODIGO_LINHA NUMBER, DESCRICAO VARCHAR2(60), SIGLA VARCHAR2(5)"},
        {"NEXAR_FIN.CLIENTE", "CODIGO_CLIENTE NUMBER, RAZAO_SOCIAL VARCHAR2(60)"},
        {"NEXAR_FIN.REPRESENTANTE", "CODIGO_REPRESENTANTE NUMBER, RAZAO_SOCIAL VARCHAR2(60)"},
        {"NEXAR_PCP.TABELA_PCP",
         "ID_TABELA_PCP NUMBER, DESCRICAO VARCHAR2(60), CODIGO_EMPRESA NUMBER"},
        {"NEXAR_PCP.LOTE_ENTRADA", "ID_LOTE_ENTRADA NUMBER, ID_ITEM_PEDIDO_LOTE NUMBER, "
                                   "SEQUENCIAL_PRODUTO NUMBER, DATA_IMPRESSA DATE, "
                                   "DATA_PRODUCAO DATE, DATA_ETIQUETA DATE, DATA_VALIDADE DATE, "
                                   "DATA_ABATE DATE, CODIGO_SIF NUMBER, "
                                   "TARA_TOTAL NUMBER, PESO_PADRAO_REAL NUMBER, QUANTIDADE NUMBER, "
                                   "ID_ITEM_TABELA_PCP NUMBER, "
                                   "ORIGEM VARCHAR2(1), PESO NUMBER"},
        {"NEXAR_PCP.QUARTEIO",
         "ID_LOTE_ENTRADA NUMBER, ID_REGISTRO_ABATE NUMBER, SEQUENCIAL_PRODUTO NUMBER"},
        {"NEXAR_PEC.REGISTRO_ABATE",
         "ID_REGISTRO_ABATE NUMBER, ID_LOTE_ABATE NUMBER, DATA_ABATE DATE"},
        {"NEXAR_PEC.LOTE_ABATE", "ID_LOTE_ABATE NUMBER, RASTREADO NUMBER"},
        {"NEXAR_MAT.NOTA_SAIDA", "SEQUENCIAL_PEDIDO NUMBER, NOTA_SAIDA NUMBER"},
        {"NEXAR_PCP.PRATELEIRA",
         "ID_PRATELEIRA NUMBER, CORREDOR VARCHAR2(5), NUMERO_PRATELEIRA NUMBER"},
        {"NEXAR_PCP.ITEM_PRATELEIRA",
         "ID_ITEM_PRATELEIRA NUMBER, ID_PRATELEIRA NUMBER, NIVEL NUMBER, POSICAO NUMBER"},
        {"NEXAR_PCP.ITEM_TABELA_PCP", "ID_ITEM_TABELA_PCP NUMBER, ID_TABELA_PCP NUMBER, "
                                      "RASTREABILIDADE VARCHAR2(40), DATA_ABATE DATE"},
        {"NEXAR_VEN.V_LOTE_ABATE_ROMANEIO",
         "DATA_IMPRESSA DATE, DATA_ABATE_LOTE_ENTRADA DATE, NUMERO_LOTE NUMBER, ORIGEM "
         "VARCHAR2(20), "
         "DATA_VALIDADE DATE, ID_EQUIPE_VENDA NUMBER, SEQUENCIAL_REGIAO_VENDA NUMBER, "
         "SEQUENCIAL_ROMANEIO NUMBER, "
         "SEQUENCIAL_PEDIDO NUMBER, CODIGO_REPRESENTANTE NUMBER, CODIGO_CLIENTE NUMBER, "
         "CODIGO_PRODUTO NUMBER, "
         "CODIGO_LINHA NUMBER, NUMERO_CAIXA VARCHAR2(20), DATA_PRODUCAO DATE, DATA_ETIQUETA DATE, "
         "DATA_MOVIMENTACAO DATE, DATA_FATURAMENTO DATE, ID_TABELA_PCP NUMBER"},
    };
    // There is no IF NOT EXISTS, so calling createErpSchema twice on one fixture makes raw throw
    // on the first table that already exists.
    for (const Table& t : tables)
        f.raw(QStringLiteral("CREATE TABLE \"%1\" (%2)")
                  .arg(QLatin1String(t.name), QLatin1String(t.columns)));
    // The two extra routines are also bodies only: GRAVA_INCONSISTENCIA inserts a fixed row
    // (company 1, description 'x') on each call, and ZERA_INCONSISTENCIA just selects 1.
    f.addStandardRoutines();
    f.addRoutine(
        "NEXAR_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA", "PROCEDURE", "",
        "INSERT INTO \"NEXAR_FIS.INCONSISTENCIA_CONTABILIZACAO\"(CODIGO_EMPRESA, DESCRICAO_ERRO) "
        "VALUES (1, 'x')");
    f.addRoutine("NEXAR_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA", "PROCEDURE", "",
                 "SELECT 1");
}

} // namespace nexar::test
