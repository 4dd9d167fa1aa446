#include "platform/ui/QtMessageService.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace nexar::ui {

namespace {

QMessageBox::Icon toQtIcon(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Critical:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

struct ButtonEntry {
    MessageButton button;
    QMessageBox::StandardButton standard;
};

constexpr ButtonEntry kButtons[] = {
    {Yes, QMessageBox::Yes},       {No, QMessageBox::No},        {Ok, QMessageBox::Ok},
    {Cancel, QMessageBox::Cancel}, {Abort, QMessageBox::Abort},  {Retry, QMessageBox::Retry},
    {Ignore, QMessageBox::Ignore}, {All, QMessageBox::YesToAll},
};

} // namespace

QHash<unsigned, QString>& QtMessageService::captions() {
    static QHash<unsigned, QString> table;
    return table;
}

void QtMessageService::setButtonCaption(MessageButton button, const QString& caption) {
    captions().insert(button, caption);
}

QString QtMessageService::buttonCaption(MessageButton button) {
    return captions().value(button);
}

MessageButton QtMessageService::message(QWidget* parent, const QString& title, const QString& text,
                                        MessageIcon icon, MessageButtons buttons) {
    QMessageBox box(toQtIcon(icon), title, text, QMessageBox::NoButton, parent);
    for (const ButtonEntry& entry : kButtons) {
        if (!(buttons & entry.button))
            continue;
        QPushButton* b = box.addButton(entry.standard);
        const QString caption = buttonCaption(entry.button);
        if (!caption.isEmpty())
            b->setText(caption);
    }
    if (buttons == NoButton)
        box.addButton(QMessageBox::Ok);
    box.exec();
    const auto clicked = box.standardButton(box.clickedButton());
    for (const ButtonEntry& entry : kButtons)
        if (entry.standard == clicked)
            return entry.button;
    return (buttons & Cancel) ? Cancel : Ok;
}

QString QtMessageService::openFileName(QWidget* parent, const FileDialogRequest& r) {
    const QString start = r.fileName.isEmpty() ? r.directory : r.directory + "/" + r.fileName;
    return QFileDialog::getOpenFileName(parent, r.title, start, r.filter);
}

QString QtMessageService::saveFileName(QWidget* parent, const FileDialogRequest& r) {
    const QString start = r.fileName.isEmpty() ? r.directory : r.directory + "/" + r.fileName;
    return QFileDialog::getSaveFileName(parent, r.title, start, r.filter);
}

} // namespace nexar::ui
