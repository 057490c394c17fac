// The library's forms as the dialogs its objects show: every new cCartbank
// starts with them, and they are installed as the audio settings' default
// when the library is loaded.  Without a display (a console run, the
// offscreen platform) nobody can answer a modal form: it then counts as
// cancelled, as the console answers every question with its default.
#include "cartbank/cAudioSettings.h"
#include "cartbank/cCartbank.h"
#include "cartbank/CartbankDefaultDialogs.h"
#include "cartbank/frmAudioLocations.h"
#include "cartbank/frmAudioSettings.h"
#include "cartbank/frmGlobalCartbankSettings.h"
#include "Common/General/DebugLog.h"
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

namespace orvale {
namespace {

bool canShowForms() {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return false;
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return false;
    return QGuiApplication::primaryScreen() != nullptr;
}

class CartbankForms : public iCartbankDialogs {
public:
    bool ShowAudioLocations(cCartbank& cartbank) override {
        if (!canShowForms()) {
            WriteDebugLog(QStringLiteral("frmAudioLocations: no display to show the cart locations on"), 1);
            return true;
        }
        frmAudioLocations form;
        form.SetCartbank(&cartbank);
        form.exec();
        return form.Cancelled;
    }
    void ShowSettings(cCartbank& cartbank) override {
        if (!canShowForms()) {
            WriteDebugLog(QStringLiteral("frmGlobalCartbankSettings: no display to show the settings on"), 1);
            return;
        }
        frmGlobalCartbankSettings form;
        form.SetCartbank(&cartbank);
        form.exec();
    }
};

class AudioSettingsForm : public iAudioSettingsDialog {
public:
    bool Show(cAudioSettings& settings) override {
        if (!canShowForms()) {
            WriteDebugLog(QStringLiteral("frmAudioSettings: no display to show the audio settings on"), 1);
            return true;
        }
        frmAudioSettings form;
        form.SetSettings(&settings);
        form.exec();
        return form.Cancelled;
    }
};

const bool formsInstalled = [] {
    SetDefaultAudioSettingsDialog(std::make_shared<AudioSettingsForm>());
    DefaultCartbankDialogs() = CartbankFormDialogs();
    return true;
}();

} // namespace

std::shared_ptr<iCartbankDialogs> CartbankFormDialogs() {
    static const std::shared_ptr<iCartbankDialogs> forms = std::make_shared<CartbankForms>();
    return forms;
}
} // namespace orvale
