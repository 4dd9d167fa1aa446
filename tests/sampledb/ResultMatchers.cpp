/*
 * Checks result rows against expected rows in two passes. First both lists are sorted into a
 * canonical order and compared as multisets. Then only the cells of the sort columns are compared,
 * in the order the rows came. Each failure message prints both lists through show.
 */
#include "ResultMatchers.h"

#include <algorithm>

namespace nexar::test {

namespace {

Rows sorted(Rows rows) {
    std::sort(rows.begin(), rows.end(), [](const QStringList& a, const QStringList& b) {
        // Cells are joined with the unit separator 0x1f so that rows such as ["a","bc"] and
        // ["ab","c"] get different keys. Without it, distinct rows could tie and land in different
        // orders in actual and expected, making equal multisets compare unequal.
        return a.join(QChar(0x1f)) < b.join(QChar(0x1f));
    });
    return rows;
}

Rows keys(const Rows& rows, const QList<int>& index) {
    Rows out;
    for (const QStringList& row : rows) {
        QStringList k;
        for (int i : index)
            k << row[i];
        out << k;
    }
    return out;
}

} // namespace

std::string show(const Rows& rows) {
    std::string out;
    for (const QStringList& row : rows)
        out += "  [" + row.join(QStringLiteral(" | ")).toStdString() + "]\n";
    // An empty list prints as "(no rows)", so a failure message never shows a blank block.
    return out.empty() ? std::string("  (no rows)\n") : out;
}

::testing::AssertionResult matchesRows(const Result& result, const QStringList& columns,
                                       const QStringList& sortColumns, const Rows& expected) {
    const Rows actual = result.project(columns);
    if (sorted(actual) != sorted(expected))
        return ::testing::AssertionFailure() << "rows differ\nexpected:\n"
                                             << show(expected) << "actual:\n"
                                             << show(actual);
    QList<int> index;
    for (const QString& c : sortColumns)
        index << static_cast<int>(columns.indexOf(c));
    // Only the sort-column cells are compared in order, so rows that tie on them may swap. With
    // sortColumns {"Romaneio"}, the rows [100, Equipe Atacado] and [100, Equipe Varejo] pass in
    // either order. With no sort columns every key is empty, and only the multiset check counts.
    if (keys(actual, index) != keys(expected, index))
        return ::testing::AssertionFailure()
               << "order differs on " << sortColumns.join(',').toStdString() << "\nexpected:\n"
               << show(expected) << "actual:\n"
               << show(actual);
    return ::testing::AssertionSuccess();
}

} // namespace nexar::test
