#include "reports/shipping/TF_RExpedicaoV2.h"

namespace nexar::shipping {

TF_RExpedicaoV2* F_RExpedicaoV2 = nullptr;

TF_RExpedicaoV2::TF_RExpedicaoV2(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("F_RExpedicaoV2"));
    setWindowTitle(QStringLiteral("Relatório de Expedição"));
    resize(502, 620);
}

} // namespace nexar::shipping
