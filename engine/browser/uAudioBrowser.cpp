// The browser's construction, its child controls and its properties.
#include "engine/browser/uAudioBrowser.h"
#include "Common/General/DebugLog.h"
#include "cartbank/cHardDiskItem.h"
#include "components/directory/DirectoryObject.h"
#include "components/helpers/FileHelper.h"
#include "engine/browser/CartListWidgets.h"
#include "engine/browser/frmAudioBrowserOptions.h"
#include "engine/browser/frmZipStatus.h"
#include "engine/controls/uHardDiskItem3.h"
#include "engine/core/LocalisationFN.h"
#include "engine/core/cOrvale3.h"
#include "platform/VbText.h"
#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>

namespace orvale {
namespace {

// One entry of a toolbar table, turned into an action by AddButtons. The key becomes the action's
// object name, which ToolButton searches for and ProcessToolButton receives, so a changed key has
// to be changed wherever it is used.
struct ButtonDefinition {
    const char* key;
    const char* caption;   // empty: a separator
    const char* tip;       // the tooltip and description
    const char* tag;
    bool checkable;
};

// The main toolbar's buttons, left to right; "edit" tags the commands that
// work on the selected carts, which the selection state enables.
const ButtonDefinition kMainButtons[] = {
    {"tick", "Select ###", "Select ### and close Browser", "edit", false},
    {"ticksep", "", "", "", false},
    {"save", "Save", "Save the Report's Settings", "", false},
    {"savesep", "", "", "", false},
    {"refresh", "Refresh", "Refresh the display", "", false},
    {"advanced", "Advanced", "Display Advanced Search Options", "", false},
    {"dbdisplaysongssep", "", "", "", false},
    {"dbdisplaysongs", "Songs", "Display ### that are in a Song Category", "", true},
    {"dbdisplaylinks", "Links", "Display ### that are in a Song Category", "", true},
    {"displaysep", "", "", "", false},
    {"displaygrid", "Grid", "Display the ### in a grid", "", true},
    {"displaysinglerow", "Single Row", "Displays the ### 1 per row", "", true},
    {"displaylist", "List", "Displays the ### in a list", "", true},
    {"printsep", "", "", "", false},
    {"print", "Print", "Print a list of the ### ", "edit", false},
    {"exportcsvsep", "", "", "", false},
    {"exportcsv", "CSV", "Export results to a CSV file", "edit", false},
    {"playsep", "", "", "", false},
    {"play", "Play", "Play the last selected ####", "edit", false},
    {"editsep", "", "", "", false},
    {"edit", "Edit", "Edit the last selected ####", "edit", false},
    {"newsep", "", "", "", false},
    {"new", "New", "Create a new ####", "", false},
    {"dbimportsep", "", "", "", false},
    {"dbimport", "Import", "Import as new Songs or Links", "edit", false},
    {"dbrelinksep", "", "", "", false},
    {"dbrelink", "Re-link", "Re-link Items to ####s using the ####'s Title", "edit", false},
};

// The separators here have empty keys, so unlike the named ones of the main toolbar they cannot be
// looked up one by one.
const ButtonDefinition kSearchButtons[] = {
    {"search", "Search", "Search for ####", "", false},
    {"stop", "Stop", "Stops the current process", "", false},
    {"", "", "", "", false},
    {"displayemptyhditems", "Empty", "Display empty ####s on the Cartbank", "", true},
    {"", "", "", "", false},
    {"notes", "Notes", "Search the ### Notes as well", "", true},
    {"copyright", "Copyright", "Search the ### Copyright Info as well", "", true},
};

const ButtonDefinition kNavigationButtons[] = {
    {"jump", "Jump", "Jump to ###", "", false},
    {"bigbackward", "<<", "Scroll Back 1 Page", "", false},
    {"backward", "<", "Scroll Back 1 Page", "", false},
    {"forward", ">", "Scroll Forward 1 Page", "", false},
    {"bigforward", ">>", "", "", false},
};

// The drop-down entries of the main toolbar's "play", "edit" and "new"
// buttons; every entry of "play" and "edit" works on the selected carts.
struct MenuDefinition {
    // Must be a key of kMainButtons: buildToolbars looks the button up and uses the result at
    // once.
    const char* button;
    const char* key;       // empty: a separator line
    const char* caption;
    const char* tag;
};

// Entries appear in their menu in this order. Their keys share one name space with the toolbar
// buttons, because ToolButton returns the first match among both.
const MenuDefinition kMainMenus[] = {
    {"play", "pad", "Add Selected ### to a Pad Run ", "edit"},
    {"edit", "changecolour", "Change the Colours", "edit"},
    {"edit", "cartchunk", "Update Cart Chunk Information", "edit"},
    {"edit", "", "", ""},
    {"edit", "copy", "Copy the selected ###", "edit"},
    {"edit", "move", "Move the selected ###", "edit"},
    {"edit", "", "", ""},
    {"edit", "delete", "Delete the selected ###", "edit"},
    {"edit", "", "", ""},
    {"edit", "transport", "Export to Transport Files", "edit"},
    {"edit", "exportwav", "Export to WAV file", "edit"},
    {"new", "importwav", "Import WAV File", ""},
    {"new", "importcd", "\"Rip\" track(s) from a CD", ""},
};

// The array is taken by reference so that its length comes with it; a table can grow without a
// count to keep in step.
template <size_t N>
void AddButtons(QToolBar* bar, const ButtonDefinition (&buttons)[N]) {
    for (const ButtonDefinition& b : buttons) {
        QAction* action = nullptr;
        if (*b.caption == 0) {
            action = bar->addSeparator();
        } else {
            // Stored with the placeholders: the set-up fills in the cart word.
            action = bar->addAction(QString::fromLatin1(b.caption));
            action->setCheckable(b.checkable);
            const QString tip = QString::fromLatin1(b.tip);
            action->setToolTip(tip);
            action->setStatusTip(tip);
            action->setProperty("Description", tip);
        }
        // Separators get their key and tag as well, so that one like "ticksep" can be found
        // through ToolButton just as its button can.
        action->setObjectName(QLatin1String(b.key));
        action->setProperty("Tag", QLatin1String(b.tag));
    }
}

// The limit of 5 characters also cuts texts set from code. There is no check for digits: what is
// typed is turned into a number later, by numberOf.
QLineEdit* CartNumberBox(QWidget* parent, const char* name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setMaxLength(5);
    box->setFixedWidth(56);
    return box;
}

} // namespace

// The three builders come first because connecting and presetting need the widgets to exist.
// Within them, buildToolbars also sets up handlers that use the list and the store, but those run
// only on later events.
uAudioBrowser::uAudioBrowser(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("uAudioBrowser"));
    InitialiseLocaleInfo();
    resize(631, 311);   // the design size, 9465 x 4665 twips
    buildToolbars();
    buildList();
    buildResultArea();
    connectEvents();
    InitProperties();
}

