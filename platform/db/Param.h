#pragma once

#include "platform/core/Variant.h"

#include <QString>
#include <vector>

namespace nexar::db {

enum class ParamType { Unknown, Float, Date, DateTime, Text, Null };

// A named statement parameter; every occurrence of its name in the text takes this value.
class Param {
public:
    explicit Param(QString name) : name_(std::move(name)) {}

    const QString& name() const { return name_; }
    ParamType type() const { return type_; }
    const Variant& value() const { return value_; }
    bool isNull() const { return value_.isNull(); }

    void setFloat(double value);
    // Dates drop the time of day; date-times keep it. Both count days since 1899-12-30.
    void setDate(double days);
    void setDateTime(double days);
    void setText(const QString& text);
    void clear();

private:
    QString name_;
    ParamType type_ = ParamType::Unknown;
    Variant value_;
};

// Parameters by name, case-insensitively. Binding a name the text does not use is harmless.
class ParamList {
public:
    Param& byName(const QString& name);
    const Param* find(const QString& name) const;
    void clear() { params_.clear(); }
    bool isEmpty() const { return params_.empty(); }
    const std::vector<Param>& all() const { return params_; }

private:
    std::vector<Param> params_;
};

} // namespace nexar::db
