#include "errors/ErrorStatements.h"

namespace nexar::errors {

QStringList mensagemErroSql() {
    return {QStringLiteral("select nexar.pkg_erro.mensagem_erro(:1) mensagem from dual")};
}

// The blocks are sent as one line, their parts joined with nothing between them.
QStringList gravaInconsistenciaSql() {
    return {QStringLiteral("BEGIN") +
            QStringLiteral("  NEXAR_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;") +
            QStringLiteral("END;")};
}

QStringList zeraInconsistenciaSql() {
    return {QStringLiteral("BEGIN") +
            QStringLiteral("  NEXAR_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;") +
            QStringLiteral("  DELETE NEXAR_FIS.INCONSISTENCIA_CONTABILIZACAO;") +
            QStringLiteral("END;")};
}

QStringList inconsistenciaSql() {
    return {QStringLiteral("select i.*,"),
            QStringLiteral("       substr(i.descricao_erro, 1, 250) descricao"),
            QStringLiteral("  from nexar_fis.inconsistencia_contabilizacao i"),
            QStringLiteral("order by i.data,"), QStringLiteral("         i.especie")};
}

} // namespace nexar::errors