uAudioBrowser::~uAudioBrowser() {
    // Raised before anything is taken down, and the run flags are dropped with it, so code reached
    // from the steps below can tell that the browser is going.
    terminating_ = true;
    scanning_ = busy_ = stopRequested_ = false;
    releaseCurrentUser();
    // Gives up the browser's share of the store; the store lives on if others still hold it.
    store_.reset();
    // The ZIP progress window has no owner: it goes with the browser.
    delete zipStatus_.data();
    // The panel is still valid here: child widgets are deleted by the base class after this body
    // has run.
    if (animationLoaded_) {
        animationPlaying_ = false;
        pnlAnimation_->hide();
    }
}

// Creates the three toolbars from the tables and connects them. Commands of the main and search
// bars end in ProcessToolButton, those of the navigation bar in navigate, while Return in a text
// box goes straight to UpdateDisplay or JumpToCart.
void uAudioBrowser::buildToolbars() {
    toolButtons_ = new QToolBar(this);
    toolButtons_->setObjectName(QStringLiteral("toolButtons"));
    // Read by mainToolbarMuted; "0" starts the toolbar off as usable.
    toolButtons_->setProperty("Tag", QStringLiteral("0"));
    AddButtons(toolButtons_, kMainButtons);
    for (const MenuDefinition& entry : kMainMenus) {
        // ToolButton walks all three toolbars, but only the first exists at this point. The lookup
        // works because the key is found there, before the other two are touched, so the main
        // buttons have to be added ahead of this loop.
        QAction* button = ToolButton(QLatin1String(entry.button));
        QMenu* menu = button->menu();
        // The first entry for a button creates its menu and later entries are added to it: "edit"
        // gets one menu with ten entries, separators included.
        if (!menu) {
            menu = new QMenu(this);
            menu->setObjectName(QLatin1String(entry.button) + QStringLiteral("Menu"));
            button->setMenu(menu);
            // With this mode the arrow opens the menu while the button's face still runs the
            // button's own command.
            if (auto* widget = qobject_cast<QToolButton*>(toolButtons_->widgetForAction(button)))
                widget->setPopupMode(QToolButton::MenuButtonPopup);
            // Connected once for each menu, not for each entry. The muting is tested when an entry
            // is chosen, so a menu opened earlier obeys it too.
            connect(menu, &QMenu::triggered, this, [this](QAction* action) {
                if (!action->objectName().isEmpty() && !mainToolbarMuted()) ProcessToolButton(action->objectName());
            });
        }
        QAction* action =
            *entry.key == 0 ? menu->addSeparator() : menu->addAction(QString::fromLatin1(entry.caption));
        // A separator line ends up with an empty name, which the handlers treat as no command.
        action->setObjectName(QLatin1String(entry.key));
        action->setProperty("Tag", QLatin1String(entry.tag));
    }

    toolSearch_ = new QToolBar(this);
    toolSearch_->setObjectName(QStringLiteral("toolSearch"));
    auto* pnlFind = new QLabel(QStringLiteral("F&ind:"), toolSearch_);
    pnlFind->setObjectName(QStringLiteral("pnlFind"));
    toolSearch_->addWidget(pnlFind);
    // The box gets a function instead of the user, so it sees whoever is in currentUser_ when it
    // asks and needs no notice of a change.
    comboSearch_ = new SearchHistoryBox(toolSearch_, [this] { return currentUser_; });
    comboSearch_->setObjectName(QStringLiteral("comboSearch"));
    comboSearch_->setFixedWidth(189);   // 2835 twips
    pnlFind->setBuddy(comboSearch_);
    toolSearch_->addWidget(comboSearch_);
    AddButtons(toolSearch_, kSearchButtons);

    toolNavigation_ = new QToolBar(this);
    toolNavigation_->setObjectName(QStringLiteral("toolNavigation"));
    picJumpTo_ = new QWidget(toolNavigation_);
    picJumpTo_->setObjectName(QStringLiteral("picJumpTo"));
    auto* jumpRow = new QHBoxLayout(picJumpTo_);
    jumpRow->setContentsMargins(2, 0, 2, 0);
    auto* lblJumpTo = new QLabel(QStringLiteral("&Jump To:"), picJumpTo_);
    txtJumpTo_ = CartNumberBox(picJumpTo_, "txtJumpTo");
    lblJumpTo->setBuddy(txtJumpTo_);
    jumpRow->addWidget(lblJumpTo);
    jumpRow->addWidget(txtJumpTo_);
    picJumpTo_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    toolNavigation_->addWidget(picJumpTo_);
    picHDRange_ = new QWidget(toolNavigation_);
    picHDRange_->setObjectName(QStringLiteral("picHDRange"));
    auto* rangeRow = new QHBoxLayout(picHDRange_);
    rangeRow->setContentsMargins(2, 0, 2, 0);
    auto* lblRangeDesc = new QLabel(QStringLiteral("&Range:"), picHDRange_);
    txtHDRangeStart_ = CartNumberBox(picHDRange_, "txtHDRangeStart");
    txtHDRangeEnd_ = CartNumberBox(picHDRange_, "txtHDRangeEnd");
    lblRangeDesc->setBuddy(txtHDRangeStart_);
    rangeRow->addWidget(lblRangeDesc);
    rangeRow->addWidget(txtHDRangeStart_);
    rangeRow->addWidget(new QLabel(QStringLiteral("to"), picHDRange_));
    rangeRow->addWidget(txtHDRangeEnd_);
    picHDRange_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    // A toolbar shows and hides an embedded widget through the action returned here, so this
    // action and not the widget is switched. Its name lets ToolButton find it.
    QAction* rangeAction = toolNavigation_->addWidget(picHDRange_);
    rangeAction->setObjectName(QStringLiteral("picHDRangeAction"));
    rangeAction->setVisible(false);
    AddButtons(toolNavigation_, kNavigationButtons);

    // Menu entries reach the dispatcher through their menu (above); the
    // main toolbar is muted while its Tag reads as a number other than 0.
    for (QToolBar* bar : {toolButtons_, toolSearch_}) {
        // A tool button passes on its menu's entries through this signal too. Actions that are not
        // on the bar itself are therefore dropped; without that test each menu command would run
        // twice.
        connect(bar, &QToolBar::actionTriggered, this, [this, bar](QAction* action) {
            if (action->objectName().isEmpty() || !bar->actions().contains(action)) return;
            // Muting concerns the main toolbar alone: Search and Stop keep working.
            if (bar == toolButtons_ && mainToolbarMuted()) return;
            ProcessToolButton(action->objectName());
        });
    }
    connect(toolNavigation_, &QToolBar::actionTriggered, this, [this](QAction* action) {
        const QString key = action->objectName().toLower();
        if (key == QLatin1String("jump") || key == QLatin1String("forward") || key == QLatin1String("backward"))
            navigate(key);
    });
    // Wrapped in a lambda so that UpdateDisplay is called with its default arguments. Return in
    // either range box does the same.
    connect(comboSearch_->lineEdit(), &QLineEdit::returnPressed, this, [this] { UpdateDisplay(); });
    connect(txtHDRangeStart_, &QLineEdit::returnPressed, this, [this] { UpdateDisplay(); });
    connect(txtHDRangeEnd_, &QLineEdit::returnPressed, this, [this] { UpdateDisplay(); });
    connect(txtJumpTo_, &QLineEdit::returnPressed, this, [this] { JumpToCart(txtJumpTo_->text()); });
    // textChanged also fires for texts set from code, so the arrows follow when the navigation or
    // a new store fills the box.
    connect(txtJumpTo_, &QLineEdit::textChanged, this, [this] { jumpBoxChanged(); });
}

