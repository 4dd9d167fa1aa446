/*
 * Table-driven tests for sortedByField, which takes statement lines and a field name and returns
 * the lines with a new double-quoted ORDER BY. The cases expect that, with no ORDER BY marker,
 * both markers and the clause are appended. When the marker is present, everything after its last
 * occurrence is replaced. A marker inside a line keeps only the marker onward. A quote in the
 * field is doubled, so we"ird becomes "we""ird".
 */
#include "forms/SortClause.h"

#include <gtest/gtest.h>

using nexar::forms::sortedByField;

namespace {

struct SortCase {
    const char* name;
    QStringList lines;
    QString field;
    QStringList expected;
};

// Lets gtest name a failing parameter by its case name instead of dumping the struct's bytes.
void PrintTo(const SortCase& c, std::ostream* os) {
    *os << c.name;
}

class SortedByField : public ::testing::TestWithParam<SortCase> {};

TEST_P(SortedByField, ReplacesTheOrderByClause) {
    const SortCase& c = GetParam();
    EXPECT_EQ(sortedByField(c.lines, c.field), c.expected);
}

// The markers are compared as whole texts, so their spelling must match the expected lines
// exactly.
const QString kWhere = QStringLiteral("/* Clausula WHERE */");
const QString kOrderBy = QStringLiteral("/* Clausula ORDER BY */");

INSTANTIATE_TEST_SUITE_P(
    Statements, SortedByField,
    ::testing::Values(
        SortCase{"NoMarkers",
                 {"SELECT A, B", "FROM T"},
                 "B",
                 {"SELECT A, B", "FROM T", kWhere, kOrderBy, "ORDER BY \"B\""}},
        SortCase{"WhereMarkerOnly",
                 {"SELECT A FROM T", kWhere, "WHERE A > 1"},
                 "A",
                 {"SELECT A FROM T", kWhere, "WHERE A > 1", kWhere, kOrderBy, "ORDER BY \"A\""}},
        SortCase{"PreviousSortReplaced",
                 {"SELECT A FROM T", kWhere, kOrderBy, "ORDER BY \"B\""},
                 "A",
                 {"SELECT A FROM T", kWhere, kOrderBy, "ORDER BY \"A\""}},
        SortCase{"LastMarkerCounts",
                 {"SELECT A FROM T", kOrderBy, "X", kOrderBy, "ORDER BY A DESC", "NULLS LAST"},
                 "A",
                 {"SELECT A FROM T", kOrderBy, "X", kOrderBy, "ORDER BY \"A\""}},
        SortCase{"MarkerInsideALine",
                 {"SELECT A FROM T  " + kOrderBy + " ORDER BY B"},
                 "A",
                 {kOrderBy, "ORDER BY \"A\""}},
        SortCase{"QuoteInTheNameIsDoubled",
                 {"SELECT 1 FROM DUAL", kWhere, kOrderBy, "ORDER BY \"A\""},
                 "we\"ird",
                 {"SELECT 1 FROM DUAL", kWhere, kOrderBy, "ORDER BY \"we\"\"ird\""}}));

} // namespace
