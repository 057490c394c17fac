// Demo data of the workstation settings' lists (computers, commands, view
// items, time source, automatic logon) and the pictures of its sub-dialogs.
#pragma once
#include <QString>
#include <functional>

class QWidget;

namespace orvale {

class cOrvale3Settings;

// Fills the settings' data location (which must exist) and the registry.
void WorkstationDemoData(cOrvale3Settings& settings);
// Renders every sub-dialog through `save`; false when any picture failed.
bool WorkstationDemoDialogs(const std::function<bool(QWidget&, const QString&)>& save);

} // namespace orvale