void uAudioBrowser::buildList() {
    // The view keeps the object name the list had, so that hosts and tests
    // find it as before.
    lvwHDItems_ = new CartListView(CartListTags::Browser, this);
    lvwHDItems_->setObjectName(QStringLiteral("lvwHDItems"));
    lvwHDItems_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Starts hidden, as do the loading page and the highlight frame, until the display is arranged
    // for a mode.
    lvwHDItems_->hide();
    connect(lvwHDItems_, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        const int row = index.row();
        // Stored before the signal goes out, so a host that asks the browser for its current cart
        // while handling ItemClick gets the clicked one.
        hdReference_ = lvwHDItems_->RowReference(row);
        emit ItemClick(hdReference_);
        // A click with Ctrl can take the row out of the selection, so the state is read from the
        // view and not assumed.
        SetSelectionState(lvwHDItems_->IsRowSelected(row));
        UpdateCartCommands();
    });
    connect(lvwHDItems_, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid()) emit ItemSelected(lvwHDItems_->RowReference(index.row()));
    });
}

void uAudioBrowser::buildResultArea() {
    picLoading_ = new QWidget(this);
    picLoading_->setObjectName(QStringLiteral("picLoading"));
    picLoading_->setAutoFillBackground(true);
    QPalette window = picLoading_->palette();
    // The automatic fill paints with the Window colour. Giving that role the Base colour makes the
    // page look like the empty background of a list.
    window.setColor(QPalette::Window, window.color(QPalette::Base));
    picLoading_->setPalette(window);
    lblLoading_ = new QLabel(QStringLiteral("Loading Results..."), picLoading_);
    lblLoading_->setObjectName(QStringLiteral("lblLoading"));
    lblLoading_->move(8, 8);
    pnlAnimation_ = new QLabel(QStringLiteral("Searching..."), picLoading_);
    pnlAnimation_->setObjectName(QStringLiteral("pnlAnimation"));
    pnlAnimation_->setFrameStyle(QFrame::Panel | QFrame::Raised);
    pnlAnimation_->setAlignment(Qt::AlignCenter);
    pnlAnimation_->resize(80, 50);   // 1200 x 750 twips
    picLoading_->hide();

    shpHighlight_ = new QFrame(this);
    shpHighlight_->setObjectName(QStringLiteral("shpHighlight"));
    shpHighlight_->setStyleSheet(QStringLiteral("QFrame { border: 2px solid #FF0000; background: transparent; }"));
    // The frame lies on top of what it marks, so clicks have to pass through it to the control
    // below.
    shpHighlight_->setAttribute(Qt::WA_TransparentForMouseEvents);
    shpHighlight_->hide();

    statusBar1_ = new QStatusBar(this);
    statusBar1_->setObjectName(QStringLiteral("StatusBar1"));
    statusBar1_->setSizeGripEnabled(false);
    statusPanel1_ = new QLabel(statusBar1_);
    statusPanel1_->setObjectName(QStringLiteral("StatusPanel1"));
    statusBar1_->addWidget(statusPanel1_, 1);
    prgProgress_ = new QProgressBar(statusBar1_);
    prgProgress_->setObjectName(QStringLiteral("prgProgress"));
    prgProgress_->setRange(0, 100);
    prgProgress_->setTextVisible(false);
    prgProgress_->setFixedWidth(200);
    statusBar1_->addPermanentWidget(prgProgress_);
    prgProgress_->hide();

    tmrUpdateSelectedCount_ = new QTimer(this);
    tmrUpdateSelectedCount_->setObjectName(QStringLiteral("tmrUpdateSelectedCount"));
    // Starting a running timer begins its wait anew, so a burst of selection changes less than 250
    // ms apart leads to one count, after the last of them.
    tmrUpdateSelectedCount_->setInterval(250);
    tmrUpdateSelectedCount_->setSingleShot(true);
    connect(tmrUpdateSelectedCount_, &QTimer::timeout, this, [this] {
        // The count is skipped while the progress bar is visible, and as the timer fires once it
        // is not made up for afterwards.
        if (!prgProgress_->isVisible()) ShowSelectionCount();
    });
}

