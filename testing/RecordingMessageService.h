#pragma once

#include "platform/ui/MessageService.h"

#include <QList>
#include <QQueue>

namespace nexar::ui {

// Test stand-in: records every box and dialog and answers from a script. With the script
// empty a box answers with its first button and a file dialog is cancelled. While alive it is
// the installed service.
class RecordingMessageService : public MessageService {
public:
    struct Box {
        QString title;
        QString text;
        MessageIcon icon;
        MessageButtons buttons;
    };

    RecordingMessageService();
    ~RecordingMessageService() override;

    MessageButton message(QWidget* parent, const QString& title, const QString& text,
                          MessageIcon icon, MessageButtons buttons) override;
    QString openFileName(QWidget* parent, const FileDialogRequest& request) override;
    QString saveFileName(QWidget* parent, const FileDialogRequest& request) override;

    void answerNextBox(MessageButton answer) { boxAnswers_.enqueue(answer); }
    void answerNextFileDialog(const QString& path) { fileAnswers_.enqueue(path); }

    const QList<Box>& boxes() const { return boxes_; }
    const QList<FileDialogRequest>& fileDialogs() const { return fileDialogs_; }
    void clear();

private:
    QString nextFileAnswer(const FileDialogRequest& request);

    QList<Box> boxes_;
    QList<FileDialogRequest> fileDialogs_;
    QQueue<MessageButton> boxAnswers_;
    QQueue<QString> fileAnswers_;
    MessageService* previous_ = nullptr;
};

} // namespace nexar::ui
