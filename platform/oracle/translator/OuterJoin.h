#pragma once

#include "platform/oracle/parser/Ast.h"

#include <set>
#include <vector>

namespace nexar::oracle {

// What one top-level conjunct of a WHERE clause touches, by FROM position of its query block.
struct ConjunctRefs {
    std::set<int> marked;         // tables whose columns carry (+) here
    std::set<int> others;         // tables referenced without (+)
    bool outerRefs = false;       // references a column of an enclosing query block
    bool hasOr = false;           // an OR holds a marked column
    bool hasInOrSubquery = false; // an IN or a subquery comparison holds a marked column
};

// The FROM clause of an old-style outer join: first the preserved tables in written order, then
// each outer-joined table with its ON conditions, after every table its conditions name.
struct JoinPlan {
    struct Outer {
        int source = 0;
        std::vector<const Expr*> on;
    };
    std::vector<int> preserved;
    std::vector<Outer> outer;
    std::vector<const Expr*> where; // conjuncts that stay in WHERE
};

// Plans the joins of one query block. Raises ORA-01719, ORA-01799, ORA-01468 and ORA-01416 as
// Oracle does; conjuncts whose marks only meet an enclosing block lose them (no outer join across
// query levels).
JoinPlan planOuterJoins(int sourceCount, const std::vector<const Expr*>& conjuncts,
                        const std::vector<ConjunctRefs>& refs);

} // namespace nexar::oracle
