#pragma once

#include "platform/ui/MessageService.h"

#include <QHash>

namespace nexar::ui {

// Real message boxes and file dialogs. Button captions can be replaced (the control kit's
// translation file feeds them).
class QtMessageService : public MessageService {
public:
    MessageButton message(QWidget* parent, const QString& title, const QString& text,
                          MessageIcon icon, MessageButtons buttons) override;
    QString openFileName(QWidget* parent, const FileDialogRequest& request) override;
    QString saveFileName(QWidget* parent, const FileDialogRequest& request) override;

    static void setButtonCaption(MessageButton button, const QString& caption);
    static QString buttonCaption(MessageButton button);

private:
    static QHash<unsigned, QString>& captions();
};

} // namespace nexar::ui
