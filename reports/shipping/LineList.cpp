#include "reports/shipping/LineList.h"

#include <QStringList>

namespace nexar::shipping {

namespace {

bool isWholeNumber(const QString& element) {
    qsizetype i = 0;
    if (i < element.size() && (element[i] == QLatin1Char('+') || element[i] == QLatin1Char('-')))
        ++i;
    const qsizetype digits = element.size() - i;
    // More digits would not fit the number the statement compares with.
    if (digits < 1 || digits > 18)
        return false;
    for (; i < element.size(); ++i)
        if (element[i] < QLatin1Char('0') || element[i] > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace

std::vector<qint64> parseLineList(const QString& text) {
    std::vector<qint64> codes;
    for (const QString& raw : text.split(QLatin1Char(','))) {
        const QString element = raw.trimmed();
        if (!isWholeNumber(element)) {
            const QString shown = element.isEmpty() ? QStringLiteral("(vazio)") : element;
            throw ELineListError(element,
                                 QStringLiteral("Linha \"%1\" inválida: informe os códigos das "
                                                "linhas separados por vírgula!!!")
                                     .arg(shown));
        }
        codes.push_back(element.toLongLong());
    }
    return codes;
}

QString lineListLiterals(const QString& text) {
    QStringList literals;
    for (qint64 code : parseLineList(text))
        literals << QString::number(code);
    return literals.join(QStringLiteral(", "));
}

} // namespace nexar::shipping
