#include "platform/ui/MessageService.h"

#include "platform/ui/QtMessageService.h"

namespace nexar::ui {

namespace {
MessageService* installed = nullptr;
}

MessageService& messages() {
    static QtMessageService qtService;
    return installed ? *installed : qtService;
}

void setMessageService(MessageService* service) {
    installed = service;
}

void showMessage(QWidget* parent, const QString& title, const QString& text, MessageIcon icon) {
    messages().message(parent, title, text, icon, Ok);
}

} // namespace nexar::ui