// Counts from 1: index 1 is hdItems_[0]. Zero, negative numbers and numbers past the last button
// give null, and the range is tested before the subtraction, so it cannot wrap round.
uHardDiskItem3* uAudioBrowser::HDItem(int32_t index) const {
    return index >= 1 && index <= int32_t(hdItems_.size()) ? hdItems_[size_t(index - 1)] : nullptr;
}

// Looks through the toolbars in order, and after each button through that button's menu, ignoring
// letter case. The first match wins; an unknown name gives null, which callers must expect unless
// the key is in the tables.
QAction* uAudioBrowser::ToolButton(const QString& ButtonReference) const {
    for (QToolBar* bar : {toolButtons_, toolSearch_, toolNavigation_}) {
        for (QAction* action : bar->actions()) {
            if (action->objectName().compare(ButtonReference, Qt::CaseInsensitive) == 0) return action;
            if (QMenu* menu = action->menu()) {
                for (QAction* entry : menu->actions())
                    if (entry->objectName().compare(ButtonReference, Qt::CaseInsensitive) == 0) return entry;
            }
        }
    }
    return nullptr;
}

void uAudioBrowser::SetShowDisplayOptions(bool value) {
    showDisplayOptions_ = value;
    SetToolbarLayout();
}

void uAudioBrowser::SetMiniBrowserMode(bool value) {
    miniBrowserMode_ = value;
    SetToolbarLayout();
}

