#pragma once

#include <QChar>
#include <QObject>
#include <QPointer>
#include <functional>

class QAbstractButton;
class QTableView;
class QWidget;

namespace nexar::ui {

// What Enter does to the control that has the focus.
enum class EnterTarget {
    Control, // any other control, or none: swallowed, the focus moves to the next control
    Grid,    // a QTableView or an editor inside one: its column moves right (wrapping), key goes on
    Memo,    // a QTextEdit or QPlainTextEdit: the memo receives the Enter
    Button,  // a QPushButton: clicked, as the platform's focused buttons take Enter
};
EnterTarget enterTargetOf(const QWidget* focused);

// The key preview of one window, shared by every window of the form framework: it sees the keys
// of all the window's controls before they do.
//  - Esc runs the window's exit command (its exit button or action), when one is set; otherwise
//    it goes on as usual (a QDialog rejects).
//  - Every other character key (see keyChar) goes to the window's key preview when one is set;
//    the preview may change the key or swallow it by setting it to null.
//  - Without a preview the built-in Enter rule applies (handleEnter). A window with its own
//    preview calls handleEnter from it, first, the way a derived handler calls its ancestor's.
// An Enter a grid passed on never reaches the dialog's default button. Construct one per window;
// it belongs to the window and stops with it. Exceptions from the exit command or the preview go
// to the application's handler (runGuarded). Typical use, in a window's constructor:
//     auto* keys = new nexar::ui::EnterNavigation(this);
//     keys->setEscapeButton(B_Sair);
class EnterNavigation : public QObject {
public:
    using KeyPreview = std::function<void(QChar& key)>;

    explicit EnterNavigation(QWidget* window);
    ~EnterNavigation() override;

    QWidget* window() const { return window_; }

    // Esc clicks this button (the window's "Sair").
    void setEscapeButton(QAbstractButton* button);
    // Esc runs this command; replaces an escape button.
    void setEscapeAction(std::function<void()> action);

    void setKeyPreview(KeyPreview preview) { preview_ = std::move(preview); }

    // The Enter rule for the window's focused control; sets key to null when it swallows it.
    // Keys other than Enter (13) are left alone.
    void handleEnter(QChar& key);

    // The next control in tab order that can take the focus, wrapping; from the window's start
    // when nothing has the focus.
    static void focusNext(QWidget* window);
    // The grid's current column one to the right in visual order, from the last back to the
    // first, skipping hidden columns; the row stays (the first row when there is none).
    static void nextGridColumn(QTableView* grid);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool belongsToWindow(QObject* object) const;

    QPointer<QWidget> window_;
    std::function<void()> escape_;
    KeyPreview preview_;
    bool forwarding_ = false;
};

} // namespace nexar::ui
