#include "engine/core/modGoodInputBox.h"
#include "engine/core/frmGoodInputBox.h"
#include "Common/General/TextTrim.h"
#include "platform/UiService.h"
#include <QCoreApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QLabel>

namespace orvale {
namespace {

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
        QEventLoop loop;
        QObject::connect(&form, &QDialog::finished, &loop, &QEventLoop::quit);
        form.show();
        if (form.isVisible()) loop.exec();
    }
    const bool cancelled = form.Cancelled();
    Result = cancelled ? QString() : form.Answer();
    if (OwnerForm) OwnerForm->show();
    return cancelled;
}

// Without a display the question goes to the UI service, which applies the
// same rules: trimmed texts, no answer longer than the box would allow.
bool askService(const QString& Prompt, const QString& Title, const QString& DefaultText, int32_t MaxLength,
                QString& Result) {
    const auto answer = platform::Ui().InputBox(TrimBlanks(Prompt), TrimBlanks(Title), DefaultText);
    if (!answer) {
        Result.clear();
        return true;
    }
    Result = *answer;
    const qsizetype limit = std::max<qsizetype>(MaxLength, DefaultText.size());
    if (MaxLength > 0 && Result.size() > limit) Result.truncate(limit);
    return false;
}

} // namespace

bool GoodInputBox(const QString& Prompt, const QString& Title, const QString& DefaultText, int32_t MaxLength,
                  QString& Result, QWidget* OwnerForm, const QString& PasswordChar, bool Modal,
                  int32_t BackColour) {
    if (dynamic_cast<platform::QtUi*>(&platform::Ui()))
        return showForm(Prompt, Title, DefaultText, MaxLength, Result, OwnerForm, PasswordChar, Modal, BackColour);
    return askService(Prompt, Title, DefaultText, MaxLength, Result);
}

} // namespace orvale
