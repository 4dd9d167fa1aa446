#include "platform/db/Param.h"

#include "platform/core/DateTime.h"

namespace nexar::db {

void Param::setFloat(double value) {
    type_ = ParamType::Float;
    value_ = Variant(value);
}

void Param::setDate(double days) {
    type_ = ParamType::Date;
    value_ = Variant::dateTime(datetime::truncDay(days));
}

void Param::setDateTime(double days) {
    type_ = ParamType::DateTime;
    value_ = Variant::dateTime(datetime::roundToSeconds(days));
}

void Param::setText(const QString& text) {
    type_ = ParamType::Text;
    value_ = Variant(text);
}

void Param::clear() {
    type_ = ParamType::Null;
    value_ = Variant();
}

Param& ParamList::byName(const QString& name) {
    for (Param& p : params_)
        if (p.name().compare(name, Qt::CaseInsensitive) == 0)
            return p;
    params_.emplace_back(name);
    return params_.back();
}

const Param* ParamList::find(const QString& name) const {
    for (const Param& p : params_)
        if (p.name().compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

} // namespace nexar::db
