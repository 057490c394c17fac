// Between the UI service and its implementations, inside the platform
// library.  The Qt widgets UI offers itself as the process's default when
// the library loads, so choosing the default links no window code: a program
// built without the widget UI always has the console one.
#pragma once
#include <QString>

namespace orvale::platform {

class UiService;

// The widget UI when widgets can be shown now, else null.
using WidgetUiChoice = UiService* (*)();

// Null until the widget UI is offered.
WidgetUiChoice& DefaultWidgetUi();

// The title a box shows: the one given, else the application's title.
QString TitleOrDefault(const QString& title);

} // namespace orvale::platform
