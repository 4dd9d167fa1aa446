#pragma once

#include "platform/core/Exception.h"

#include <QString>
#include <vector>

namespace nexar::shipping {

// A product-line list that is not a comma-separated list of whole numbers; names the element.
class ELineListError : public Exception {
public:
    ELineListError(const QString& element, const QString& message)
        : Exception(message), element_(element) {}
    const QString& element() const { return element_; }

private:
    QString element_;
};

// The codes of a line list such as "3, 12": each element, blanks trimmed, a whole number.
std::vector<qint64> parseLineList(const QString& text);
// The parsed codes as integer literals for an IN list: "3, 12".
QString lineListLiterals(const QString& text);

} // namespace nexar::shipping
