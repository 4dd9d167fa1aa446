#pragma once

#include "platform/oracle/functions/GuardedCall.h"

namespace nexar::oracle::sqlfn {

// Aggregates that need their rows in an order SQLite's own cannot give (its group_concat follows
// the scan): ora_listagg for LISTAGG ... WITHIN GROUP and ora_keep for KEEP (DENSE_RANK ...).
// Both work as window functions too.
//
// ora_listagg(flags, value, delimiter, key...)  flags: 'A' or 'D' (DISTINCT), then the keys' order
// ora_keep(flags, value, key...)                flags: 'F' or 'L', then N(min) X(max) S(sum)
//                                               C(count) V(avg), then the keys' order
// A key's order is two letters: A or D, then F or L for where its nulls go.
extern const AggregateBody kListaggBody;
extern const AggregateBody kKeepBody;

} // namespace nexar::oracle::sqlfn
