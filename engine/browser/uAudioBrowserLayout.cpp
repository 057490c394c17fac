// The browser's display modes and the arrangement of its view: the toolbars
// at the top, the result area (list or cart buttons) and the status bar.
#include "engine/browser/uAudioBrowser.h"
#include "Common/General/DebugLog.h"
#include "components/directory/DirectoryObject.h"
#include "components/helpers/FileHelper.h"
#include "engine/core/cOrvale3.h"
#include "engine/controls/uHardDiskItem3.h"
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QStatusBar>
#include <QToolBar>
#include "engine/browser/CartListWidgets.h"
#include <QItemSelectionModel>
#include <cmath>

namespace orvale {
namespace {

constexpr double kTwips = 15.0;   // twips per pixel at 96 DPI
int Px(double twips) { return int(std::lround(twips / kTwips)); }

struct Arrangement {
    double cellWidth = 0, cellHeight = 0;   // twips
    int columns = 0, rows = 0;
};

} // namespace

void uAudioBrowser::ArrangeResultArea() {
    int y = 0;
    for (QToolBar* bar : {toolButtons_, toolSearch_, toolNavigation_}) {
        if (!bar->isVisibleTo(this) && bar == toolButtons_) continue;
        const int height = bar->sizeHint().height();
        bar->setGeometry(0, y, width(), height);
        y += height;
    }
    const int statusHeight = statusBar1_->sizeHint().height();
    statusBar1_->setGeometry(0, height() - statusHeight, width(), statusHeight);
    const int top = y + Px(60);
    const QRect area(Px(60), top, std::max(0, width() - Px(120)), std::max(0, height() - statusHeight - top - Px(60)));
    lvwHDItems_->setGeometry(area);
    picLoading_->setGeometry(area);
    pnlAnimation_->move((area.width() - pnlAnimation_->width()) / 2, (area.height() - pnlAnimation_->height()) / 2);
}

void uAudioBrowser::ArrangeDisplay() {
    ArrangeResultArea();
    Arrangement a;
    const bool pagingEnabled = displayMode_ == dmGrid || displayMode_ == dmSingleRow;
    if (pagingEnabled || displayMode_ == dmList) {
        for (const char* key : {"bigbackward", "backward", "forward", "bigforward"})
            ToolButton(QLatin1String(key))->setEnabled(pagingEnabled);
    }
    switch (displayMode_) {
    case dmGrid:
        lvwHDItems_->hide();
        a = {2685, 1750, 5, 4};
        break;
    case dmSingleRow:
        lvwHDItems_->hide();
        jumpBoxChanged();
        a = {std::round(picLoading_->width() * kTwips), 510, 1, 10};
        break;
    case dmList:
        shpHighlight_->hide();
        lvwHDItems_->show();
        lvwHDItems_->raise();
        for (uHardDiskItem3* button : hdItems_) button->hide();
        update();
        return;
    default:
        break;
    }
    for (uHardDiskItem3* button : hdItems_) button->hide();
    const double left = std::round(picLoading_->x() * kTwips), top = std::round(picLoading_->y() * kTwips);
    int32_t i = 0;
    for (int c = 1; c <= a.columns; ++c) {
        for (int r = 1; r <= a.rows; ++r) {
            ++i;
            if (i > int32_t(hdItems_.size())) {
                auto* button = new uHardDiskItem3(this);
                button->setObjectName(QStringLiteral("HDItem%1").arg(i));
                button->InitProperties();
                // The first button starts in the design fonts; a later one
                // takes the first's, so a page never mixes fonts.  A current
                // user's fonts replace them when the mode is set.
                if (hdItems_.empty()) {
                    button->SetMainFont(MakeFontObject(QStringLiteral("Arial"), 9.75, false));
                    button->SetTimeFont(MakeFontObject(QStringLiteral("Arial"), 9.75, false));
                } else {
                    button->SetMainFont(hdItems_.front()->MainFont());
                    button->SetTimeFont(hdItems_.front()->TimeFont());
                }
                button->SetOLEDragMode(1);   // drags its own cart
                const int32_t index = i;
                connect(button, &uHardDiskItem3::MouseDown, this,
                        [this, index](int16_t, int16_t, float, float) { pressButton(index); });
                connect(button, &uHardDiskItem3::MouseUp, this,
                        [this](int16_t, int16_t, float, float) { SetSelectionState(false); });
                connect(button, &uHardDiskItem3::DblClick, this, [this, button] {
                    if (button->hdItem()) emit ItemSelected(hdReference_);
                });
                hdItems_.push_back(button);
                previewKeys(button);
            }
            uHardDiskItem3* button = hdItems_[size_t(i - 1)];
            button->SetSkinnyMode(displayMode_ != dmGrid);
            button->setGeometry(Px(left + (c - 1) * a.cellWidth), Px(top + (r - 1) * a.cellHeight),
                                Px(a.cellWidth - 30), Px(a.cellHeight - 30));
        }
    }
    buttonCount_ = i;
    for (int32_t k = 1; k <= buttonCount_; ++k) {
        hdItems_[size_t(k - 1)]->show();
        hdItems_[size_t(k - 1)]->raise();
    }
    placeHighlight();
    shpHighlight_->raise();
}

void uAudioBrowser::placeHighlight() {
    // isHidden, not isVisible: a host may lay the browser out before its
    // window shows, and a cart button sets its own height when it is shown.
    if (shpHighlight_->isHidden() || selectedButton_ < 1 || selectedButton_ > buttonCount_) return;
    if (uHardDiskItem3* button = HDItem(selectedButton_))
        shpHighlight_->setGeometry(button->geometry().adjusted(-1, -1, 2, 2));
}

void uAudioBrowser::SetDisplayMode(enBrowserDisplayMode mode) {
    if (mode == displayMode_) return;
    displayMode_ = mode;
    ArrangeDisplay();
    selectedButton_ = 0;
    hdReference_.clear();
    UpdateCartCommands();
    shpHighlight_->hide();
    if (mode != dmGrid && mode != dmSingleRow && mode != dmList) {
        buttonCount_ = 0;
        return;
    }
    // The main toolbar's Tag reads "1" while the mode buttons are set, so
    // that their state change is not taken for a click.
    const char* pressed = mode == dmGrid ? "displaygrid" : mode == dmSingleRow ? "displaysinglerow" : "displaylist";
    if (!ToolButton(QLatin1String(pressed))->isChecked()) {
        toolButtons_->setProperty("Tag", QStringLiteral("1"));
        for (const char* key : {"displaygrid", "displaysinglerow", "displaylist"}) {
            QAction* action = ToolButton(QLatin1String(key));
            const QSignalBlocker quiet(action);
            action->setChecked(qstrcmp(key, pressed) == 0);
        }
        toolButtons_->setProperty("Tag", QStringLiteral("0"));
    }
    const bool list = mode == dmList;
    for (const char* key : {"print", "printsep", "exportcsv", "exportcsvsep"}) ToolButton(QLatin1String(key))->setVisible(list);
    ToolButton(QStringLiteral("picHDRangeAction"))->setVisible(list);
    // The toolbar shows or hides the range box when its layout next runs:
    // now, so that the boxes take keys at once.
    toolNavigation_->layout()->activate();
    const QPointer<uAudioBrowser> alive(this);
    if (list) {
        buttonCount_ = 0;
    } else {
        setUserFonts();
        UpdateDisplay();   // lets events run
        if (!alive) return;
    }
    if (currentUser_ && showDisplayOptions_) {
        if (miniBrowserMode_)
            currentUser_->Preferences()->SetPreference(QStringLiteral("AudioMiniBrowserDisplayMode"), int(mode), 2);
        else
            currentUser_->Preferences()->SetPreference(QStringLiteral("AudioFullBrowserDisplayMode"), int(mode), 3);
        if (!alive) return;   // the preference's listeners may run display passes
    }
    emit DisplayModeChanged(mode);
}

void uAudioBrowser::setUserFonts() {
    if (!currentUser_) return;
    const auto prefs = currentUser_->Preferences();
    // One font object for every button, as the buttons keep a reference.
    auto font = std::make_shared<StdFont>();
    font->Font = displayMode_ == dmGrid ? prefs->CartbankFont() : prefs->CartFont();
    for (uHardDiskItem3* button : hdItems_) {
        button->SetMainFont(font);
        button->SetTimeFont(font);
        button->UpdateDisplay();
    }
}

void uAudioBrowser::SetUpControls() {
    busy_ = stopRequested_ = terminating_ = scanning_ = false;
    // The search animation plays when its file is installed.
    animationLoaded_ = helpers::Files().FileExists(InstallFolder() + QStringLiteral("\\find.avi"));
    pnlAnimation_->hide();
    hdReference_.clear();
    // Texts are kept with "####" for one cart and "###" for one or more.
    const auto withCartWord = [](QString text) {
        text.replace(QLatin1String("####"), QLatin1String("Cart"));
        text.replace(QLatin1String("###"), QLatin1String("Cart(s)"));
        return text;
    };
    const auto fillIn = [&](QAction* action) {
        if (action->text().contains(QLatin1String("###"))) action->setText(withCartWord(action->text()));
        if (action->toolTip().contains(QLatin1String("###"))) action->setToolTip(withCartWord(action->toolTip()));
        if (action->statusTip().contains(QLatin1String("###"))) action->setStatusTip(withCartWord(action->statusTip()));
        if (const QString d = action->property("Description").toString(); d.contains(QLatin1String("###")))
            action->setProperty("Description", withCartWord(d));
    };
    for (QToolBar* bar : {toolButtons_, toolSearch_, toolNavigation_}) {
        for (QAction* action : bar->actions()) {
            fillIn(action);
            if (QMenu* menu = action->menu())
                for (QAction* entry : menu->actions()) fillIn(entry);
        }
    }
    SetToolbarLayout();
    comboSearch_->clear();
    comboSearch_->setEditText(QLatin1String(AllAudio));
    WriteDebugLog(QStringLiteral("Audio Browser Form Load Complete"), -1);
}

void uAudioBrowser::DeselectOtherListRows() {
    const int current = lvwHDItems_->CurrentRow();
    QItemSelectionModel* selection = lvwHDItems_->selectionModel();
    for (int row = 0; row < lvwHDItems_->RowCount(); ++row) {
        if (row != current && lvwHDItems_->IsRowSelected(row))
            selection->select(lvwHDItems_->Model()->index(row, 0),
                              QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    }
}

void uAudioBrowser::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (width() * kTwips < 2000 || height() * kTwips < 2000) return;
    ArrangeDisplay();
}

} // namespace orvale
