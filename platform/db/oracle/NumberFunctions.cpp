#include "platform/db/oracle/FunctionCallbacks.h"
#include "platform/db/oracle/FunctionSupport.h"

namespace nexar::db::oracle::sqlfn {

void power(sqlite3_context* ctx, int, Args argv) {
    const std::optional<double> m = numArg(argv[0]);
    const std::optional<double> n = numArg(argv[1]);
    if (!m || !n)
        return sqlite3_result_null(ctx);
    // Oracle: a negative base takes whole exponents only; zero no negative one
    if ((*m < 0 && *n != std::trunc(*n)) || (*m == 0 && *n < 0))
        raiseOutOfRange(*m);
    const double v = std::pow(*m, *n);
    // past Oracle's NUMBER, whose largest value is just under 1E126
    if (!(std::fabs(v) < 1e126))
        raiseOra(1426, QStringLiteral("numeric overflow"));
    sqlite3_result_double(ctx, v);
}

} // namespace nexar::db::oracle::sqlfn
