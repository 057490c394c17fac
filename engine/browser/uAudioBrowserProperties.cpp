// The browser's property bag, its current user and the user's two events:
// the user's rights decide the command buttons, the user's preferences the
// display mode, the cart fonts and the empty-carts toggle.
#include "engine/browser/uAudioBrowser.h"
#include "cartbank/PropertyBag.h"
#include "components/directory/DirectoryObject.h"
#include <QAction>

namespace orvale {
namespace {

constexpr int32_t kEngineControls = components::DirectoryUser::kEngineControls;

bool SameName(const QString& name, const char* other) { return name.compare(QLatin1String(other), Qt::CaseInsensitive) == 0; }

} // namespace

void uAudioBrowser::InitProperties() {
    SetShowDisplayOptions(true);
    SetMiniBrowserMode(false);
    SetDisplayMode(dmSingleRow);
    SetShowMainToolbar(true);
    SetUpControls();
}

void uAudioBrowser::ReadProperties(iPropertyBag& bag) {
    SetShowDisplayOptions(bag.ReadProperty(QStringLiteral("ShowDisplayOptions"), true).toBool());
    SetMiniBrowserMode(bag.ReadProperty(QStringLiteral("MiniBrowserMode"), false).toBool());
    SetDisplayMode(enBrowserDisplayMode(bag.ReadProperty(QStringLiteral("DisplayMode"), int32_t(dmSingleRow)).toInt()));
    SetShowMainToolbar(bag.ReadProperty(QStringLiteral("ShowMainToolbar"), true).toBool());
    SetUpControls();
}

void uAudioBrowser::WriteProperties(iPropertyBag& bag) const {
    // A key that cannot be stored is skipped; the others are still written.
    bag.WriteProperty(QStringLiteral("ShowDisplayOptions"), showDisplayOptions_, true);
    bag.WriteProperty(QStringLiteral("ShowMainToolbar"), showMainToolbar_, true);
    bag.WriteProperty(QStringLiteral("MiniBrowserMode"), miniBrowserMode_, false);
    bag.WriteProperty(QStringLiteral("DisplayMode"), int32_t(displayMode_), int32_t(dmSingleRow));
}

void uAudioBrowser::SetCurrentUser(std::shared_ptr<components::DirectoryUser> user) {
    releaseCurrentUser();
    currentUser_ = std::move(user);
    if (!currentUser_) return;
    userListeners_ = {
        currentUser_->OnPermissionsChanged(
            [this](int32_t mask, const QString& name) { clsCurrentUser_PermissionsChanged(mask, name); }),
        currentUser_->OnPreferencesChanged(
            [this](int32_t mask, const QString& name) { clsCurrentUser_PreferencesChanged(mask, name); }),
    };
    // The display passes below let events run: the control may be gone after each.
    const QPointer<uAudioBrowser> alive(this);
    clsCurrentUser_PreferencesChanged(kEngineControls, QString());
    if (!alive) return;
    clsCurrentUser_PermissionsChanged(kEngineControls, QString());
    if (displayMode_ != dmList) UpdateDisplay();
    if (!alive) return;
    emit DisplayModeChanged(displayMode_);
}

void uAudioBrowser::releaseCurrentUser() {
    if (currentUser_)
        for (const int32_t id : userListeners_) currentUser_->RemoveListener(id);
    userListeners_.clear();
    currentUser_.reset();
}

void uAudioBrowser::clsCurrentUser_PermissionsChanged(int32_t ApplicationMask, const QString&) {
    // The toolbar state also re-enables the commands of the selected cart
    // under the user's rights as they are now.
    if (ApplicationMask & kEngineControls) SetToolbarLayout();
}

void uAudioBrowser::clsCurrentUser_PreferencesChanged(int32_t ApplicationMask, const QString& PreferenceName) {
    if (!(ApplicationMask & kEngineControls) || !currentUser_) return;
    const std::shared_ptr<components::DirectoryUser> user = currentUser_;   // kept while the handling runs
    const bool all = PreferenceName.isEmpty();
    if (showDisplayOptions_) {
        const char* modeName = miniBrowserMode_ ? "AudioMiniBrowserDisplayMode" : "AudioFullBrowserDisplayMode";
        if (all || SameName(PreferenceName, modeName)) {
            const int32_t fallback = miniBrowserMode_ ? dmSingleRow : dmList;
            const int32_t mode = user->Preferences()->GetPreference(QLatin1String(modeName), fallback).toInt();
            const QPointer<uAudioBrowser> alive(this);
            SetDisplayMode(enBrowserDisplayMode(mode));   // the mode in force changes nothing
            if (!alive || currentUser_ != user) return;
        }
    }
    if (all || (SameName(PreferenceName, "CartbankFont") && displayMode_ == dmGrid) ||
        (SameName(PreferenceName, "CartFont") && displayMode_ == dmSingleRow)) {
        setUserFonts();
        clsCurrentUser_PermissionsChanged(kEngineControls, QString());
    }
    ToolButton(QStringLiteral("displayemptyhditems"))->setChecked(user->Preferences()->ShowEmptyCarts());
}

} // namespace orvale