void uAudioBrowser::SetShowMainToolbar(bool value) {
    showMainToolbar_ = value;
    toolButtons_->setVisible(value);
    // The shown or hidden bar changes the room left for the results, so they are laid out again.
    ArrangeDisplay();
}

void uAudioBrowser::SetPlayoutSystemAudio(std::shared_ptr<iPlaySysAudio> store) {
    store_ = std::move(store);
    // A null store detaches the browser and leaves the text boxes as they were.
    if (!store_) return;
    SetToolbarLayout();
    txtHDRangeStart_->setText(store_->GetFirstHDReference(QString()));
    txtHDRangeEnd_->setText(store_->GetLastHDReference(QString()));
    // Setting this text runs jumpBoxChanged, which asks the store for its ends; store_ must
    // therefore be assigned first.
    txtJumpTo_->setText(store_->GetFirstHDReference(QString()));
}

// Sets flags and returns at once. A run that is under way has not ended when this returns, so
// callers cannot take the browser as idle yet.
void uAudioBrowser::StopUpdating() {
    scanning_ = false;
    stopRequested_ = true;
}

// The second argument is left as the caller set it; only the return value carries an answer.
bool uAudioBrowser::HDItemInDatabase(const QString&, bool&) {
    // No song and link library can be attached to this browser.
    return true;
}

// The dialog edits a text copy of the settings. If it returns false the copy is dropped and the
// browser keeps its settings; otherwise the text is applied as a whole.
bool uAudioBrowser::DisplayOptions() {
    QString text = Settings();
    if (!frmAudioBrowserOptions::GetSettings(text, store_.get())) return false;
    SetSettings(text);
    return true;
}

