#pragma once

namespace nexar::db {
class Query;
}

namespace nexar::lookup {

// How many rows an open query has, counting no further than two (2 means "two or more"). Reads
// at most the second row, whatever the size of the result, and leaves the cursor on the first.
int rowsUpToTwo(db::Query& query);

} // namespace nexar::lookup
