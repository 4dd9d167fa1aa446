#pragma once

#include "CorpusSession.h"

#include <gtest/gtest.h>

namespace nexar::test {

using Rows = QList<QStringList>;

// Rows as one printable block, for failure messages.
std::string show(const Rows& rows);

// The result holds exactly the expected rows (as a multiset, over the given columns), and their
// order agrees on the sort columns: rows that tie on every sort column may come in any order, as
// they may in Oracle.
::testing::AssertionResult matchesRows(const Result& result, const QStringList& columns,
                                       const QStringList& sortColumns, const Rows& expected);

} // namespace nexar::test
