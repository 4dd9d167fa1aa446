#pragma once

#include <QLineEdit>
#include <functional>

namespace nexar::forms {

// Single-line edit for numbers, the box of every numeric code field and of the preview's page
// number.
//  - Value is read from the text on every call: digits and the first decimal separator, a
//    leading "-" negating; anything without a digit reads 0. Pasted text is not filtered.
//  - Typed characters pass the user's OnKeyPress first, then the numeric key filter (see
//    NumKeyFilter.h); refused keys beep through nexar::ui::beep(). Enter and Esc are refused
//    like any other character, so a window handles them first (EnterNavigation) or the
//    OnKeyPress handler takes them (set the key to null).
//  - Gaining the focus rewrites the text in fixed notation with Decimals places, runs OnEnter
//    and selects everything. Losing it checks MinValue <= Value <= MaxValue (unless both are 0):
//    a failure calls OnOutOfRange (or beeps), selects everything and keeps the focus, and OnExit
//    does not run.
//  - The box does not scroll sideways: a typed character that would not fit in its width is
//    refused with a beep, and pasted text is cut to what fits.
//  - Without the focus the box paints the value with thousand separators (ShowSeparator) or in
//    fixed notation; the text itself never holds thousand separators.
// Separators come from nexar::format::settings(). Exceptions from the handlers go to the
// application's handler.
class TNumEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(Qt::Alignment Alignment READ Alignment WRITE SetAlignment)
    Q_PROPERTY(quint8 Decimals READ Decimals WRITE SetDecimals)
    Q_PROPERTY(double MaxValue READ MaxValue WRITE SetMaxValue)
    Q_PROPERTY(double MinValue READ MinValue WRITE SetMinValue)
    Q_PROPERTY(bool ShowSeparator READ ShowSeparator WRITE SetShowSeparator)
    Q_PROPERTY(double Value READ GetValue WRITE SetValue)

public:
    using NotifyEvent = std::function<void(TNumEdit* sender)>;
    using KeyPressEvent = std::function<void(TNumEdit* sender, QChar& key)>;

    explicit TNumEdit(QWidget* parent = nullptr);

    double GetValue() const;
    // Writes the value in fixed notation; selects everything when focused.
    void SetValue(double value);

    quint8 Decimals() const { return FDecimals; }
    // Rewrites the current value with the new count of decimals.
    void SetDecimals(quint8 decimals);

    Qt::Alignment Alignment() const { return FAlignment; }
    // Horizontal alignment: Qt::AlignLeft, Qt::AlignRight (the default) or Qt::AlignHCenter.
    void SetAlignment(Qt::Alignment alignment);

    bool ShowSeparator() const { return FShowSeparator; }
    void SetShowSeparator(bool show);

    double MaxValue() const { return FMaxValue; }
    void SetMaxValue(double value) { FMaxValue = value; }
    double MinValue() const { return FMinValue; }
    void SetMinValue(double value) { FMinValue = value; }

    // What the box shows: the text while it has the focus, else the formatted value.
    QString DisplayText() const;
    // The range check of focus loss, without its consequences.
    bool InRange() const;

    NotifyEvent OnOutOfRange;
    NotifyEvent OnEnter;
    NotifyEvent OnExit;
    KeyPressEvent OnKeyPress;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void filterKey(QChar key);
    void typeKey(QChar key);
    void refuseExit();
    void selectAllIfFocused();
    void paintValue();
    QRect textArea() const;
    bool fitsWith(const QString& inserted) const;
    void pasteWhatFits();

    Qt::Alignment FAlignment = Qt::AlignRight;
    quint8 FDecimals = 2;
    double FMaxValue = 0;
    double FMinValue = 0;
    bool FShowSeparator = true;
    // Entered as the window's active control: focus that leaves for another window or a popup
    // and comes back is no new entry.
    bool entered_ = false;
    bool reclaiming_ = false; // taking the focus back after a failed range check
    bool selectOnPress_ = false;
};

} // namespace nexar::forms
