// The dialog helper: the folder chooser that forms open from their "Browse"
// buttons.  One instance per program or library, through Dialogs().
#pragma once
#include <QString>
#include <cstdint>

class QWidget;

namespace orvale::helpers {

class DialogHelper {
public:
    // Shows the folder chooser of the UI service with the title, starting at
    // `initialFolder`; the chosen folder, or an empty text when the user
    // cancels.  The owner, option and flags are taken for the callers' sake:
    // the chooser is always a plain folder chooser.
    QString BrowseForFolder(QWidget* ownerWindow, const QString& title, const QString& initialFolder,
                            int32_t option = 0, int32_t flags = 0) const;
};

DialogHelper& Dialogs();

} // namespace orvale::helpers
