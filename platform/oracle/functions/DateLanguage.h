#pragma once

#include <QByteArray>
#include <QString>

namespace nexar::oracle {

// How a name comes out: MONTH, Month or month, as the element is written.
enum class Case : unsigned char { Upper, Initial, Lower };

// One name in each case, as text and as UTF-8 (what SQLite takes).
struct DateName {
    QString text[3];
    QByteArray utf8[3];
    qsizetype length = 0; // in characters
};

// Month and day names of an NLS_DATE_LANGUAGE as Oracle's locale data gives them.
struct DateLanguage {
    QString name;
    DateName months[12];
    DateName monthAbbreviations[12];
    DateName days[7]; // from Sunday
    DateName dayAbbreviations[7];
    // MONTH and DAY are padded to the longest name unless FM
    qsizetype longestMonth = 0;
    qsizetype longestDay = 0;
};

const DateLanguage& americanLanguage();
// The language of an NLS_DATE_LANGUAGE value in any case (AMERICAN, ENGLISH, BRAZILIAN
// PORTUGUESE, PORTUGUESE, SPANISH); nullptr for one the dialect does not know.
const DateLanguage* dateLanguage(const QString& name);

} // namespace nexar::oracle