// Fetches the cart again for each button that shows it. The loop does not end at the first hit, so
// several buttons with the same cart are all brought up to date. In list mode nothing is done.
void uAudioBrowser::HardDiskItemUpdated(const QString& HDRef) {
    if (displayMode_ == dmList || !store_) return;
    for (uHardDiskItem3* button : hdItems_) {
        const auto cart = button->hdItem();
        if (!cart || cart->Reference.compare(HDRef, Qt::CaseInsensitive) != 0) continue;
        // Passed by reference, so the store may change it; it is set anew for each button to ask
        // for the same level each time.
        enHDInfoLevel level = hiilBasic;
        button->SethdItem(store_->GetHDItem(HDRef, level));
    }
}

void uAudioBrowser::jumpBoxChanged() {
    // Depends on the text alone, so it is set even when there is no store or the list is shown.
    ToolButton(QStringLiteral("jump"))->setEnabled(!txtJumpTo_->text().isEmpty());
    QAction* backward = ToolButton(QStringLiteral("backward"));
    QAction* forward = ToolButton(QStringLiteral("forward"));
    if (!store_) {
        backward->setEnabled(false);
        forward->setEnabled(false);
        return;
    }
    // The arrows keep their state in list mode, since they page through the buttons of the other
    // modes.
    if (displayMode_ == dmList) return;
    const int32_t jump = numberOf(txtJumpTo_->text());
    // With 1 as the first cart, a box holding 1 switches this off and 2 switches it on.
    backward->setEnabled(numberOf(firstReference()) < jump);
    forward->setEnabled(numberOf(lastReference()) + buttonCount_ > jump);
}

// Moves the display for one of three keys. The last branch takes whatever is neither "jump" nor
// "forward", so callers have to filter the keys, as the toolbar's handler does.
void uAudioBrowser::navigate(const QString& key) {
    if (!store_) return;
    const int32_t first = numberOf(firstReference()), last = numberOf(lastReference());
    if (key == QLatin1String("jump")) {
        JumpToCart(txtJumpTo_->text().trimmed());
    } else if (key == QLatin1String("forward")) {
        // The next page starts after the last cart shown, as skipped carts can make a page span
        // more numbers than it has buttons. With nothing shown yet, one page is added to the box:
        // 10 with 12 buttons gives 22.
        const int32_t start = lastShown_.isEmpty() ? numberOf(txtJumpTo_->text()) + buttonCount_
                                                   : numberOf(lastShown_) + 1;
        // A start of 101 with a last cart of 100 becomes 100. std::clamp needs its upper limit not
        // to be below the lower, hence the max for a store whose ends are out of order.
        JumpToCart(QString::number(std::clamp(start, first, std::max(first, last))));
    } else if (showEmptyCarts_) {
        QString p = txtJumpTo_->text();
        for (int32_t i = 0; i < buttonCount_; ++i) {
            // Goes back one existing cart for each button, since numbers may have gaps, and stops
            // early at the first cart. Without gaps, 30 with 12 buttons leads to 18.
            if (first >= numberOf(p)) break;
            const QString previous = store_->GetPreviousHDReference(p);
            // Without a previous cart p keeps the last good reference.
            if (previous.isEmpty()) break;
            p = previous;
        }
        JumpToCart(p);
    } else {
        // With empty carts left out, it isn't known beforehand how far back a full page reaches.
        // The scan itself runs backwards from the box's cart, and the box then takes the cart of
        // the first button.
        scanBackward_ = true;
        // The update can let events through, and one of them may delete the browser. After that no
        // member may be touched, so the method leaves at once, without resetting the flag or
        // setting the focus.
        const QPointer<uAudioBrowser> alive(this);
        UpdateDisplay();
        if (!alive) return;
        if (uHardDiskItem3* button = HDItem(1); button && button->hdItem() && !button->HDReference().isEmpty())
            txtJumpTo_->setText(button->HDReference());
        // Reset only after the scan, which reads it; left on, the next ordinary update would run
        // backwards as well.
        scanBackward_ = false;
    }
    focusJumpBox();
}

// Reads the number at the start of the text, so an empty text counts as 0, and rounds halves to
// the even neighbour: "12.5" gives 12 and "13.5" gives 14.
int32_t uAudioBrowser::numberOf(const QString& reference) const {
    return int32_t(platform::vb::RoundHalfEven(platform::vb::Val(reference)));
}

// Without a store both ends are empty texts, which numberOf turns into 0.
QString uAudioBrowser::firstReference() const { return store_ ? store_->GetFirstHDReference(QString()) : QString(); }
QString uAudioBrowser::lastReference() const { return store_ ? store_->GetLastHDReference(QString()) : QString(); }

} // namespace orvale
