// The engine's input box: a small always-on-top dialog with a prompt, a
// title, an edit box with an optional length limit and password character,
// and OK and Cancel.  With a display it shows frmGoodInputBox; otherwise the
// question goes to the process's UI service (console or scripted).
#pragma once
#include "engine/export.h"
#include <QString>
#include <cstdint>

class QWidget;

namespace orvale {

inline constexpr int32_t kButtonFaceColour = static_cast<int32_t>(0x8000000F);

// True when the user cancelled (Result is then empty); otherwise false with
// the answer in Result.  MaxLength 0 means no limit; the limit applies to
// typing, so a longer default text is shown whole.
HVORVALE3_EXPORT bool GoodInputBox(const QString& Prompt, const QString& Title, const QString& DefaultText,
                                   int32_t MaxLength, QString& Result, QWidget* OwnerForm = nullptr,
                                   const QString& PasswordChar = {}, bool Modal = true,
                                   int32_t BackColour = kButtonFaceColour);

} // namespace orvale
