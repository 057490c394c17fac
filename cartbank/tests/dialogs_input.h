// Typing, key presses and mouse presses sent to widgets the way the
// platform delivers them, for the dialog and cart display tests.
#pragma once
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QWidget>

namespace orvale::testinput {

inline void key(QWidget* widget, int keyCode, const QString& text = {}, Qt::KeyboardModifiers modifiers = {}) {
    QKeyEvent press(QEvent::KeyPress, keyCode, modifiers, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, keyCode, modifiers, text);
    QApplication::sendEvent(widget, &release);
}

inline void type(QWidget* widget, const QString& text) {
    for (const QChar c : text)
        key(widget, c.toUpper().unicode(), QString(c));
}

// A mouse event at a position in the widget; the event reaches the widget
// first, then its parents while nobody accepts it, as the platform does.
inline void mouse(QWidget* widget, QEvent::Type type, const QPoint& at, Qt::MouseButton button,
                  Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = {}) {
    const QPointF global = widget->mapToGlobal(QPointF(at));
    QMouseEvent event(type, QPointF(at), global, button, buttons, modifiers);
    QApplication::sendEvent(widget, &event);
}

inline void press(QWidget* widget, const QPoint& at, Qt::MouseButton button = Qt::LeftButton,
                  Qt::KeyboardModifiers modifiers = {}) {
    mouse(widget, QEvent::MouseButtonPress, at, button, button, modifiers);
}

inline void release(QWidget* widget, const QPoint& at, Qt::MouseButton button = Qt::LeftButton) {
    mouse(widget, QEvent::MouseButtonRelease, at, button, Qt::NoButton);
}

inline void click(QWidget* widget, const QPoint& at, Qt::MouseButton button = Qt::LeftButton) {
    press(widget, at, button);
    release(widget, at, button);
}

inline void move(QWidget* widget, const QPoint& at, Qt::MouseButtons buttons) {
    mouse(widget, QEvent::MouseMove, at, Qt::NoButton, buttons);
}

// The widget receives and loses the keyboard focus (whether or not its
// window is the active one).
inline void focus(QWidget* widget) {
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(widget, &in);
}
inline void leave(QWidget* widget) {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(widget, &out);
}

} // namespace orvale::testinput
