// The engine's input box as a window: frmGoodInputBox, shown when the
// process's UI is the Qt widgets one.  Installed when the library loads.
#include "engine/core/GoodInputForm.h"
#include "engine/core/frmGoodInputBox.h"
#include "Common/General/TextTrim.h"
#include "platform/UiService.h"
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>

namespace orvale {
namespace {

// Shows the form and returns whether the user cancelled, in both modes only after the form has
// finished. The form lives on the stack, so its outcome must be read before the function returns.
bool showForm(const QString& Prompt, const QString& Title, const QString& DefaultText, int32_t MaxLength,
              QString& Result, QWidget* OwnerForm, const QString& PasswordChar, bool Modal, int32_t BackColour) {
    frmGoodInputBox form(OwnerForm);
    form.SetBackColour(BackColour);
    form.setWindowTitle(TrimBlanks(Title));
    form.Label1->setText(TrimBlanks(Prompt));
    form.Text1->setText(DefaultText);
    form.SetTextLength(MaxLength);
    form.SetPasswordChar(PasswordChar);
    if (Modal) {
        form.exec();
    } else {
        // A form shown without exec() would return at once, so a local event loop waits for its
        // finished signal instead.
        QEventLoop loop;
        QObject::connect(&form, &QDialog::finished, &loop, &QEventLoop::quit);
        form.show();
        // A quit sent before exec() starts is lost, so the loop is entered only while the form is
        // still up; otherwise it would never end.
        if (form.isVisible()) loop.exec();
    }
    const bool cancelled = form.Cancelled();
    Result = cancelled ? QString() : form.Answer();
    if (OwnerForm) OwnerForm->show();
    return cancelled;
}

// The constant exists for its initialiser, which puts the hook in place during static
// initialisation.
const bool formInstalled = [] {
    GoodInputForm() = [](const QString& Prompt, const QString& Title, const QString& DefaultText, int32_t MaxLength,
                         QString& Result, QWidget* OwnerForm, const QString& PasswordChar, bool Modal,
                         int32_t BackColour) -> std::optional<bool> {
        // Without the Qt widgets UI the hook answers nullopt, and GoodInputBox then asks the UI
        // service. The check is made per call, not at load.
        if (!dynamic_cast<platform::QtUi*>(&platform::Ui())) return std::nullopt;
        return showForm(Prompt, Title, DefaultText, MaxLength, Result, OwnerForm, PasswordChar, Modal, BackColour);
    };
    return true;
}();

} // namespace
} // namespace orvale
