#include "datamodule/SessionUtils.h"
#include "datamodule/DataBaseAlias.h"

#include "platform/core/Format.h"
#include "platform/db/Query.h"

#include <cmath>

namespace nexar::datamodule {

namespace {} // namespace

double DataHoraServidor() {
    db::Query q(dataBaseAlias());
    q.setSql({QStringLiteral("SELECT SYSDATE \"Data\" FROM DUAL")});
    q.open();
    return q.fieldByName(QStringLiteral("Data")).asDateTime();
}

QString UsuarioBanco() {
    db::Query q(dataBaseAlias());
    q.setSql({QStringLiteral("select user \"USER\" from dual")});
    q.open();
    return q.fieldByName(QStringLiteral("USER")).asString();
}

Variant EmpresaAtual() {
    db::Query q(dataBaseAlias());
    q.setSql({QStringLiteral("select NEXAR.PKG_NEXAR.Get_Empresa EMPRESA from dual")});
    q.open();
    const Variant v = q.fieldByName(QStringLiteral("EMPRESA")).value();
    return v.isNull() ? v : Variant(v.toInt());
}

QString NomeEmpresa(double empresa) {
    if (empresa <= 0)
        return QStringLiteral("<Todas>");
    db::Query q(dataBaseAlias());
    q.setSql({QStringLiteral(
        "select RAZAO_SOCIAL NOME from NEXAR_FIS.EMPRESA WHERE Codigo_Empresa=:empresa")});
    q.paramByName(QStringLiteral("empresa")).setFloat(empresa);
    q.open();
    return format::upperAscii(q.fieldByName(QStringLiteral("NOME")).asString());
}

std::optional<QImage> LogotipoEmpresa() {
    try {
        db::Query q(dataBaseAlias());
        q.setSql({QStringLiteral("SELECT LOGOTIPO FROM NEXAR_FIS.EMPRESA"),
                  QStringLiteral(" WHERE CODIGO_EMPRESA = NEXAR.PKG_NEXAR.GET_EMPRESA")});
        q.open();
        if (q.isEmpty() || q.fieldByName(QStringLiteral("LOGOTIPO")).isNull())
            return std::nullopt;
        QImage image;
        if (!image.loadFromData(q.fieldByName(QStringLiteral("LOGOTIPO")).asBlob(), "BMP"))
            return std::nullopt;
        return image;
    } catch (const std::exception&) {
        return std::nullopt; // a missing logo never stops a report
    }
}

QStringList BuscaValorSql(const QString& tabela, const QString& campo, const QString& campoChave,
                          const QString& condicao) {
    QStringList sql{QStringLiteral("SELECT ") + campo + QStringLiteral(" FROM ") + tabela +
                    QStringLiteral(" WHERE ") + campoChave + QStringLiteral(" = :1")};
    if (!condicao.isEmpty())
        sql << QStringLiteral("AND (") + condicao + QLatin1Char(')');
    return sql;
}

Variant BuscaValor(const QString& tabela, const QString& campo, const QString& campoChave,
                   const QString& condicao, const Variant& chave) {
    db::Query q(dataBaseAlias());
    q.setSql(BuscaValorSql(tabela, campo, campoChave, condicao));
    QString key = chave.toString();
    if (chave.type() == Variant::Type::Number && chave.toDouble() == std::trunc(chave.toDouble()))
        key = QString::number(static_cast<qint64>(chave.toDouble()));
    q.paramByName(QStringLiteral("1")).setText(key);
    q.open();
    if (q.isEmpty())
        return {};
    return q.field(0).value();
}

QString SincronizaParametros() {
    QString result;
    {
        db::Query q(dataBaseAlias());
        q.setSql({QStringLiteral(
            "select * from nexar.nexar_session where name like '*BDE*%' order by n_value")});
        q.open();
        for (; !q.eof(); q.next()) {
            QString name = q.fieldByName(QStringLiteral("name")).asString();
            name.remove(QStringLiteral("*BDE*"), Qt::CaseSensitive);
            result += name + QLatin1Char('=') +
                      q.fieldByName(QStringLiteral("c_value")).asString() + QStringLiteral("\r\n");
        }
    }
    db::Query del(dataBaseAlias());
    del.setSql({QStringLiteral("delete nexar.nexar_session where name like '*BDE*%'")});
    del.exec();
    return result;
}

QString SubstituiTexto(const QString& texto, const QString& antigo, const QString& novo) {
    if (antigo.isEmpty())
        return texto;
    QString result;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = texto.indexOf(antigo, from, Qt::CaseSensitive);
        if (at < 0)
            break;
        result += QStringView(texto).mid(from, at - from);
        result += novo;
        from = at + antigo.size();
    }
    result += QStringView(texto).mid(from);
    return result;
}

void SubstituiNoSQL(db::Query& query, const QString& antigo, const QString& novo) {
    QStringList lines = query.sql();
    for (QString& line : lines)
        line = SubstituiTexto(line, antigo, novo);
    query.setSql(lines);
}

} // namespace nexar::datamodule
