#include "forms/PrintForm5Texts.h"

#include "platform/ui/QtMessageService.h"

namespace nexar::forms {

namespace {

const MessageDialogTexts kEnglish = {"Warning", "Error", "Information", "Confirm",     "&Yes",
                                     "&No",     "OK",    "Cancel",      "&Abort",      "&Retry",
                                     "&Ignore", "&All",  "N&o to All",  "Yes to &All", "&Help"};

const MessageDialogTexts kSpanish = {"Advertencia",
                                     "Error",
                                     "Información",
                                     "Confirmar",
                                     "&Sí",
                                     "&No",
                                     "OK",
                                     "Cancelar",
                                     "&Abortar",
                                     "&Reintente",
                                     "&Pasar por alto",
                                     "&Todo",
                                     "N&o a todo",
                                     "Sí &a todo",
                                     "&Ayudar"};

const MessageDialogTexts* current = &kEnglish;

} // namespace

const MessageDialogTexts& messageDialogTexts(ui::Language language) {
    return language == ui::Language::Spanish ? kSpanish : kEnglish;
}

const MessageDialogTexts& currentMessageDialogTexts() {
    return *current;
}

void applyMessageDialogTexts(ui::Language language) {
    current = &messageDialogTexts(language);
    const MessageDialogTexts& t = *current;
    using ui::QtMessageService;
    QtMessageService::setButtonCaption(ui::Yes, t.yes);
    QtMessageService::setButtonCaption(ui::No, t.no);
    QtMessageService::setButtonCaption(ui::Ok, t.ok);
    QtMessageService::setButtonCaption(ui::Cancel, t.cancel);
    QtMessageService::setButtonCaption(ui::Abort, t.abort);
    QtMessageService::setButtonCaption(ui::Retry, t.retry);
    QtMessageService::setButtonCaption(ui::Ignore, t.ignore);
    QtMessageService::setButtonCaption(ui::All, t.all);
}

} // namespace nexar::forms
