#pragma once

#include <QIcon>
#include <QString>

class QToolButton;
class QWidget;

namespace nexar::forms {

// A flat tool-bar button of the form framework: at least 65 x 26 and as large as its glyph and
// caption need, navy bold caption under its glyph,
// never taking the focus (so clicking it runs no exit check of the focused field).
QToolButton* makeSpeedButton(QWidget* parent, const QString& name, const QString& caption,
                             const QString& hint, const QIcon& glyph);

} // namespace nexar::forms
