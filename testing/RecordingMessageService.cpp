#include "testing/RecordingMessageService.h"

#include <bit>

namespace nexar::ui {

RecordingMessageService::RecordingMessageService() {
    setMessageService(this);
}

RecordingMessageService::~RecordingMessageService() {
    setMessageService(nullptr);
}

MessageButton RecordingMessageService::message(QWidget*, const QString& title, const QString& text,
                                               MessageIcon icon, MessageButtons buttons) {
    boxes_.append({title, text, icon, buttons});
    if (!boxAnswers_.isEmpty())
        return boxAnswers_.dequeue();
    if (buttons == NoButton)
        return Ok;
    return static_cast<MessageButton>(1u << std::countr_zero(buttons));
}

QString RecordingMessageService::nextFileAnswer(const FileDialogRequest& request) {
    fileDialogs_.append(request);
    return fileAnswers_.isEmpty() ? QString() : fileAnswers_.dequeue();
}

QString RecordingMessageService::openFileName(QWidget*, const FileDialogRequest& request) {
    return nextFileAnswer(request);
}

QString RecordingMessageService::saveFileName(QWidget*, const FileDialogRequest& request) {
    return nextFileAnswer(request);
}

void RecordingMessageService::clear() {
    boxes_.clear();
    fileDialogs_.clear();
    boxAnswers_.clear();
    fileAnswers_.clear();
}

} // namespace nexar::ui
