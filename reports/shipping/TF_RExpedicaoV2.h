#pragma once

#include "forms/PrintForm5.h"

namespace nexar::shipping {

// The shipping conference report window.
class TF_RExpedicaoV2 : public forms::TF_Print_Form5 {
    Q_OBJECT
public:
    explicit TF_RExpedicaoV2(QWidget* owner = nullptr);
};

// The window made by the latest Ex_F_RExpedicaoV2 call; nothing clears it after a modal call.
extern TF_RExpedicaoV2* F_RExpedicaoV2;

} // namespace nexar::shipping
