#pragma once

#include <QString>

namespace nexar::db {

// Hides a secret that a driver echoes in an error text, without touching the words around it:
// only a whole value is masked, one that stands between quotes ('s3cret', "s3cret") or is the
// value of a PWD= or PASSWORD= attribute. A secret that merely occurs inside other words
// ("USER" in 'NEXAR_USER') is no echo of it and stays as the driver wrote it.
QString maskSecret(const QString& message, const QString& secret);

} // namespace nexar::db
