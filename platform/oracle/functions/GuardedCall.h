#pragma once

#include "platform/core/Exception.h"

#include <exception>
#include <sqlite3.h>

namespace nexar::oracle::sqlfn {

using ScalarFn = void (*)(sqlite3_context*, int, sqlite3_value**);

// An aggregate's callbacks; value and inverse are set when it also works over a moving window.
struct AggregateBody {
    ScalarFn step;
    void (*final)(sqlite3_context*);
    void (*value)(sqlite3_context*);
    ScalarFn inverse;
};

// Runs a function body, turning any failure into an SQL error with the exception's text: no
// exception may cross SQLite's C frames.
template <ScalarFn F> void guarded(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    try {
        F(ctx, argc, argv);
    } catch (const Exception& e) {
        const QByteArray utf8 = e.message().toUtf8();
        sqlite3_result_error(ctx, utf8.constData(), static_cast<int>(utf8.size()));
    } catch (const std::exception& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

} // namespace nexar::oracle::sqlfn
