/*
 * Turns old-style (+) outer-join marks in a WHERE clause into a FROM plan. Each marked table gets
 * an outer join whose ON conditions are the conjuncts that mark it. planOuterJoins sorts conjuncts
 * into WHERE or into per-table ON lists. It maps each marked table to the other tables its
 * conditions name and rejects cycles with ORA-01416. It then emits the preserved tables first, and
 * each outer table only after all of its dependencies.
 */
#include "platform/oracle/translator/OuterJoin.h"

#include "platform/oracle/Errors.h"

#include <functional>
#include <map>

namespace nexar::oracle {

namespace {

// True when 'to' is reachable from 'from' through the dependency edges.
bool reaches(const std::map<int, std::set<int>>& deps, int from, int to) {
    // The seen set stops revisits, so the walk ends even on a cycle; it answers true as soon as
    // any edge leads to 'to'.
    std::set<int> seen;
    std::function<bool(int)> walk = [&](int n) {
        if (!seen.insert(n).second)
            return false;
        auto it = deps.find(n);
        if (it == deps.end())
            return false;
        for (int d : it->second)
            if (d == to || walk(d))
                return true;
        return false;
    };
    return walk(from);
}

} // namespace

JoinPlan planOuterJoins(int sourceCount, const std::vector<const Expr*>& conjuncts,
                        const std::vector<ConjunctRefs>& refs) {
    JoinPlan plan;
    std::map<int, std::vector<const Expr*>> on;
    std::map<int, std::set<int>> deps;
    // refs is indexed alongside conjuncts, so it needs at least as many entries.
    for (std::size_t i = 0; i < conjuncts.size(); ++i) {
        const ConjunctRefs& r = refs[i];
        if (r.marked.empty()) {
            plan.where.push_back(conjuncts[i]);
            continue;
        }
        if (r.hasOr)
            raiseOra(1719,
                     QStringLiteral("outer join operator (+) not allowed in operand of OR or IN"));
        if (r.hasInOrSubquery)
            raiseOra(1799, QStringLiteral("a column may not be outer-joined to a subquery"));
        if (r.marked.size() > 1)
            raiseOra(1468, QStringLiteral("a predicate may reference only one outer-joined table"));
        // After the checks above, exactly one table is marked.
        const int n = *r.marked.begin();
        std::set<int> others = r.others;
        // A condition such as a.x(+) = a.y must not make a depend on itself.
        others.erase(n);
        // The mark only meets an enclosing query block, so the conjunct stays a plain filter.
        if (others.empty() && r.outerRefs) {
            plan.where.push_back(conjuncts[i]);
            continue;
        }
        // b.x(+) = 1 also lands here, as an ON condition with no dependency.
        on[n].push_back(conjuncts[i]);
        deps[n].insert(others.begin(), others.end());
    }
    // With every table marked, none is left to preserve: a mark that joins its table to nothing
    // (b.x(+) = 1 alone) joins no table at all, and its conditions filter as written.
    bool anyPreserved = false;
    for (int s = 0; s < sourceCount; ++s)
        anyPreserved = anyPreserved || !on.count(s);
    if (!anyPreserved) {
        // Only marked tables with no dependencies are demoted to plain filters, and each then
        // counts as preserved below.
        for (auto it = on.begin(); it != on.end();) {
            if (!deps[it->first].empty()) {
                ++it;
                continue;
            }
            plan.where.insert(plan.where.end(), it->second.begin(), it->second.end());
            // The demoted table's dependency entry is erased so that neither the cycle check nor
            // the ordering sees it.
            deps.erase(it->first);
            it = on.erase(it);
        }
    }
    // For an edge n to m where m is also outer-joined, a path from m back to n is a cycle; for
    // example a.x(+) = b.x with b.y(+) = a.y raises ORA-01416.
    for (const auto& [n, d] : deps)
        for (int m : d)
            if (deps.count(m) && reaches(deps, m, n))
                raiseOra(1416, QStringLiteral("two tables cannot be outer-joined to each other"));

    std::set<int> emitted;
    for (int s = 0; s < sourceCount; ++s) {
        if (!on.count(s)) {
            plan.preserved.push_back(s);
            emitted.insert(s);
        }
    }
    // Each pass emits at most one ready table, and a pass that emits none raises ORA-01416.
    while (emitted.size() < static_cast<std::size_t>(sourceCount)) {
        bool progressed = false;
        for (auto& [n, conds] : on) {
            if (emitted.count(n))
                continue;
            bool ready = true;
            for (int d : deps[n])
                ready = ready && emitted.count(d);
            if (!ready)
                continue;
            plan.outer.push_back({n, conds});
            emitted.insert(n);
            progressed = true;
            break; // restart so that the written order decides among ready tables
        }
        if (!progressed)
            raiseOra(1416, QStringLiteral("two tables cannot be outer-joined to each other"));
    }
    return plan;
}

} // namespace nexar::oracle
