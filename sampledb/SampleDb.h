#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

namespace nexar::sampledb {

// Tiny: the tests' hand-made fixture. Small: a few thousand boxes for the demo. Bench: well over
// 100,000 boxes for the benchmarks.
enum class Scale { Tiny, Small, Medium, Bench };

std::optional<Scale> scaleFromName(const QString& name);
QString scaleName(Scale scale);

constexpr quint32 kDefaultSeed = 20240315;

struct Counts {
    qint64 orders = 0;
    qint64 boxes = 0;
};

// Creates the ERP stand-in database at path: every table, the view, the session table, the
// package routines, the role NEXAR_USER (password from rolePassword()) and data of the scale.
// The same scale and seed give the same file content. Raises EDatabaseError; refuses an existing
// path, and leaves no file behind when it fails.
Counts create(const QString& path, Scale scale, quint32 seed = kDefaultSeed);

} // namespace nexar::sampledb
