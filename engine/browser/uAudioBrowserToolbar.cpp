// The main toolbar kept in step with the browser: which buttons the mode
// and the cart store offer, which cart commands the selected cart and the
// user's rights allow, which selection commands are enabled, and the
// selection count in the status bar.
#include "engine/browser/uAudioBrowser.h"
#include "cartbank/cHardDiskItem.h"
#include "components/directory/DirectoryObject.h"
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include "engine/browser/CartListWidgets.h"

namespace orvale {
namespace {

void SetVisible(const uAudioBrowser& browser, std::initializer_list<const char*> keys, bool visible) {
    for (const char* key : keys)
        if (QAction* action = browser.ToolButton(QLatin1String(key))) action->setVisible(visible);
}

void SetEnabled(const uAudioBrowser& browser, std::initializer_list<const char*> keys, bool enabled) {
    for (const char* key : keys)
        if (QAction* action = browser.ToolButton(QLatin1String(key))) action->setEnabled(enabled);
}

bool IsEditCommand(const QAction* action) { return action->property("Tag").toString() == QLatin1String("edit"); }

} // namespace

void uAudioBrowser::SetToolbarLayout() {
    SetVisible(*this, {"tick", "ticksep"}, miniBrowserMode_);
    SetVisible(*this, {"displaysep", "displaygrid", "displaylist", "displaysinglerow"}, showDisplayOptions_);
    const int32_t flags = store_ ? store_->Flags() : 0;
    const bool playable = (flags & afPlayableAudio) != 0;
    const bool saveable = (flags & afSaveableAudio) != 0;
    SetVisible(*this, {"play", "playsep"}, playable);
    SetVisible(*this, {"edit", "editsep", "new", "newsep"}, saveable && !miniBrowserMode_);
    // No song and link library can be attached, so its buttons stay hidden.
    const bool library = false;
    SetVisible(*this, {"dbdisplaysongssep", "dbdisplaysongs", "dbdisplaylinks"}, library && !miniBrowserMode_);
    SetVisible(*this, {"dbimportsep", "dbimport", "dbrelinksep", "dbrelink"}, saveable && library && !miniBrowserMode_);
    UpdateFilterButtons();
    UpdateCartCommands();
}

void uAudioBrowser::UpdateCartCommands() {
    bool play = false, edit = false;
    if (store_ && !hdReference_.isEmpty()) {
        enHDInfoLevel level = hiilBasic;
        if (const auto cart = store_->GetHDItem(hdReference_, level)) {
            const int32_t flags = store_->Flags();
            const int32_t number = numberOf(hdReference_);
            play = cart->AudioLength() > 0 && (flags & afPlayableAudio) && currentUser_ &&
                   currentUser_->Permissions(number).Play;
            edit = (flags & afSaveableAudio) && currentUser_ && currentUser_->Permissions(number).Edit;
        }
    }
    cartPlayAllowed_ = play;
    cartEditAllowed_ = edit;
    SetEnabled(*this, {"play"}, play);
    SetEnabled(*this, {"edit", "new"}, edit);
    const bool library = false;
    SetEnabled(*this, {"dbimportsep", "dbimport", "dbrelinksep", "dbrelink"}, edit && library);
}

void uAudioBrowser::SetSelectionState(bool AnySelected) {
    const bool enabled = displayMode_ == dmList ? AnySelected : selectedButton_ > 0;
    // "play" and "edit" are selection commands too, but a selection never
    // enables them beyond what the user's rights on the current cart allow.
    for (QAction* action : toolButtons_->actions()) {
        if (IsEditCommand(action)) {
            const QString key = action->objectName();
            const bool allowed = key == QLatin1String("play")   ? cartPlayAllowed_
                                 : key == QLatin1String("edit") ? cartEditAllowed_
                                                                : true;
            action->setEnabled(enabled && allowed);
        }
        if (QMenu* menu = action->menu())
            for (QAction* entry : menu->actions())
                if (IsEditCommand(entry)) entry->setEnabled(enabled);
    }
    statusPanel1_->clear();
    tmrUpdateSelectedCount_->stop();
    tmrUpdateSelectedCount_->start();
}

void uAudioBrowser::ShowSelectionCount() {
    int32_t n = 0, k = 0;
    if (displayMode_ == dmList) {
        n = lvwHDItems_->RowCount();
        k = lvwHDItems_->SelectedCount();
    } else {
        n = buttonCount_;
        k = selectedButton_ > 0 ? 1 : 0;
    }
    statusPanel1_->setText(k > 0 ? QString::number(k) + QStringLiteral(" item(s) selected of ") + QString::number(n)
                                 : QString::number(n) + QStringLiteral(" items"));
    statusPanel1_->repaint();
}

} // namespace orvale
