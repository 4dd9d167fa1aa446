#include "reports/shipping/TF_RExpedicaoV2.h"

#include "platform/ui/LanguageDispatcher.h"

namespace nexar::shipping {

TF_RExpedicaoV2* F_RExpedicaoV2 = nullptr;

TF_RExpedicaoV2::TF_RExpedicaoV2(QWidget* owner) : TF_Print_Form5(owner) {
    setObjectName(QStringLiteral("F_RExpedicaoV2"));
    // The window's own caption outranks the print form's in every language.
    auto* texts = new ui::TranslationTable(this);
    texts->addProperty(this, "windowTitle", {QStringLiteral("Relatório de Expedição"), {}, {}});
    resize(502, 620);
}

} // namespace nexar::shipping
