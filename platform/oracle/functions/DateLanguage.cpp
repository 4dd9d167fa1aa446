/*
 * Builds the month and day names of each supported date language from static upper-case UTF-8
 * text, expanding each name once into upper, initial-capital and lower case, as QString and as
 * UTF-8. The longest full month and day names are recorded for padding. The tables are built on
 * the first call to languages() and shared afterwards; americanLanguage returns the first entry
 * and dateLanguage finds an entry by any of its names.
 */
#include "platform/oracle/functions/DateLanguage.h"

#include <algorithm>
#include <array>

namespace nexar::oracle {

namespace {

// Upper-case names as Oracle's locale data holds them, in UTF-8.
struct LanguageText {
    // Unused slots are left null by aggregate initialisation, which is why dateLanguage checks
    // each name for null.
    const char* names[5]; // the names the language answers to
    const char* months[12];
    const char* monthAbbreviations[12];
    const char* days[7];
    const char* dayAbbreviations[7];
};

// Entry 0 is what americanLanguage returns; day lists start from Sunday, as DateLanguage::days
// expects.
const LanguageText kLanguages[] = {
    {{"AMERICAN", "ENGLISH"},
     {"JANUARY", "FEBRUARY", "MARCH", "APRIL", "MAY", "JUNE", "JULY", "AUGUST", "SEPTEMBER",
      "OCTOBER", "NOVEMBER", "DECEMBER"},
     {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"},
     {"SUNDAY", "MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY"},
     {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"}},
    {{"BRAZILIAN PORTUGUESE", "PORTUGUESE"},
     {"JANEIRO", "FEVEREIRO", "MARÇO", "ABRIL", "MAIO", "JUNHO", "JULHO", "AGOSTO", "SETEMBRO",
      "OUTUBRO", "NOVEMBRO", "DEZEMBRO"},
     {"JAN", "FEV", "MAR", "ABR", "MAI", "JUN", "JUL", "AGO", "SET", "OUT", "NOV", "DEZ"},
     {"DOMINGO", "SEGUNDA-FEIRA", "TERÇA-FEIRA", "QUARTA-FEIRA", "QUINTA-FEIRA", "SEXTA-FEIRA",
      "SÁBADO"},
     {"DOM", "SEG", "TER", "QUA", "QUI", "SEX", "SÁB"}},
    {{"SPANISH"},
     {"ENERO", "FEBRERO", "MARZO", "ABRIL", "MAYO", "JUNIO", "JULIO", "AGOSTO", "SEPTIEMBRE",
      "OCTUBRE", "NOVIEMBRE", "DICIEMBRE"},
     {"ENE", "FEB", "MAR", "ABR", "MAY", "JUN", "JUL", "AGO", "SEP", "OCT", "NOV", "DIC"},
     {"DOMINGO", "LUNES", "MARTES", "MIÉRCOLES", "JUEVES", "VIERNES", "SÁBADO"},
     {"DOM", "LUN", "MAR", "MIÉ", "JUE", "VIE", "SÁB"}},
};

// Builds all three case forms from the upper-case text: "SEGUNDA-FEIRA" gives "Segunda-Feira" in
// initial case because 'F' follows the non-letter '-'.
DateName dateName(const char* upper) {
    DateName n;
    const QString text = QString::fromUtf8(upper);
    // Month, Day: every word's first letter stays a capital (Terça-Feira), as INITCAP does
    QString initial = text.toLower();
    for (qsizetype i = 0; i < initial.size(); ++i)
        if (initial[i].isLetter() && (i == 0 || !initial[i - 1].isLetter()))
            initial[i] = initial[i].toUpper();
    n.text[static_cast<int>(Case::Upper)] = text;
    n.text[static_cast<int>(Case::Initial)] = initial;
    n.text[static_cast<int>(Case::Lower)] = text.toLower();
    for (int c = 0; c < 3; ++c)
        n.utf8[c] = n.text[c].toUtf8();
    // Counted in UTF-16 characters, so "MARÇO" counts 5 though its UTF-8 form is 6 bytes; padding
    // works in characters.
    n.length = text.size();
    return n;
}

// Returns the longest name's length, which the caller keeps for the full names and discards for
// abbreviations.
template <std::size_t N> qsizetype fill(DateName (&out)[N], const char* const* names) {
    qsizetype longest = 0;
    for (std::size_t i = 0; i < N; ++i) {
        out[i] = dateName(names[i]);
        longest = std::max(longest, out[i].length);
    }
    return longest;
}

struct Languages {
    std::array<DateLanguage, std::size(kLanguages)> all;
    Languages() {
        for (std::size_t i = 0; i < all.size(); ++i) {
            const LanguageText& t = kLanguages[i];
            DateLanguage& l = all[i];
            // The first name in the list becomes the language's name.
            l.name = QString::fromLatin1(t.names[0]);
            l.longestMonth = fill(l.months, t.months);
            fill(l.monthAbbreviations, t.monthAbbreviations);
            l.longestDay = fill(l.days, t.days);
            fill(l.dayAbbreviations, t.dayAbbreviations);
        }
    }
};

// A function-local static, so the tables are built once, on first use, and C++ makes that
// initialisation thread-safe.
const Languages& languages() {
    static const Languages all;
    return all;
}

} // namespace

const DateLanguage& americanLanguage() {
    return languages().all[0];
}

const DateLanguage* dateLanguage(const QString& name) {
    // blanks between the words count once, as Oracle reads them
    const QString wanted = name.simplified().toUpper();
    for (std::size_t i = 0; i < std::size(kLanguages); ++i)
        for (const char* n : kLanguages[i].names)
            if (n && wanted == QLatin1String(n))
                return &languages().all[i];
    return nullptr;
}

} // namespace nexar::oracle
