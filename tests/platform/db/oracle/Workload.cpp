#include "Workload.h"

#include "platform/core/DateTime.h"

#include <QStringList>

namespace nexar::test {

namespace {

const char* const kRegionPermissionFrom =
    "  (SELECT VISUALIZAR_REGIOES FROM NEXAR_RH.FUNCIONARIO WHERE USERNAME = USER) FU";

QString regionPermission(const QString& x) {
    return QStringLiteral("(((FU.VISUALIZAR_REGIOES = 0) AND EXISTS (SELECT 1 FROM "
                          "NEXAR_FIN.REGIAO_USUARIO RU "
                          "WHERE RU.SEQUENCIAL_REGIAO_VENDA = %1.SEQUENCIAL_REGIAO_VENDA AND "
                          "RU.USUARIO = USER)) "
                          "OR (FU.VISUALIZAR_REGIOES = 1))")
        .arg(x);
}

const char* const kTeamPermission = "EXISTS (SELECT 1 FROM NEXAR_VEN.EQUIPE_VENDA_USUARIO EU WHERE "
                                    "EU.ID_EQUIPE_VENDA = PED.ID_EQUIPE_VENDA "
                                    "AND EU.USERNAME = USER)";

const char* const kCompanySif =
    "(SELECT E.SIF FROM nexar_fis.empresa e WHERE E.CODIGO_EMPRESA = :EMPRESA)";

QString cco() {
    return QStringLiteral(
               "(SELECT Q.ID_LOTE_ENTRADA,\n"
               "        CASE WHEN LA.RASTREADO = 1 THEN %1 || TO_CHAR(R.DATA_ABATE,'DDMMYY') || "
               "'ØØØØ' "
               "ELSE '-' END RASTREABILIDADE,\n"
               "        P.TIPO_CLASSIFICACAO,\n"
               "        R.DATA_ABATE\n"
               "   FROM NEXAR_PCP.QUARTEIO Q, NEXAR_PEC.REGISTRO_ABATE R, NEXAR_PEC.LOTE_ABATE LA, "
               "NEXAR_VEN.PRODUTO P\n"
               "  WHERE R.ID_REGISTRO_ABATE = Q.ID_REGISTRO_ABATE\n"
               "    AND LA.ID_LOTE_ABATE = R.ID_LOTE_ABATE\n"
               "    AND Q.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO\n"
               "    AND P.TIPO_CLASSIFICACAO = 'CCO') CCO")
        .arg(QLatin1String(kCompanySif));
}

QString rast() {
    return QStringLiteral(
               "CASE WHEN ITPCP.RASTREABILIDADE IS NOT NULL THEN ITPCP.RASTREABILIDADE "
               "WHEN LE.DATA_ABATE IS NOT NULL THEN trim(to_char(NVL(LE.CODIGO_SIF, %1),'0000')"
               "||TO_CHAR(LE.data_abate,'DDMMYY')||'ØØØØ') ELSE CCO.RASTREABILIDADE END")
        .arg(QLatin1String(kCompanySif));
}

const char* const kOrigin =
    "CASE WHEN CCO.DATA_ABATE IS NOT NULL THEN TO_CHAR(CCO.DATA_ABATE,'DD/MM/YYYY') "
    "ELSE TO_CHAR(NVL(LE.DATA_IMPRESSA,LE.DATA_PRODUCAO),'DD/MM/YYYY') END";

QString shownProduct() {
    return QStringLiteral("       DECODE(PRM.EXIBE_PROD_EXPEDICAO, 1, PRD_EXP.CODIGO_PRODUTO, "
                          "PRD_PED.CODIGO_PRODUTO) \"COD_PRODUTO\",\n"
                          "       DECODE(PRM.EXIBE_PROD_EXPEDICAO, 1, PRD_EXP.DESCRICAO, "
                          "PRD_PED.DESCRICAO) \"DESC_PRODUTO\",\n"
                          "       case when nvl(PRM.EXIBE_PROD_EXPEDICAO,0) = 1 then "
                          "LIN_EXP.CODIGO_LINHA else LIN.CODIGO_LINHA end "
                          "\"CODIGO_LINHA\",\n"
                          "       case when nvl(PRM.EXIBE_PROD_EXPEDICAO,0) = 1 then "
                          "LIN_EXP.DESCRICAO else LIN.DESCRICAO end "
                          "\"DESCRICAO_LINHA\",\n");
}

enum class Kind { Analytic, Synthetic, SyntheticRast };

// The inner FROM list and WHERE clause, left open for the filter lines.
QString innerFromWhere(Kind kind, bool team) {
    QString from = QStringLiteral("  FROM NEXAR_FIN.CLIENTE CLI, nexar_fin.representante rep, "
                                  "NEXAR_VEN.ITEM_PEDIDO_LOTE IPL,\n"
                                  "       NEXAR_VEN.PRODUTO PRD_PED, NEXAR_RH.FUNCIONARIO FUN, "
                                  "NEXAR_VEN.ROMANEIO ROM, NEXAR_VEN.PEDIDO PED,\n"
                                  "       NEXAR_VEN.ITEM_PEDIDO ITP, NEXAR_VEN.LINHA LIN, "
                                  "NEXAR_VEN.LINHA LIN_EXP, NEXAR_PCP.LOTE_ENTRADA LE,\n"
                                  "       NEXAR_VEN.PRODUTO PRD_EXP, NEXAR_VEN.PARAMETROS PRM, "
                                  "NEXAR_MAT.NOTA_SAIDA N,\n       ");
    from += cco();
    if (kind == Kind::Analytic)
        from += QStringLiteral(",\n       NEXAR_PCP.PRATELEIRA PRA, NEXAR_PCP.ITEM_PRATELEIRA IPR, "
                               "NEXAR_PCP.ITEM_TABELA_PCP ITPCP");
    if (kind == Kind::SyntheticRast)
        from += QStringLiteral(
            ",\n       (SELECT ID_ITEM_TABELA_PCP, decode(RASTREABILIDADE, '', '-', "
            "RASTREABILIDADE) RASTREABILIDADE, DATA_ABATE FROM NEXAR_PCP.ITEM_TABELA_PCP) ITPCP");
    if (team && kind != Kind::SyntheticRast)
        from += QStringLiteral(",\n       NEXAR_PCP.LOTE_ENTRADA LEE");
    if (!team)
        from += QStringLiteral(",\n") + QLatin1String(kRegionPermissionFrom);
    QString where =
        QStringLiteral("\n WHERE PED.SEQUENCIAL_PEDIDO = ITP.SEQUENCIAL_PEDIDO\n"
                       "   AND PED.CODIGO_CLIENTE = CLI.CODIGO_CLIENTE\n"
                       "   AND PED.CODIGO_REPRESENTANTE = REP.CODIGO_REPRESENTANTE\n"
                       "   AND ITP.SEQUENCIAL_ITEM_PEDIDO = IPL.SEQUENCIAL_ITEM_PEDIDO\n"
                       "   AND ITP.SEQUENCIAL_PRODUTO = PRD_PED.SEQUENCIAL_PRODUTO\n"
                       "   AND PRD_PED.SEQUENCIAL_LINHA = LIN.SEQUENCIAL_LINHA\n"
                       "   AND PRD_EXP.SEQUENCIAL_LINHA = LIN_EXP.SEQUENCIAL_LINHA\n"
                       "   AND PED.CODIGO_EMPRESA = PRM.CODIGO_EMPRESA\n"
                       "   AND PED.CODIGO_EMPRESA = :EMPRESA\n"
                       "   AND PED.SEQUENCIAL_PEDIDO = N.SEQUENCIAL_PEDIDO\n"
                       "   AND ROM.CODIGO_MOTORISTA = FUN.CODIGO_FUNCIONARIO(+)\n"
                       "   AND PED.SEQUENCIAL_ROMANEIO = ROM.SEQUENCIAL_ROMANEIO(+)\n"
                       "   AND LE.ID_LOTE_ENTRADA = CCO.ID_LOTE_ENTRADA(+)\n");
    where += kind == Kind::SyntheticRast
                 ? QStringLiteral("   AND IPL.ID_ITEM_PEDIDO_LOTE = LE.ID_ITEM_PEDIDO_LOTE\n")
                 : QStringLiteral("   AND IPL.ID_ITEM_PEDIDO_LOTE = LE.ID_ITEM_PEDIDO_LOTE (+)\n");
    if (team && kind != Kind::SyntheticRast)
        where += QStringLiteral("   AND IPL.ID_ITEM_PEDIDO_LOTE = LEE.ID_ITEM_PEDIDO_LOTE\n"
                                "   AND LEE.SEQUENCIAL_PRODUTO = PRD_EXP.SEQUENCIAL_PRODUTO\n");
    else
        where += QStringLiteral("   AND LE.SEQUENCIAL_PRODUTO = PRD_EXP.SEQUENCIAL_PRODUTO\n");
    if (kind == Kind::Analytic)
        where += QStringLiteral("   AND IPL.ID_ITEM_PRATELEIRA = IPR.ID_ITEM_PRATELEIRA(+)\n"
                                "   AND IPR.ID_PRATELEIRA = PRA.ID_PRATELEIRA(+)\n"
                                "   AND LE.ID_ITEM_TABELA_PCP = ITPCP.ID_ITEM_TABELA_PCP (+)\n");
    if (kind == Kind::SyntheticRast)
        where += QStringLiteral("   AND LE.ID_ITEM_TABELA_PCP = ITPCP.ID_ITEM_TABELA_PCP(+)\n");
    where += QStringLiteral("   AND ") +
             (team ? QString::fromLatin1(kTeamPermission) : regionPermission("PED"));
    return from + where;
}

QString analyticTemplate(bool team) {
    const QString peso =
        team ? QStringLiteral("CASE WHEN LEE.ORIGEM = 'E' THEN LEE.PESO ELSE IPL.PESO END")
             : QStringLiteral("IPL.PESO");
    const QString caixa =
        team ? QStringLiteral("IPL.NUMERO_CAIXA")
             : QStringLiteral(
                   "CASE WHEN DECODE(PRM.EXIBE_PROD_EXPEDICAO, 1, NVL(PRD_EXP.TIPO_PECA,0), "
                   "NVL(PRD_PED.TIPO_PECA,0)) = 4 THEN SUBSTR(IPL.NUMERO_CAIXA,1,15) || '1' "
                   "ELSE IPL.NUMERO_CAIXA END");
    const QString bruto =
        team ? QStringLiteral("NVL(LE.TARA_TOTAL,0) + CASE WHEN LEE.ORIGEM = 'E' THEN "
                              "NVL(LEE.PESO_PADRAO_REAL, "
                              "LEE.PESO) ELSE NVL(LEE.PESO_PADRAO_REAL, IPL.PESO) END")
             : QStringLiteral("NVL(LE.TARA_TOTAL,0) + nvl(LE.PESO_PADRAO_REAL,IPL.PESO)");
    QString sql =
        QStringLiteral(
            "SELECT T.\"NUMERO_PEDIDO\", T.\"NUMERO_ROMANEIO\", T.\"DATA_PEDIDO\", "
            "T.\"DATA_FATURAMENTO\",\n"
            "       T.\"RAZAO_CLIENTE\", T.\"CAIXA\", T.\"PRODUCAO\", T.\"PRODUCAO_ORIGEM\", "
            "T.\"COD_PRODUTO\",\n"
            "       T.\"DESC_PRODUTO\", T.\"QTDE_LOTE\", MAX(T.\"MOVIMENTACAO\") MOVIMENTACAO, "
            "T.\"CODIGO_LINHA\",\n"
            "       T.\"DESCRICAO_LINHA\", T.\"Descrição_Agente\", T.Observacao, T.prateleira, "
            "T.TIPO_CLASSIFICACAO,\n"
            "       T.CODIGO_CLIENTE, T.CODIGO_MOTORISTA, T.MOTORISTA, T.PLACA, "
            "T.NUMERO_CONTAINER, T.CODIGO_AGENTE,\n"
            "       T.QUANTIDADE, NEXAR_PCP.PKG_PARAMETROS.REFORMATA_COD_RASTREABILIDADE(:EMPRESA, "
            "T.RASTREABILIDADE) "
            "RASTREABILIDADE,\n"
            "       T.ID_TABELA_PCP, SUM(T.PESO_BRUTO) PESO_BRUTO, SUM(T.PESO) PESO, "
            "T.\"VALIDADE\", T.NOTA_SAIDA\n"
            "FROM(\n"
            "SELECT /*PRG# 344*/ PED.SEQUENCIAL_PEDIDO \"NUMERO_PEDIDO\",\n"
            "       PED.SEQUENCIAL_ROMANEIO \"NUMERO_ROMANEIO\",\n"
            "       PED.DATA_EMISSAO \"DATA_PEDIDO\",\n"
            "       PED.DATA_FATURAMENTO \"DATA_FATURAMENTO\",\n"
            "       CLI.RAZAO_SOCIAL \"RAZAO_CLIENTE\",\n"
            "       %1 \"PESO\",\n"
            "       %2 \"CAIXA\",\n"
            "       %3 \"PRODUCAO_ORIGEM\",\n"
            "       TO_CHAR(LE.DATA_ETIQUETA,'DD/MM/YYYY') \"PRODUCAO\",\n"
            "       TO_CHAR(LE.DATA_VALIDADE,'DD/MM/YYYY') \"VALIDADE\",\n")
            .arg(peso, caixa, QLatin1String(kOrigin));
    sql += shownProduct();
    sql +=
        QStringLiteral(
            "       IPL.QUANTIDADE \"QTDE_LOTE\",\n"
            "       IPL.DATA_MOVIMENTACAO \"MOVIMENTACAO\",\n"
            "       rep.razao_social \"Descrição_Agente\",\n"
            "       substr(ltrim(PED.Observacao),1,100) Observacao,\n"
            "       "
            "decode(IPL.ID_ITEM_PRATELEIRA,NULL,'',PRA.CORREDOR||'/'||PRA.NUMERO_PRATELEIRA||'/'||"
            "IPR.NIVEL||'/'||IPR.POSICAO) prateleira,\n"
            "       %1 RASTREABILIDADE,\n"
            "       DECODE(PRM.EXIBE_PROD_EXPEDICAO, 1, PRD_EXP.TIPO_CLASSIFICACAO, "
            "PRD_PED.TIPO_CLASSIFICACAO) "
            "TIPO_CLASSIFICACAO,\n"
            "       CLI.CODIGO_CLIENTE, FUN.CODIGO_FUNCIONARIO CODIGO_MOTORISTA, FUN.NOME "
            "MOTORISTA,\n"
            "       ROM.PLACA_VEICULO PLACA, NVL(ROM.NUMERO_CONTAINER,'-') NUMERO_CONTAINER,\n"
            "       REP.CODIGO_REPRESENTANTE CODIGO_AGENTE,\n"
            "       %2 PESO_BRUTO,\n"
            "       NVL(LE.QUANTIDADE,0) QUANTIDADE,\n"
            "       decode(ITPCP.RASTREABILIDADE, '', '-', ITPCP.RASTREABILIDADE) %3,\n"
            "       ITPCP.ID_TABELA_PCP,\n"
            "       N.NOTA_SAIDA\n")
            .arg(rast(), bruto,
                 team ? QStringLiteral("RASTREABILIDADE2") : QStringLiteral("RASTREABILIDADE_2"));
    return sql + innerFromWhere(Kind::Analytic, team);
}

QString syntheticTemplate(bool team, bool traceability) {
    const Kind kind = traceability ? Kind::SyntheticRast : Kind::Synthetic;
    const bool lee = team && !traceability;
    QString rastColumn =
        traceability
            ? QStringLiteral("NEXAR_PCP.PKG_PARAMETROS.REFORMATA_COD_RASTREABILIDADE(:EMPRESA, ") +
                  rast() + QLatin1Char(')')
            : (team ? QStringLiteral("' '") : QStringLiteral("CCO.RASTREABILIDADE"));
    QString sql = QStringLiteral(
        "SELECT T.\"COD_PRODUTO\", T.\"DESC_PRODUTO\", T.\"CODIGO_LINHA\", T.\"DESCRICAO_LINHA\",\n"
        "       SUM(T.\"PESO\") \"PESO\", SUM(T.\"QTDE_LOTE\") \"QTDE_LOTE\", "
        "T.\"RASTREABILIDADE\",\n"
        "       T.\"PRODUCAO_ORIGEM\", T.\"PRODUCAO\", ROUND(SUM(T.PESO_BRUTO),3) PESO_BRUTO,\n"
        "       SUM(T.QUANTIDADE) QUANTIDADE, T.NUMERO_ROMANEIO, T.NUMERO_PEDIDO, T.OBSERVACAO, "
        "T.\"VALIDADE\",\n"
        "       T.QUEBRA_REL, T.NOTA_SAIDA\n"
        "/*DETALHES*/\n"
        "FROM (\n"
        "SELECT /*PRG# 344*/\n");
    sql += shownProduct();
    sql +=
        QStringLiteral(
            "       %1 \"PESO\",\n"
            "       IPL.QUANTIDADE \"QTDE_LOTE\",\n"
            "       %2 \"RASTREABILIDADE\",\n"
            "       %3 \"PRODUCAO_ORIGEM\",\n"
            "       TO_CHAR(LE.DATA_ETIQUETA,'DD/MM/YYYY') \"PRODUCAO\",\n"
            "       TO_CHAR(LE.DATA_VALIDADE,'DD/MM/YYYY') \"VALIDADE\",\n"
            "       %4 PESO_BRUTO,\n"
            "       NVL(LE.QUANTIDADE,0) QUANTIDADE,\n"
            "       ROM.SEQUENCIAL_ROMANEIO NUMERO_ROMANEIO,\n"
            "       PED.SEQUENCIAL_PEDIDO NUMERO_PEDIDO,\n"
            "       substr(ltrim(PED.Observacao),1,100) OBSERVACAO,\n"
            "       DECODE(:QUEBRA, 0, LIN.CODIGO_LINHA, PED.SEQUENCIAL_PEDIDO) QUEBRA_REL,\n"
            "       CLI.CODIGO_CLIENTE, CLI.RAZAO_SOCIAL RAZAO_CLIENTE,\n"
            "       FUN.CODIGO_FUNCIONARIO CODIGO_MOTORISTA, FUN.NOME MOTORISTA,\n"
            "       REP.CODIGO_REPRESENTANTE CODIGO_AGENTE, REP.RAZAO_SOCIAL "
            "\"DESCRIÇÃO_AGENTE\",\n"
            "       ROM.PLACA_VEICULO PLACA, NVL(ROM.NUMERO_CONTAINER,'-') NUMERO_CONTAINER,\n"
            "       N.NOTA_SAIDA\n")
            .arg(lee ? QStringLiteral("CASE WHEN LEE.ORIGEM = 'E' THEN LEE.PESO ELSE IPL.PESO END")
                     : QStringLiteral("IPL.PESO"),
                 rastColumn, QLatin1String(kOrigin),
                 lee ? QStringLiteral("NVL(LE.TARA_TOTAL,0) + CASE WHEN LEE.ORIGEM = 'E' THEN "
                                      "NVL(LEE.PESO_PADRAO_REAL, LEE.PESO) ELSE "
                                      "NVL(LEE.PESO_PADRAO_REAL, IPL.PESO) END")
                     : QStringLiteral("NVL(LE.TARA_TOTAL,0) + NVL(LE.PESO_PADRAO_REAL,IPL.PESO)"));
    return sql + innerFromWhere(kind, team);
}

struct Filter {
    QString reportLine;
    QString summaryLine;
};

// Every filter of the report switched on, in the order the window appends them.
QStringList filterLines(bool team, bool summary) {
    const QStringList report = {
        team ? "  AND PED.ID_EQUIPE_VENDA = :ID_EQUIPE_VENDA"
             : "  AND PED.SEQUENCIAL_REGIAO_VENDA = :SEQUENCIAL_REGIAO_VENDA",
        "  AND PED.SEQUENCIAL_ROMANEIO = :SEQ_ROM",
        "  AND PED.SEQUENCIAL_PEDIDO = :SEQ_PED",
        "  AND rep.codigo_representante = :cod_rep",
        "  AND CLI.CODIGO_CLIENTE = :COD_CLI",
        "  AND DECODE(PRM.EXIBE_PROD_EXPEDICAO, 1, PRD_EXP.CODIGO_PRODUTO, PRD_PED.CODIGO_PRODUTO) "
        "= :COD_PROD",
        "  AND LIN.CODIGO_LINHA IN (3, 12)",
        "  AND IPL.NUMERO_CAIXA = :CAIXA",
        "  AND LE.DATA_ETIQUETA between :DT_ETQ_INI and :DT_ETQ_FIM + 0.99999",
        "  AND IPL.DATA_MOVIMENTACAO between :DT_MOVIM_INI and :DT_MOVIM_FIM",
        "  AND PED.DATA_FATURAMENTO between :DT_FATURA_INI and :DT_FATURA_FIM",
        "  AND SUBSTR(IPL.NUMERO_CAIXA,(LENGTH(IPL.NUMERO_CAIXA) - 2), 3) = :UNID_FABRIL",
        "  AND ITPCP.ID_TABELA_PCP = DECODE(:ID_TABELA_PCP,0, ITPCP.ID_TABELA_PCP,:ID_TABELA_PCP)",
    };
    if (!summary)
        return report;
    return {
        team ? "  AND V.ID_EQUIPE_VENDA = :ID_EQUIPE_VENDA"
             : "  AND V.SEQUENCIAL_REGIAO_VENDA = :SEQUENCIAL_REGIAO_VENDA",
        "  AND V.SEQUENCIAL_ROMANEIO = :SEQ_ROM",
        "  AND V.SEQUENCIAL_PEDIDO = :SEQ_PED",
        "  AND V.codigo_representante = :cod_rep",
        "  AND V.CODIGO_CLIENTE = :COD_CLI",
        "  AND V.CODIGO_PRODUTO = :COD_PROD",
        "  AND V.CODIGO_LINHA IN (3, 12)",
        "  AND V.NUMERO_CAIXA = :CAIXA",
        "  AND V.DATA_PRODUCAO between :DT_PROD_INI and :DT_PROD_FIM",
        "  AND V.DATA_ETIQUETA between :DT_ETQ_INI and :DT_ETQ_FIM + 0.99999",
        "  AND V.DATA_MOVIMENTACAO between :DT_MOVIM_INI and :DT_MOVIM_FIM",
        "  AND V.DATA_FATURAMENTO between :DT_FATURA_INI and :DT_FATURA_FIM",
        "  AND SUBSTR(V.NUMERO_CAIXA,(LENGTH(V.NUMERO_CAIXA) - 2), 3) = :UNID_FABRIL",
        "  AND V.ID_TABELA_PCP = DECODE(:ID_TABELA_PCP,0, V.ID_TABELA_PCP,:ID_TABELA_PCP)",
    };
}

const char* const kDetailColumns =
    ", T.CODIGO_CLIENTE , T.RAZAO_CLIENTE , T.CODIGO_MOTORISTA , T.MOTORISTA , T.CODIGO_AGENTE , "
    "T.\"DESCRIÇÃO_AGENTE\" , T.PLACA , T.NUMERO_CONTAINER";

QStringList analyticClosing(bool production, bool traceability) {
    QStringList lines = {") T"};
    if (production)
        lines << " WHERE T.\"PRODUCAO_ORIGEM\" between :DT_PROD_INI and :DT_PROD_FIM";
    const QStringList group = {"T.\"NUMERO_PEDIDO\"",   "T.\"NUMERO_ROMANEIO\"",
                               "T.\"DATA_PEDIDO\"",     "T.\"DATA_FATURAMENTO\"",
                               "T.\"RAZAO_CLIENTE\"",   "T.\"CAIXA\"",
                               "T.\"PRODUCAO\"",        "T.\"PRODUCAO_ORIGEM\"",
                               "T.\"COD_PRODUTO\"",     "T.\"DESC_PRODUTO\"",
                               "T.\"QTDE_LOTE\"",       "T.\"CODIGO_LINHA\"",
                               "T.\"DESCRICAO_LINHA\"", "T.\"Descrição_Agente\"",
                               "T.Observacao",          "T.prateleira",
                               "T.RASTREABILIDADE",     "T.TIPO_CLASSIFICACAO",
                               "T.CODIGO_CLIENTE",      "T.CODIGO_MOTORISTA",
                               "T.MOTORISTA",           "T.PLACA",
                               "T.NUMERO_CONTAINER",    "T.CODIGO_AGENTE",
                               "T.QUANTIDADE",          "T.ID_TABELA_PCP",
                               "T.\"VALIDADE\"",        "T.NOTA_SAIDA"};
    lines << " GROUP BY";
    for (int i = 0; i < group.size(); ++i)
        lines << (i ? "        , " : "          ") + group[i];
    lines << "ORDER BY T.\"NUMERO_PEDIDO\""
          << "       , TO_NUMBER(T.\"CODIGO_LINHA\")"
          << "       , to_date(T.\"PRODUCAO_ORIGEM\")"
          << "       , TO_CHAR(T.\"COD_PRODUTO\" ,'999999')";
    if (traceability)
        lines << "    , T.RASTREABILIDADE ";
    return lines;
}

QStringList syntheticClosing(bool production, bool order, bool traceability) {
    QStringList lines = {") T                                             "};
    if (production)
        lines << " WHERE T.\"PRODUCAO_ORIGEM\" between :DT_PROD_INI and :DT_PROD_FIM";
    const QStringList group = {
        "T.\"COD_PRODUTO\"",     "T.\"DESC_PRODUTO\"",    "T.\"CODIGO_LINHA\"",
        "T.\"DESCRICAO_LINHA\"", "T.\"PRODUCAO_ORIGEM\"", "T.\"PRODUCAO\"",
        "T.\"RASTREABILIDADE\"", "T.NUMERO_ROMANEIO",     "T.NUMERO_PEDIDO",
        "T.OBSERVACAO",          "T.\"VALIDADE\"",        "T.QUEBRA_REL",
        "T.NOTA_SAIDA"};
    for (int i = 0; i < group.size(); ++i)
        lines << (i ? ", " : " GROUP BY ") + group[i];
    if (order)
        lines << ", T.CODIGO_CLIENTE "
              << ", T.RAZAO_CLIENTE "
              << ", T.MOTORISTA "
              << ", T.CODIGO_MOTORISTA "
              << ", T.CODIGO_AGENTE "
              << ", T.\"DESCRIÇÃO_AGENTE\" "
              << ", T.PLACA "
              << ", T.NUMERO_CONTAINER ";
    lines << "ORDER BY  T.QUEBRA_REL "
          << "        , TO_CHAR(T.\"COD_PRODUTO\" ,'999999') "
          << "        , to_date(T.\"PRODUCAO_ORIGEM\") ";
    if (traceability)
        lines << "     , T.RASTREABILIDADE ";
    return lines;
}

db::ParamList reportParams() {
    db::ParamList p;
    for (const char* name :
         {"EMPRESA", "ID_EQUIPE_VENDA", "SEQUENCIAL_REGIAO_VENDA", "SEQ_ROM", "SEQ_PED", "cod_rep",
          "COD_CLI", "COD_PROD", "ID_TABELA_PCP", "QUEBRA"})
        p.byName(name).setFloat(1);
    p.byName("CAIXA").setText("0001234567890123");
    p.byName("UNID_FABRIL").setText("123");
    const double day = datetime::fromParts(2024, 3, 1);
    for (const char* name : {"DT_PROD_INI", "DT_ETQ_INI", "DT_PROD_FIM", "DT_ETQ_FIM"})
        p.byName(name).setDate(day);
    for (const char* name : {"DT_MOVIM_INI", "DT_MOVIM_FIM", "DT_FATURA_INI", "DT_FATURA_FIM"})
        p.byName(name).setDateTime(day);
    return p;
}

QStringList searches() {
    const QString c = QStringLiteral("1");
    const QString g = QStringLiteral("0");
    const QString l = QStringLiteral("1234");
    const QString o = QStringLiteral("0");
    const QString a = QStringLiteral("5");
    auto dec = [](const QString& column, const QString& v) {
        return QStringLiteral("%1 = DECODE(%2,0,%1,%2)").arg(column, v);
    };
    const QString fu = QString::fromLatin1(kRegionPermissionFrom).trimmed();
    const QString team = QString::fromLatin1(kTeamPermission);
    QStringList s;
    s << "SELECT /*PRG# 344*/ DISTINCT ROM.SEQUENCIAL_ROMANEIO \"Romaneio\", TRUNC(ROM.DATA) "
         "\"Data\", E.DESCRICAO "
         "\"Equipe Venda\" FROM NEXAR_VEN.ROMANEIO ROM, NEXAR_VEN.PEDIDO PED, "
         "NEXAR_VEN.EQUIPE_VENDA E WHERE "
         "ROM.SEQUENCIAL_ROMANEIO = PED.SEQUENCIAL_ROMANEIO AND PED.ID_EQUIPE_VENDA = "
         "E.ID_EQUIPE_VENDA AND " +
             dec("PED.ID_EQUIPE_VENDA", g) +
             " AND ROM.PLACA_VEICULO IS NOT NULL AND ROM.NUMERO_LACRE IS NOT NULL AND "
             "ROM.CODIGO_EMPRESA = " +
             c + " AND " + team + " ORDER BY ROM.SEQUENCIAL_ROMANEIO DESC";
    s << "SELECT /*PRG# 344*/ ROM.SEQUENCIAL_ROMANEIO \"Romaneio\", TRUNC(ROM.DATA) \"Data\", "
         "REG.NOME \"Região Venda\" "
         "FROM NEXAR_VEN.ROMANEIO ROM, NEXAR_FIN.REGIAO_VENDA REG, " +
             fu + " WHERE ROM.SEQUENCIAL_REGIAO_VENDA = REG.SEQUENCIAL_REGIAO_VENDA AND " +
             dec("ROM.SEQUENCIAL_REGIAO_VENDA", g) +
             " AND ROM.PLACA_VEICULO IS NOT NULL AND ROM.NUMERO_LACRE IS NOT NULL AND "
             "ROM.CODIGO_EMPRESA = " +
             c + " AND " + regionPermission("ROM") + " ORDER BY ROM.SEQUENCIAL_ROMANEIO DESC";
    s << "SELECT /*PRG# 344*/ PED.SEQUENCIAL_PEDIDO \"Pedido\", ROM.SEQUENCIAL_ROMANEIO "
         "\"Romaneio\", E.DESCRICAO "
         "\"Equipe Venda\" FROM NEXAR_VEN.ROMANEIO ROM, NEXAR_VEN.PEDIDO PED, "
         "NEXAR_VEN.EQUIPE_VENDA E WHERE "
         "ROM.SEQUENCIAL_ROMANEIO = PED.SEQUENCIAL_ROMANEIO AND PED.ID_EQUIPE_VENDA = "
         "E.ID_EQUIPE_VENDA AND " +
             dec("PED.SEQUENCIAL_ROMANEIO", l) + " AND " + dec("PED.ID_EQUIPE_VENDA", g) +
             " AND PED.CODIGO_EMPRESA = " + c + " AND " + team +
             " ORDER BY PED.SEQUENCIAL_PEDIDO DESC";
    s << "SELECT /*PRG# 344*/ PED.SEQUENCIAL_PEDIDO \"Pedido\", ROM.SEQUENCIAL_ROMANEIO "
         "\"Romaneio\", REG.NOME "
         "\"Região Venda\" FROM NEXAR_VEN.ROMANEIO ROM, NEXAR_VEN.PEDIDO PED, "
         "NEXAR_FIN.REGIAO_VENDA REG, " +
             fu +
             " WHERE ROM.SEQUENCIAL_ROMANEIO = PED.SEQUENCIAL_ROMANEIO AND "
             "PED.SEQUENCIAL_REGIAO_VENDA = "
             "REG.SEQUENCIAL_REGIAO_VENDA AND " +
             dec("PED.SEQUENCIAL_ROMANEIO", l) + " AND " + dec("PED.SEQUENCIAL_REGIAO_VENDA", g) +
             " AND PED.CODIGO_EMPRESA = " + c + " AND " + regionPermission("PED") +
             " ORDER BY PED.SEQUENCIAL_PEDIDO DESC";
    for (bool region : {false, true})
        s << "SELECT /*PRG# 344*/ DISTINCT PRD.CODIGO_PRODUTO \"Produto\", PRD.DESCRICAO "
             "\"Descrição\", "
             "PED.SEQUENCIAL_PEDIDO \"Pedido\" FROM NEXAR_VEN.PEDIDO PED, NEXAR_VEN.ITEM_PEDIDO "
             "IPE, "
             "NEXAR_VEN.ITEM_PEDIDO_LOTE IPL, NEXAR_VEN.PRODUTO PRD" +
                 (region ? ", " + fu : QString()) +
                 " WHERE PED.SEQUENCIAL_PEDIDO = IPE.SEQUENCIAL_PEDIDO AND "
                 "IPE.SEQUENCIAL_ITEM_PEDIDO = "
                 "IPL.SEQUENCIAL_ITEM_PEDIDO AND IPL.SEQUENCIAL_PRODUTO = PRD.SEQUENCIAL_PRODUTO "
                 "AND " +
                 dec("PED.SEQUENCIAL_ROMANEIO", l) + " AND " + dec("PED.SEQUENCIAL_PEDIDO", o) +
                 " AND PED.CODIGO_EMPRESA = " + c + " AND " +
                 (region ? regionPermission("PED") : team) +
                 " ORDER BY PED.SEQUENCIAL_PEDIDO, PRD.CODIGO_PRODUTO";
    for (bool region : {false, true})
        s << "SELECT /*PRG# 344*/ DISTINCT CLI.CODIGO_CLIENTE \"Código\", CLI.RAZAO_SOCIAL "
             "\"Cliente\", "
             "PED.SEQUENCIAL_ROMANEIO \"Romaneio\", PED.SEQUENCIAL_PEDIDO \"Pedido\", "
             "ped.codigo_representante "
             "\"Agente\" FROM NEXAR_VEN.PEDIDO PED, NEXAR_FIN.CLIENTE CLI, nexar_fin.representante "
             "rep" +
                 (region ? ", " + fu : QString()) +
                 " WHERE PED.CODIGO_CLIENTE = CLI.CODIGO_CLIENTE AND ped.codigo_representante = "
                 "rep.codigo_representante AND " +
                 (region ? dec("PED.SEQUENCIAL_REGIAO_VENDA", g) : dec("PED.ID_EQUIPE_VENDA", g)) +
                 " AND " + dec("PED.SEQUENCIAL_ROMANEIO", l) + " AND " +
                 dec("PED.SEQUENCIAL_PEDIDO", o) + " AND " + dec("PED.CODIGO_REPRESENTANTE", a) +
                 " AND PED.CODIGO_EMPRESA = " + c + " AND " +
                 (region ? regionPermission("PED") : team) + " ORDER BY PED.SEQUENCIAL_PEDIDO DESC";
    for (bool region : {false, true})
        s << "SELECT /*PRG# 344*/ DISTINCT PED.CODIGO_REPRESENTANTE \"Agente\", REP.razao_social "
             "\"Descrição\", "
             "PED.SEQUENCIAL_ROMANEIO \"Romaneio\", PED.SEQUENCIAL_PEDIDO \"Pedido\" FROM "
             "NEXAR_VEN.PEDIDO PED, "
             "NEXAR_FIN.REPRESENTANTE REP" +
                 (region ? ", " + fu : QString()) +
                 " WHERE PED.CODIGO_REPRESENTANTE = REP.CODIGO_REPRESENTANTE AND " +
                 (region ? dec("PED.SEQUENCIAL_REGIAO_VENDA", g) : dec("PED.ID_EQUIPE_VENDA", g)) +
                 " AND " + dec("PED.SEQUENCIAL_ROMANEIO", l) + " AND " +
                 dec("PED.SEQUENCIAL_PEDIDO", o) + " AND PED.CODIGO_EMPRESA = " + c + " AND " +
                 (region ? regionPermission("PED") : team) + " ORDER BY PED.SEQUENCIAL_PEDIDO DESC";
    s << "select /*PRG #6134*/ e.id_equipe_venda \"Código\", e.Descricao \"Descricao\" from "
         "nexar_ven.equipe_venda e, "
         "nexar_ven.equipe_venda_usuario eu where e.id_equipe_venda = eu.id_equipe_venda and "
         "eu.username = user";
    // Oracle rejects the unqualified column here (ORA-00918: both tables have it)
    s << "select /*PRG #6134*/ rv.sequencial_regiao_venda \"Código\", nome \"Descricao\" from "
         "NEXAR_FIN.REGIAO_VENDA rv, "
         "nexar_fin.regiao_usuario ru where rv.sequencial_regiao_venda = "
         "ru.sequencial_regiao_venda and ru.usuario = user";
    s << "SELECT /*PRG #6134*/ SEQUENCIAL_REGIAO_VENDA \"Código\", NOME \"Nome\" FROM "
         "NEXAR_FIN.REGIAO_VENDA";
    s << "SELECT /*PRG #7852*/ T.ID_TABELA_PCP \"Número\", T.DESCRICAO \"Descrição\" FROM "
         "NEXAR_PCP.TABELA_PCP T "
         "WHERE T.codigo_empresa = " +
             c;
    return s;
}

} // namespace

QString analyticReportQuery(bool teamMode, const QStringList& filters) {
    QStringList lines = analyticTemplate(teamMode).split('\n');
    lines << filters << analyticClosing(false, false);
    return lines.join('\n');
}

std::vector<WorkloadStatement> workloadStatements() {
    std::vector<WorkloadStatement> out;
    auto add = [&](const QString& name, const QString& sql, db::ParamList params = {}) {
        out.push_back({name, sql, std::move(params)});
    };
    db::ParamList empresa;
    empresa.byName("empresa").setFloat(1);
    db::ParamList key;
    key.byName("1").setText("1234");

    // data module and session utilities
    add("nls", "BEGIN NEXAR.SET_NLS_PARAMETERS; END;");
    add("set company", "BEGIN NEXAR.PKG_NEXAR.SET_EMPRESA(:empresa); END;", empresa);
    add("server clock", "SELECT SYSDATE \"Data\" FROM DUAL");
    add("user", "select user \"USER\" from dual");
    add("company", "select NEXAR.PKG_NEXAR.Get_Empresa EMPRESA from dual");
    add("company name",
        "select RAZAO_SOCIAL NOME from NEXAR_FIS.EMPRESA WHERE Codigo_Empresa=:empresa", empresa);
    add("logo", "SELECT LOGOTIPO FROM NEXAR_FIS.EMPRESA\n WHERE CODIGO_EMPRESA = "
                "NEXAR.PKG_NEXAR.GET_EMPRESA");
    const struct {
        const char* table;
        const char* field;
        const char* key;
        const char* condition;
    } lookups[] = {
        {"NEXAR_VEN.ROMANEIO", "PLACA_VEICULO ||' - ' || TO_DATE(DATA, 'DD/MM/YYYY')",
         "SEQUENCIAL_ROMANEIO", ""},
        {"NEXAR_VEN.ROMANEIO", "PLACA_VEICULO ||' - ' || TO_DATE(DATA, 'DD/MM/YYYY')",
         "SEQUENCIAL_ROMANEIO", "SEQUENCIAL_REGIAO_VENDA = 5"},
        {"NEXAR_VEN.PEDIDO PED, NEXAR_FIN.REGIAO_VENDA REG", "REG.NOME", "SEQUENCIAL_PEDIDO",
         "PED.SEQUENCIAL_REGIAO_VENDA = REG.SEQUENCIAL_REGIAO_VENDA"},
        {"NEXAR_VEN.PRODUTO", "DESCRICAO", "CODIGO_PRODUTO", ""},
        {"NEXAR_VEN.PEDIDO PED, NEXAR_FIN.CLIENTE CLI", "CLI.RAZAO_SOCIAL", "CLI.CODIGO_CLIENTE",
         "PED.CODIGO_CLIENTE = CLI.CODIGO_CLIENTE"},
        {"NEXAR_VEN.PEDIDO PED, NEXAR_FIN.REPRESENTANTE REP", "REP.RAZAO_SOCIAL",
         "REP.CODIGO_REPRESENTANTE", "PED.CODIGO_REPRESENTANTE = REP.CODIGO_REPRESENTANTE"},
        {"NEXAR_VEN.EQUIPE_VENDA", "DESCRICAO", "ID_EQUIPE_VENDA", ""},
        {"NEXAR_FIN.REGIAO_VENDA", "NOME", "SEQUENCIAL_REGIAO_VENDA", ""},
        {"NEXAR_PCP.TABELA_PCP", "DESCRICAO", "ID_TABELA_PCP", ""},
    };
    for (const auto& l : lookups) {
        QString sql =
            QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :1")
                .arg(QString::fromUtf8(l.field), QLatin1String(l.table), QLatin1String(l.key));
        if (*l.condition)
            sql += QStringLiteral("\nAND (%1)").arg(QLatin1String(l.condition));
        add(QStringLiteral("lookup %1").arg(QLatin1String(l.table)), sql, key);
    }
    add("session params",
        "select * from nexar.nexar_session where name like '*BDE*%' order by n_value");
    add("session delete", "delete nexar.nexar_session where name like '*BDE*%'");

    // error dialog
    db::ParamList message;
    message.byName("1").setText("ORA-00001: unique constraint violated");
    add("error wording", "select nexar.pkg_erro.mensagem_erro(:1) mensagem from dual", message);
    add("record inconsistencies",
        "BEGIN  NEXAR_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;");
    add("inconsistencies",
        "select i.*,\n       substr(i.descricao_erro, 1, 250) descricao\n  from "
        "nexar_fis.inconsistencia_contabilizacao i\norder by i.data,\n         i.especie");
    add("reset inconsistencies",
        "BEGIN  NEXAR_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  DELETE "
        "NEXAR_FIS.INCONSISTENCIA_CONTABILIZACAO;END;");

    // report window
    add("companies",
        "SELECT E.CODIGO_EMPRESA, '(' || TO_CHAR(E.CODIGO_EMPRESA,'09') || ') ' || E.RAZAO_SOCIAL "
        "RAZAO_SOCIAL, E.UF, E.CIDADE || ' - ' || E.UF CIDADE, E.RAZAO_SOCIAL NOME_EMPRESA\n"
        "  FROM NEXAR_FIS.EMPRESA E\n WHERE NEXAR.permissao_empresa(E.CODIGO_EMPRESA) = 1\n"
        " ORDER BY RAZAO_SOCIAL");
    add("permission",
        "SELECT VISUALIZAR_REGIOES\n  FROM NEXAR_RH.FUNCIONARIO\n WHERE USERNAME = USER");
    db::ParamList company;
    company.byName("codigo_empresa").setFloat(1);
    add("order-entry mode",
        " select /*PRG #344*/ p.filtro_digitacao_pedido \n   from nexar_ven.parametros p    "
        "             \n  where p.codigo_empresa = :codigo_empresa     ",
        company);
    int n = 0;
    for (const QString& search : searches()) {
        add(QStringLiteral("search %1").arg(++n), search);
        // the lookup dialog wraps it, filters it on its first column and sorts it by its second
        const QStringList quoted = search.split('"');
        add(QStringLiteral("lookup search %1").arg(n),
            QStringLiteral(
                "SELECT * FROM (\n%1\n)\n/* Clausula WHERE */\nWHERE Upper(\"%2\") LIKE 'AB''C%' "
                "\n/* Clausula ORDER BY */\nORDER BY \"%3\"")
                .arg(search, quoted[1], quoted[3]));
    }
    add("lookup by date",
        QStringLiteral(
            "SELECT * FROM (\n%1\n)\n/* Clausula WHERE */\nWHERE \"Data\" < '01/03/2024' "
            "\n/* Clausula ORDER BY */")
            .arg(searches()[0]));

    // report queries: every template, every filter on
    const db::ParamList report = reportParams();
    for (bool team : {false, true}) {
        for (bool trace : {false, true}) {
            QStringList lines = analyticTemplate(team).split('\n');
            lines << filterLines(team, false) << analyticClosing(true, trace);
            add(QStringLiteral("analytic team=%1 trace=%2").arg(team).arg(trace), lines.join('\n'),
                report);
        }
        for (bool trace : {false, true}) {
            for (bool order : {false, true}) {
                QStringList lines = syntheticTemplate(team, trace).split('\n');
                // box number and production order exist only in the analytic kind
                for (const QString& line : filterLines(team, false))
                    if (!line.contains(":CAIXA") && !line.contains(":ID_TABELA_PCP"))
                        lines << line;
                if (order)
                    lines.replaceInStrings("/*DETALHES*/", QString::fromUtf8(kDetailColumns));
                lines << syntheticClosing(true, order, trace);
                add(QStringLiteral("synthetic team=%1 trace=%2 order=%3")
                        .arg(team)
                        .arg(trace)
                        .arg(order),
                    lines.join('\n'), report);
            }
        }
        QStringList summary = {
            "SELECT v.data_impressa data_producao, v.data_abate_lote_entrada data_abate, "
            "v.numero_lote, v.origem, MIN(v.data_validade) OVER() menor_data_validade, "
            "MAX(v.data_validade) OVER() maior_data_validade FROM nexar_ven.v_lote_abate_romaneio "
            "v "
            "WHERE 1 = 1"};
        summary << filterLines(team, true) << "  GROUP BY v.data_impressa,           "
                << "           v.data_abate_lote_entrada, "
                << "           v.numero_lote,             "
                << "           v.origem,                  "
                << "           v.data_validade            "
                << "  ORDER BY v.numero_lote              ";
        add(QStringLiteral("slaughter summary team=%1").arg(team), summary.join('\n'), report);
    }
    db::ParamList loadList;
    loadList.byName("SEQUENCIAL_ROMANEIO").setFloat(1234);
    add("observations",
        "SELECT SEQUENCIAL_PEDIDO, TRIM(OBSERVACAO) OBSERVACAO FROM NEXAR_VEN.PEDIDO WHERE "
        "SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO ORDER BY SEQUENCIAL_PEDIDO ASC",
        loadList);
    add("product lines",
        "SELECT L.CODIGO_LINHA\n     , L.DESCRICAO\n     , L.SIGLA\n  FROM NEXAR_VEN.LINHA L\n"
        "ORDER BY L.DESCRICAO");
    return out;
}

} // namespace nexar::test
