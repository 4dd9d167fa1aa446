#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace nexar::ui {

enum class MessageIcon { None, Information, Warning, Critical, Question };

// Buttons of a message box, combinable; the box answers with the one pressed.
enum MessageButton : unsigned {
    NoButton = 0,
    Ok = 1u << 0,
    Cancel = 1u << 1,
    Yes = 1u << 2,
    No = 1u << 3,
    Abort = 1u << 4,
    Retry = 1u << 5,
    Ignore = 1u << 6,
    All = 1u << 7,
};
using MessageButtons = unsigned;

struct FileDialogRequest {
    QString title;
    QString directory;
    QString fileName;
    QString filter; // Qt filter text, "Excel (*.xlsx);;PDF (*.pdf)"
};

// The one way the module shows message boxes and file dialogs, so tests can script them.
class MessageService {
public:
    virtual ~MessageService() = default;
    virtual MessageButton message(QWidget* parent, const QString& title, const QString& text,
                                  MessageIcon icon, MessageButtons buttons) = 0;
    // Empty text when the user cancels.
    virtual QString openFileName(QWidget* parent, const FileDialogRequest& request) = 0;
    virtual QString saveFileName(QWidget* parent, const FileDialogRequest& request) = 0;
};

// The installed service; the Qt one unless a test replaced it.
MessageService& messages();
// Installs a service (not owned); nullptr restores the Qt one.
void setMessageService(MessageService* service);

// Shorthand for the single-OK box used by validation messages.
void showMessage(QWidget* parent, const QString& title, const QString& text,
                 MessageIcon icon = MessageIcon::Information);

} // namespace nexar::ui
