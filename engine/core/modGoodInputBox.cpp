#include "engine/core/modGoodInputBox.h"
#include "engine/core/GoodInputForm.h"
#include "Common/General/TextTrim.h"
#include "platform/UiService.h"
#include <algorithm>

namespace orvale {
namespace {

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
    if (const GoodInputFormShow& form = GoodInputForm()) {
        if (const std::optional<bool> cancelled =
                form(Prompt, Title, DefaultText, MaxLength, Result, OwnerForm, PasswordChar, Modal, BackColour))
            return *cancelled;
    }
    return askService(Prompt, Title, DefaultText, MaxLength, Result);
}

GoodInputFormShow& GoodInputForm() {
    static GoodInputFormShow form;
    return form;
}

} // namespace orvale
