/*
 * Turns command-line "NAME=value" bindings into typed query parameters, and tells a query from a
 * command by its first word. applyBinding reads the name first, so every kind checks it the same
 * way. A null binding then clears the parameter, and any other kind requires a value, typed as a
 * guessed number, text, or a date with or without time. returnsRows skips leading blanks, comments
 * and parentheses before it reads the word.
 */
#include "tools/nexar-sql/Bindings.h"

#include "platform/core/Exception.h"
#include "platform/core/Format.h"

#include <QRegularExpression>

namespace nexar::sqlconsole {

namespace {

// Numbers on the command line use the C locale's point: -p PESO=18.5
bool readNumber(const QString& text, double& value) {
    // For example, "18.5" reads as 18.5, while "18,5" fails, so it stays text under a guessing
    // binding.
    bool ok = false;
    value = text.trimmed().toDouble(&ok);
    return ok && !text.trimmed().isEmpty();
}

} // namespace

void applyBinding(db::ParamList& params, BindKind kind, const QString& binding) {
    // Only the first '=' splits, so "A=b=c" binds A to "b=c".
    const qsizetype eq = binding.indexOf(QLatin1Char('='));
    const QString name = (eq < 0 ? binding : binding.left(eq)).trimmed();
    if (name.isEmpty() || name.startsWith(QLatin1Char(':')))
        throw EConvertError(QStringLiteral("bad binding '%1': expected NAME=value").arg(binding));
    // A null binding needs no '='. "-n X" clears X, and "X=1" under -n also clears X.
    if (kind == BindKind::Null) {
        params.byName(name).clear();
        return;
    }
    if (eq < 0)
        throw EConvertError(QStringLiteral("bad binding '%1': expected NAME=value").arg(binding));
    // The value is not trimmed, so text bindings keep their leading and trailing spaces.
    const QString value = binding.mid(eq + 1);
    db::Param& p = params.byName(name);
    double number = 0;
    switch (kind) {
    case BindKind::Guess:
        if (readNumber(value, number))
            p.setFloat(number);
        else
            p.setText(value);
        break;
    case BindKind::Text:
        p.setText(value);
        break;
    case BindKind::Date: {
        double days = 0;
        try {
            days = format::strToDateTime(value);
        } catch (const EConvertError&) {
            throw EConvertError(
                QStringLiteral("bad date for %1: '%2' (expected dd/mm/yyyy [hh:mm[:ss]])")
                    .arg(name, value));
        }
        // A space inside the trimmed value means a time followed the date ("dd/mm/yyyy hh:mm"),
        // which makes a date-time parameter. A value without a space binds as a plain date.
        if (value.trimmed().contains(QLatin1Char(' ')))
            p.setDateTime(days);
        else
            p.setDate(days);
        break;
    }
    case BindKind::Null:
        break;
    }
}

bool returnsRows(const QString& statement) {
    static const QRegularExpression lead(
        QStringLiteral(R"(^(?:\s+|--[^\n]*\n?|/\*.*?\*/|\()*(\w+))"),
        QRegularExpression::DotMatchesEverythingOption);
    const QString word = lead.match(statement).captured(1).toUpper();
    return word == QLatin1String("SELECT") || word == QLatin1String("WITH");
}

} // namespace nexar::sqlconsole
