/*
 * Passes a folder request on to the UI service and turns a cancelled choice, or any exception
 * thrown on the way, into an empty text.
 */
#include "components/helpers/DialogHelper.h"
#include "platform/UiService.h"

namespace orvale::helpers {

QString DialogHelper::BrowseForFolder(QWidget*, const QString& title, const QString& initialFolder, int32_t,
                                      int32_t) const {
    try {
        return platform::Ui().ChooseFolder(title, initialFolder).value_or(QString());
    } catch (...) {
        return {};
    }
}

DialogHelper& Dialogs() {
    static DialogHelper helper;
    return helper;
}

} // namespace orvale::helpers
