// Checks of a window as its user sees it: texts cut short by a control that
// is too small, and a Tab key that jumps against the reading order.  Both
// bring every tab of every tab control to the front in turn and look only at
// what is visible then.
#pragma once
#include <QStringList>

class QWidget;

namespace orvale::testing {

// The visible labels, buttons, check and option boxes and drop-down lists
// whose text (for a list: any of its entries) does not fit in them, each as
// its object name or, without one, its text.  Empty when nothing is cut.
QStringList ClippedTexts(QWidget& window);

// Each pair of controls the Tab key visits one after the other although the
// second stands above the first, or left of it on the same line: "first ->
// second".  Empty when the Tab key reads the window like a page.
QStringList TabOrderFaults(QWidget& window);

} // namespace orvale::testing
