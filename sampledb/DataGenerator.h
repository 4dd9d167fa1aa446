#pragma once

#include "sampledb/SampleDb.h"

namespace nexar::sampledb {

class SqliteWriter;

// Adds generated master data and several months of load lists, orders, boxes and lots on top of
// the reference data, until the scale's number of boxes is reached. Deterministic per seed.
Counts generateMovements(SqliteWriter& writer, Scale scale, quint32 seed);

} // namespace nexar::sampledb
