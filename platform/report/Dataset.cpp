#include "platform/report/Dataset.h"

namespace nexar::report {

int Dataset::columnIndex(const QString& name) const {
    const QStringList names = columnNames();
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace nexar::report
