#include "lookup/SingleMatch.h"

#include "platform/db/Query.h"

namespace nexar::lookup {

int rowsUpToTwo(db::Query& query) {
    if (!query.isActive() || query.isEmpty())
        return 0;
    query.first();
    query.next();
    const int count = query.eof() ? 1 : 2;
    query.first();
    return count;
}

} // namespace nexar::lookup
