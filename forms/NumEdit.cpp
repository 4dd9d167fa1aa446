/*
 * Implements the numeric edit box: while focused it holds plain fixed-notation text, and without
 * the focus it paints the value formatted from that text. Each typed character runs from
 * keyPressEvent through filterKey, where the user's OnKeyPress and filterNumKey may change the
 * key, the text and the selection, and typeKey then types what survives. focusInEvent and
 * focusOutEvent share entered_, so focus lost to another window or a popup and regained is neither
 * an exit nor an entry. A failed range check on exit takes the focus back through refuseExit with
 * reclaiming_ set.
 */
#include "forms/NumEdit.h"

#include "forms/NumKeyFilter.h"
#include "forms/NumberText.h"
#include "platform/ui/Beep.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyChar.h"

#include <QClipboard>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionFrame>

namespace nexar::forms {

namespace {

namespace keys = nexar::ui::keys;

// QLineEdit's own space between its contents rectangle and the text.
constexpr int kHorizontalMargin = 2;
constexpr int kVerticalMargin = 1;

// Focus that goes to another window or a popup and comes back is not an exit and an entry.
bool isWindowSwitch(Qt::FocusReason reason) {
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

// With no selection the caret goes into selStart and selLength is 0, the form the key filter
// expects.
NumEditState stateOf(const QLineEdit& edit) {
    const bool selected = edit.hasSelectedText();
    return {edit.text(), selected ? edit.selectionStart() : edit.cursorPosition(),
            selected ? edit.selectionLength() : 0};
}

// setText is skipped when the text is unchanged, since it would move the caret to the end; the
// selection or caret is restored from the state either way.
void applyState(QLineEdit& edit, const NumEditState& state) {
    if (edit.text() != state.text)
        edit.setText(state.text);
    if (state.selLength > 0)
        edit.setSelection(state.selStart, state.selLength);
    else
        edit.setCursorPosition(state.selStart);
}

} // namespace

TNumEdit::TNumEdit(QWidget* parent) : QLineEdit(parent) {
    // FAlignment starts as Qt::AlignRight without passing through SetAlignment, so the base class
    // is told here and the focused text lines up like the painted value.
    QLineEdit::setAlignment(FAlignment);
}

double TNumEdit::GetValue() const {
    return numberFromText(text(), objectName());
}

void TNumEdit::SetValue(double value) {
    setText(fixedText(value, FDecimals));
    selectAllIfFocused();
    update();
}

void TNumEdit::SetDecimals(quint8 decimals) {
    FDecimals = decimals;
    // The current value is read back and rewritten, so fewer decimals round it for good: 3.14159
    // with decimals set to 2 becomes 3.14.
    SetValue(GetValue());
}

void TNumEdit::SetAlignment(Qt::Alignment alignment) {
    // Only horizontal bits are kept, as paintValue adds Qt::AlignVCenter itself.
    alignment &= Qt::AlignHorizontal_Mask;
    if (alignment == FAlignment)
        return;
    FAlignment = alignment;
    QLineEdit::setAlignment(alignment);
    selectAllIfFocused();
}

void TNumEdit::SetShowSeparator(bool show) {
    if (show == FShowSeparator)
        return;
    FShowSeparator = show;
    update();
}

QString TNumEdit::DisplayText() const {
    if (hasFocus())
        return text();
    return FShowSeparator ? numberText(GetValue(), FDecimals) : fixedText(GetValue(), FDecimals);
}

bool TNumEdit::InRange() const {
    // Both limits at 0 switch the check off; any other pair, even -5 to 0, is checked inclusively.
    if (FMaxValue == 0 && FMinValue == 0)
        return true;
    const double value = GetValue();
    return FMinValue <= value && value <= FMaxValue;
}

void TNumEdit::selectAllIfFocused() {
    if (hasFocus())
        selectAll();
}

void TNumEdit::keyPressEvent(QKeyEvent* event) {
    const QChar key = nexar::ui::keyChar(*event);
    if (key.isNull() || isReadOnly()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // Accepted before filtering, so a refused character does not travel on to the parent window.
    event->accept();
    nexar::ui::runGuarded(this, [&] { filterKey(key); });
}

void TNumEdit::filterKey(QChar key) {
    // The handler gets the key by reference and may replace it or set it to null; the filter sees
    // the result.
    if (OnKeyPress)
        OnKeyPress(this, key);
    NumEditState state = stateOf(*this);
    const NumEditState before = state;
    const NumKeyResult result = filterNumKey(key, state, FDecimals, objectName());
    // The filter may have edited the text (sign toggled, decimals cut) or moved the caret; this is
    // applied first, so the surviving key is typed at the new caret.
    if (!(state == before))
        applyState(*this, state);
    if (result.beep)
        nexar::ui::beep();
    typeKey(result.key);
}

void TNumEdit::typeKey(QChar key) {
    switch (key.unicode()) {
    case 0:
        break;
    case keys::Backspace:
        backspace();
        break;
    case keys::CtrlC:
        copy();
        break;
    case keys::CtrlV:
        pasteWhatFits();
        break;
    case keys::CtrlX:
        cut();
        break;
    default:
        if (key.unicode() < u' ')
            break;
        if (fitsWith(QString(key)))
            insert(QString(key));
        else
            nexar::ui::beep();
        break;
    }
}

QRect TNumEdit::textArea() const {
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    const QRect area = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
    return area.marginsRemoved(textMargins())
        .adjusted(kHorizontalMargin, kVerticalMargin, -kHorizontalMargin, -kVerticalMargin);
}

// The box does not scroll sideways: it takes only what fits in its width.
bool TNumEdit::fitsWith(const QString& inserted) const {
    QString after = text();
    if (hasSelectedText())
        after.replace(selectionStart(), selectedText().size(), inserted);
    else
        after.insert(cursorPosition(), inserted);
    return fontMetrics().horizontalAdvance(after) <= textArea().width();
}

void TNumEdit::pasteWhatFits() {
    QString pasted = QGuiApplication::clipboard()->text();
    const int lineEnd = pasted.indexOf(QRegularExpression(QStringLiteral("[\\r\\n]")));
    if (lineEnd >= 0)
        pasted.truncate(lineEnd);
    while (!pasted.isEmpty() && !fitsWith(pasted))
        pasted.chop(1);
    // An empty paste is still inserted over a selection, which deletes the selected text as a
    // paste would.
    if (!pasted.isEmpty() || hasSelectedText())
        insert(pasted);
}

void TNumEdit::focusInEvent(QFocusEvent* event) {
    // A focus-in caused by refuseExit, or a return from another window or popup after a real
    // entry, is no new entry: the text is kept and OnEnter does not run.
    if (reclaiming_ || (entered_ && isWindowSwitch(event->reason()))) {
        QLineEdit::focusInEvent(event);
        if (reclaiming_)
            selectAll();
        return;
    }
    entered_ = true;
    // Entry rewrites whatever the text holds: with 2 decimals and '.' as separator, 12abc becomes
    // 12.00.
    setText(fixedText(GetValue(), FDecimals));
    QLineEdit::focusInEvent(event);
    if (OnEnter)
        nexar::ui::runGuarded(this, [this] { OnEnter(this); });
    selectAll();
    // Mouse focus arrives before the press itself, so mousePressEvent is told to redo the
    // selection that the click would replace with a caret.
    selectOnPress_ = event->reason() == Qt::MouseFocusReason;
}

void TNumEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // A box that never entered (the focus handed back by a neighbour in the middle of its own
    // change) has nothing to check.
    if (!entered_ || isWindowSwitch(event->reason()))
        return;
    // A box hidden or disabled while focused lets the focus go unchecked.
    if (isVisible() && isEnabled() && !InRange()) {
        refuseExit();
        return;
    }
    // Only an accepted exit ends the entry, so the next real focus-in rewrites the text and runs
    // OnEnter again.
    entered_ = false;
    update();
    if (OnExit)
        nexar::ui::runGuarded(this, [this] { OnExit(this); });
}

void TNumEdit::refuseExit() {
    nexar::ui::runGuarded(this, [this] {
        if (OnOutOfRange)
            OnOutOfRange(this);
        else
            nexar::ui::beep();
    });
    selectAll();
    // reclaiming_ is set only around setFocus, so focusInEvent sees it during the focus-in that
    // call causes and just selects everything.
    reclaiming_ = true;
    setFocus(Qt::OtherFocusReason);
    reclaiming_ = false;
}

void TNumEdit::mousePressEvent(QMouseEvent* event) {
    QLineEdit::mousePressEvent(event);
    // The click that brought the focus selects everything instead of placing the caret.
    if (selectOnPress_ && event->button() == Qt::LeftButton)
        selectAll();
    selectOnPress_ = false;
}

void TNumEdit::paintEvent(QPaintEvent* event) {
    if (hasFocus())
        QLineEdit::paintEvent(event);
    else
        paintValue();
}

void TNumEdit::paintValue() {
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    const QRect area = textArea();
    painter.setClipRect(area);
    painter.setFont(font());
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Normal : QPalette::Disabled, QPalette::Text));
    painter.drawText(area, FAlignment | Qt::AlignVCenter, DisplayText());
}

} // namespace nexar::forms
