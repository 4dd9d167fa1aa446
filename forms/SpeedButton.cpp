#include "forms/SpeedButton.h"

#include <QToolButton>

namespace nexar::forms {

QToolButton* makeSpeedButton(QWidget* parent, const QString& name, const QString& caption,
                             const QString& hint, const QIcon& glyph) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    button->setToolTip(hint);
    button->setIcon(glyph);
    // Small enough that the caption's descenders fit under the glyph in 26 pixels.
    button->setIconSize(QSize(10, 10));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    // Sized from glyph and caption, never below the classic 65 x 26.
    button->setMinimumSize(65, 26);
    button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    QFont font = button->font();
    font.setBold(true);
    button->setFont(font);
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, QColor(0, 0, 128));
    button->setPalette(palette);
    return button;
}

} // namespace nexar::forms
