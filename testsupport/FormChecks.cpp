/*
 * Walks a window through its tabs and measures the visible controls at each stop. Both public
 * checks pass a callback to the same walk, which shows the window, runs the callback on the tabs
 * as they stand and again after each tab switch, and puts the tabs back. Findings gather by name
 * without repeats, because a control outside the tabs is met on every pass. The window is left
 * shown afterwards.
 */
#include "testsupport/FormChecks.h"
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <functional>

namespace orvale::testing {
namespace {

QString nameOf(const QWidget* widget) {
    if (!widget->objectName().isEmpty())
        return widget->objectName();
    if (auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    if (auto* list = qobject_cast<const QComboBox*>(widget))
        return QStringLiteral("list showing ") + list->currentText();
    return QString::fromLatin1(widget->metaObject()->className());
}

// Runs the check once for every combination of tabs in front: each tab of
// each tab control in turn (the others keep their current tab).
void forEveryTab(QWidget& window, const std::function<void()>& check) {
    window.show();
    // Pending layout and show events have to run before the check, or it would measure sizes that
    // are not final.
    QApplication::processEvents();
    check();
    // Nested tab controls are found too. Each one is walked on its own, not combined with the
    // others: controls with 3 and 2 tabs give 1 + 3 + 2 = 6 checks.
    for (QTabWidget* tabs : window.findChildren<QTabWidget*>()) {
        const int current = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            QApplication::processEvents();
            check();
        }
        tabs->setCurrentIndex(current);
    }
    QApplication::processEvents();
}

int comboFieldWidth(const QComboBox* list) {
    QStyleOptionComboBox option;
    option.initFrom(list);
    option.editable = list->isEditable();
    return list->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list).width();
}

bool clipped(const QWidget* widget) {
    if (auto* label = qobject_cast<const QLabel*>(widget)) {
        if (label->text().isEmpty())
            return false;
        if (label->wordWrap())
            return label->height() < label->heightForWidth(label->width());
        // Without word wrap the width must reach the size hint, but the height only that of one
        // line of the font.
        return label->width() < label->sizeHint().width() || label->height() < label->fontMetrics().height();
    }
    if (qobject_cast<const QCheckBox*>(widget) || qobject_cast<const QRadioButton*>(widget))
        return widget->width() < widget->sizeHint().width();
    if (auto* button = qobject_cast<const QPushButton*>(widget)) {
        // The metric is taken off for both sides: with contents 80 wide and a metric of 6, 68
        // remain, so a text 70 wide counts as cut.
        const int margin = 2 * button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
        return !button->text().isEmpty() &&
               button->contentsRect().width() - margin < button->fontMetrics().horizontalAdvance(button->text());
    }
    if (auto* list = qobject_cast<const QComboBox*>(widget)) {
        const int field = comboFieldWidth(list);
        for (int i = 0; i < list->count(); ++i) {
            if (list->fontMetrics().horizontalAdvance(list->itemText(i)) > field)
                return true;
        }
    }
    return false;
}

// The controls the Tab key stops at, in the order it visits them.
QList<QWidget*> tabChain(QWidget& window) {
    QList<QWidget*> chain;
    // The focus chain is a ring, so the walk ends when it comes back to the window.
    for (QWidget* w = window.nextInFocusChain(); w && w != &window; w = w->nextInFocusChain()) {
        if (!w->isVisible() || !(w->focusPolicy() & Qt::TabFocus) || w->focusProxy())
            continue;
        // The editors inside a list or a number box move with their owner.
        QWidget* parent = w->parentWidget();
        if (qobject_cast<QComboBox*>(parent) || qobject_cast<QAbstractSpinBox*>(parent))
            continue;
        chain << w;
    }
    return chain;
}

} // namespace

QStringList ClippedTexts(QWidget& window) {
    QStringList found;
    forEveryTab(window, [&] {
        for (QWidget* widget : window.findChildren<QWidget*>()) {
            if (widget->isVisible() && clipped(widget) && !found.contains(nameOf(widget)))
                found << nameOf(widget);
        }
    });
    return found;
}

QStringList TabOrderFaults(QWidget& window) {
    QStringList found;
    forEveryTab(window, [&] {
        const QList<QWidget*> chain = tabChain(window);
        for (int i = 0; i < chain.size(); ++i) {
            const QRect first(chain[i]->mapTo(&window, QPoint(0, 0)), chain[i]->size());
            // Each control is compared with all later ones, not only the next, so one misplaced
            // control can give several pairs.
            for (int j = i + 1; j < chain.size(); ++j) {
                const QRect second(chain[j]->mapTo(&window, QPoint(0, 0)), chain[j]->size());
                const bool above = second.bottom() < first.top();
                // Sharing one row of pixels is enough for the same line: controls at 10 to 29 and
                // 25 to 44 do.
                const bool sameLine = second.top() <= first.bottom() && first.top() <= second.bottom();
                if (above || (sameLine && second.right() < first.left())) {
                    const QString fault = nameOf(chain[i]) + QStringLiteral(" -> ") + nameOf(chain[j]);
                    if (!found.contains(fault))
                        found << fault;
                }
            }
        }
    });
    return found;
}

} // namespace orvale::testing
