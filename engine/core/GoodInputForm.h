// The window form of the engine's input box.  The form's own code installs it
// when the library loads; the input box reaches it only through this, so code
// that may ask a question links no window code for it.
#pragma once
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

class QWidget;

namespace orvale {

// Shows the form and answers whether the user cancelled, with the answer in
// Result; nullopt when the form is not for this run (no widget UI).
using GoodInputFormShow =
    std::function<std::optional<bool>(const QString& Prompt, const QString& Title, const QString& DefaultText,
                                      int32_t MaxLength, QString& Result, QWidget* OwnerForm,
                                      const QString& PasswordChar, bool Modal, int32_t BackColour)>;

// Empty until the form is installed.
GoodInputFormShow& GoodInputForm();

} // namespace orvale
