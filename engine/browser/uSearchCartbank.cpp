// The search control, its options, layout, search box and result list.
#include "engine/browser/uSearchCartbank.h"
#include "engine/browser/CartListWidgets.h"
#include "components/directory/DirectoryObject.h"
#include "components/helpers/ControlHelper.h"
#include "components/helpers/DateTimeHelper.h"
#include "components/helpers/FileHelper.h"
#include "components/helpers/GeneralHelper.h"
#include "cartbank/OleColour.h"
#include "cartbank/uListSettings.h"
#include "engine/controls/uHardDiskItem3.h"
#include "engine/core/LocalisationFN.h"
#include "engine/core/cOrvale3.h"
#include "engine/core/cOrvale3Settings.h"
#include "engine/core/iPlaySysAudio.h"
#include "platform/VbText.h"
#include <QAbstractItemView>
#include <QApplication>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <cmath>
#include <functional>

namespace orvale {
namespace {

// Sizes and positions here are written in twips and divided down to pixels, 15 to one: the options
// list, 2775 wide, becomes 185 pixels. Sums that mix in live widget sizes must convert one side
// first, as resizeEvent does.
constexpr double kTwips = 15.0;
int Px(double twips) { return int(std::lround(twips / kTwips)); }
// Each of the four values is rounded on its own, so Twips(180, 360, 2775, 315) gives x 12, y 24,
// width 185 and height 21.
QRect Twips(int left, int top, int width, int height) { return QRect(Px(left), Px(top), Px(width), Px(height)); }

// Red sits in the lowest byte, so the constructor takes the bytes apart from the bottom up: red
// 0x5B, green 0x77, blue 0xB1. Passing the number straight to QColor would swap red and blue.
constexpr int32_t kBackColour = 0x00B1775B;   // BGR

// One row describes a tick box in the options list and the user preference behind it. The added
// state counts while no user is set; once there is one, InitialiseSearchControl overwrites it from
// the preferences. The two can differ: SearchSoundex is added ticked, but its preference is read
// with false as the default.
struct OptionDefinition {
    const char* group;
    // The key names the setting in the list and, for options without their own accessor, the
    // stored preference too. Changing one here also changes which preference is read and written.
    const char* key;
    const char* caption;
    bool added;       // the state when added
    bool fallback;    // the preference's default
};

// Row order is display order, because a group is created when its first row is reached. A group
// name other than GENERAL or FILTERS gets the caption "Exclude Items:", so a new group needs its
// own case in InitialiseSearchControl.
const OptionDefinition kOptions[] = {
    {"GENERAL", "SearchNotes", "Search Notes", false, false},
    {"GENERAL", "SearchCopyright", "Search Copyright", false, false},
    {"FILTERS", "SearchTitle", "Search Title", true, true},
    {"FILTERS", "SearchArtist", "Search Artist", true, true},
    {"FILTERS", "SearchDescription", "Search Description", true, true},
    {"FILTERS", "SearchSoundex", "Search for similar items", true, false},
    {"EXCLUDE", "ExcludeRecent", "Played Recently", false, false},
};

} // namespace

// The controls must be built before InitialiseSearchControl, which uses them without checking. No
// user or orvale is set yet, so this first pass ticks the options by their added state and leaves
// out the EXCLUDE group; the setters run it again.
uSearchCartbank::uSearchCartbank(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("uSearchCartbank"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(kBackColour & 0xFF, (kBackColour >> 8) & 0xFF, (kBackColour >> 16) & 0xFF));
    setPalette(palette);
    buildControls();
    resize(Px(11325), Px(7425));
    InitialiseSearchControl();
}

// The stop request and the new generation number are set before the control lets go of its shares
// of the user and the store.
uSearchCartbank::~uSearchCartbank() {
    stopRequested_ = true;
    ++generation_;
    user_.reset();
    store_.reset();
}

// Builds the widgets once and gives each a parent that deletes it. Values that go back to a
// default on a reset are set in InitialiseSearchControl instead, since that runs more than once.
void uSearchCartbank::buildControls() {
    tbsFind_ = new QTabWidget(this);
    tbsFind_->setObjectName(QStringLiteral("tbsFind"));
    auto* page = new QWidget;
    // setBackground recognises the page by this name and leaves its Base colour alone, so the two
    // strings must stay the same.
    page->setObjectName(QStringLiteral("tbsFindPage"));
    // The page has the dialogs' button face, not the control's dark
    // colour, so that its labels (grey while disabled) stay readable.
    page->setAutoFillBackground(true);
    {
        // Disabled texts in the system's grey text colour, which reads on
        // the button face and on the window background alike.
        QPalette p = QApplication::palette();
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            p.setColor(QPalette::Disabled, role, QColor(0x6D, 0x6D, 0x6D));
        // This replaces the whole palette, so it must come before setBackground, which reads the
        // palette back and changes only the background. The other way round, the button face would
        // be lost.
        page->setPalette(p);
    }
    setBackground(page, OleColourToQColor(kColourButtonFace));
    tbsFind_->addTab(page, QStringLiteral("Find"));
    tbsFind_->setGeometry(Twips(0, 0, 3135, 7095));

    // Positions are given in twips; the size comes from the text and font through adjustSize, so a
    // caption can change without new measurements.
    const auto label = [](QWidget* parent, const char* name, const char* text, int left, int top) {
        auto* l = new QLabel(QLatin1String(text), parent);
        l->setObjectName(QLatin1String(name));
        l->move(Px(left), Px(top));
        l->adjustSize();
        return l;
    };
    lblSearchDesc_ = label(page, "lblSearchDesc", "Search &For:", 180, 120);
    // The box gets a function that looks up the user when called, not the user itself, because
    // there is none yet and SetCurrentUser may replace it later.
    comboSearch_ = new SearchHistoryBox(page, [this] { return user_; });
    comboSearch_->setObjectName(QStringLiteral("comboSearch"));
    comboSearch_->setGeometry(Twips(180, 360, 2775, 315));
    comboSearch_->lineEdit()->installEventFilter(this);
    lblSearchDesc_->setBuddy(comboSearch_);
    lblFindOptionsDesc_ = label(page, "lblFindOptionsDesc", "Options:", 180, 780);
    ctlOptions_ = new uListSettings(page);
    ctlOptions_->setObjectName(QStringLiteral("ctlOptions"));
    ctlOptions_->setGeometry(Twips(180, 1020, 2775, 2535));
    // The longest caption ("Search for similar items") fits the box beside
    // its check box: a narrow indentation, and no horizontal scroll bar.
    ctlOptions_->setIndentation(Px(150));
    ctlOptions_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(ctlOptions_, &uListSettings::SettingChanged, this, &uSearchCartbank::optionChanged);

    picTimeRules_ = new QWidget(page);
    picTimeRules_->setObjectName(QStringLiteral("picTimeRules"));
    picTimeRules_->setAutoFillBackground(true);
    picTimeRules_->setGeometry(Twips(180, 3660, 2775, 2415));
    chkTimeSearch_ = new QCheckBox(QStringLiteral("Time Rules"), picTimeRules_);
    chkTimeSearch_->setObjectName(QStringLiteral("chkTimeSearch"));
    chkTimeSearch_->move(Px(60), Px(60));
    lblTimeDesc_ = label(picTimeRules_, "lblTimeDesc", "Carts Lengths must be:", 360, 360);
    mskLength_ = new QLineEdit(picTimeRules_);
    mskLength_->setObjectName(QStringLiteral("mskLength"));
    // The mask fixes the form, two digits in each place, but not the range: 99 minutes can be
    // typed. The colons stay part of the text that TimeSearchTime hands on.
    mskLength_->setInputMask(QStringLiteral("99:99:99;_"));
    // At least as wide as its whole text ("00:03:00") needs in this font.
    mskLength_->setGeometry(Twips(360, 600, 795, 285));
    {
        QStyleOptionFrame frame;
        frame.initFrom(mskLength_);
        // Adds the frame on both sides and 8 pixels of room to the text width. If the text
        // measures 50 pixels and the frame 1, that is 60, which wins over the 53 pixels laid out
        // above; with a smaller font the 53 stay.
        const int text = mskLength_->fontMetrics().horizontalAdvance(QStringLiteral("00:00:00")) +
                         2 * mskLength_->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, mskLength_) + 8;
        mskLength_->resize(std::max(mskLength_->width(), text), mskLength_->height());
    }
    lblMinSec_ = label(picTimeRules_, "lblMinSec", "(hh:min:sec)", 1260, 600);
    // Makes way if the field had to grow. At 60 pixels wide it ends at pixel 83, so the label
    // moves from 84 to 89; at 53 pixels it ends at 76 and the label stays where it is.
    lblMinSec_->move(std::max(lblMinSec_->x(), mskLength_->geometry().right() + Px(90)), lblMinSec_->y());
    lblTimeDesc2_ = label(picTimeRules_, "lblTimeDesc2", "Plus/Minus:", 360, 960);
    comboLength_ = new QComboBox(picTimeRules_);
    comboLength_->setObjectName(QStringLiteral("comboLength"));
    comboLength_->setGeometry(Twips(360, 1200, 1815, 315));
    // The seconds are stored as item data and read back by TimeSearchFuzzy. Keep the entries in
    // ascending order, because SetTimeSearchFuzzy relies on it.
    for (auto [text, seconds] : {std::pair{"3 Seconds", 3}, {"5 Seconds", 5}, {"10 Seconds", 10}, {"30 Seconds", 30},
                                 {"1 Minute", 60}, {"5 Minutes", 300}})
        comboLength_->addItem(QLatin1String(text), seconds);
    chkEndingRules_ = new QCheckBox(QStringLiteral("Ending Rules"), picTimeRules_);
    chkEndingRules_->setObjectName(QStringLiteral("chkEndingRules"));
    chkEndingRules_->move(Px(60), Px(1620));
    comboEnding_ = new QComboBox(picTimeRules_);
    comboEnding_->setObjectName(QStringLiteral("comboEnding"));
    comboEnding_->setGeometry(Twips(360, 1920, 1815, 315));
    // The clicked signal comes from the user's click and not from setChecked, so code that changes
    // a tick must call the handler itself, as SetTimeSearchEnabled does.
    connect(chkTimeSearch_, &QCheckBox::clicked, this, &uSearchCartbank::timeRulesClicked);
    connect(chkEndingRules_, &QCheckBox::clicked, this, &uSearchCartbank::endingRulesClicked);

    picAnimation_ = new QLabel(QStringLiteral("..."), page);
    picAnimation_->setObjectName(QStringLiteral("picAnimation"));
    picAnimation_->setAlignment(Qt::AlignCenter);
    picAnimation_->setGeometry(Twips(180, 6180, 735, 735));
    picAnimation_->hide();
    cmdFind_ = new QPushButton(QStringLiteral("&Find"), page);
    cmdFind_->setObjectName(QStringLiteral("cmdFind"));
    cmdFind_->setGeometry(Twips(1860, 6180, 1095, 375));
    cmdFind_->setDefault(true);
    connect(cmdFind_, &QPushButton::clicked, this, &uSearchCartbank::findClicked);

    lvwHDItems_ = new CartListView(CartListTags::Search, this);
    lvwHDItems_->setObjectName(QStringLiteral("lvwHDItems"));
    // With one row selected at most, chooseRow and SelectedItemReference can simply take the first
    // entry of the selection.
    lvwHDItems_->setSelectionMode(QAbstractItemView::SingleSelection);
    lvwHDItems_->installEventFilter(this);
    connect(lvwHDItems_->header(), &QHeaderView::sectionClicked, this,
            [this](int column) { lvwHDItems_->ColumnClick(column); });
    connect(lvwHDItems_, &QAbstractItemView::doubleClicked, this, [this] { chooseRow(); });

    statusBar1_ = new QStatusBar(this);
    statusBar1_->setObjectName(QStringLiteral("StatusBar1"));
    statusBar1_->setSizeGripEnabled(false);
    cartPanel_ = new QLabel(statusBar1_);
    cartPanel_->setObjectName(QStringLiteral("cart"));
    cartPanel_->setMinimumWidth(Px(3900));
    progressPanel_ = new QLabel(statusBar1_);
    progressPanel_->setObjectName(QStringLiteral("progress"));
    statusBar1_->addWidget(cartPanel_);
    statusBar1_->addWidget(progressPanel_, 1);
    // The bar is a child of the control, not of the status bar, and resizeEvent lays it over the
    // progress panel. Being created after the status bar, it is stacked above it.
    prgProgress_ = new QProgressBar(this);
    prgProgress_->setObjectName(QStringLiteral("prgProgress"));
    prgProgress_->setRange(0, 100);
    prgProgress_->setTextVisible(false);
    prgProgress_->hide();
}

// Puts the control back to its starting state. It also runs when the user or orvale is set, and
// then replaces the search text, empties the results and resets the time rule, so set both before
// filling in a search.
void uSearchCartbank::InitialiseSearchControl() {
    comboSearch_->setEditText(QStringLiteral("<All Audio>"));
    if (!animationLoaded_) animationLoaded_ = helpers::Files().FileExists(InstallFolder() + QStringLiteral("\\find.avi"));
    tbsFind_->setCurrentIndex(0);
    // Only decides whether the EXCLUDE row may be added. If the mode is switched off later, a
    // group already in the list stays there.
    const bool exclude =
        orvale_ && orvale_->Settings() && orvale_->Settings()->CartbankDisplayRecentPlaysMode != drpOff;
    // The list is never emptied: a group or option already there is kept.
    const auto group = [this](const QString& key, const QString& caption) -> QTreeWidgetItem* {
        for (int i = 0; i < ctlOptions_->topLevelItemCount(); ++i)
            if (ctlOptions_->topLevelItem(i)->data(0, Qt::UserRole).toString() == key) return ctlOptions_->topLevelItem(i);
        return ctlOptions_->AddGroup(key, caption);
    };
    for (const OptionDefinition& o : kOptions) {
        const QString groupKey = QLatin1String(o.group);
        if (groupKey == QLatin1String("EXCLUDE") && !exclude) continue;
        QTreeWidgetItem* node = group(groupKey, groupKey == QLatin1String("GENERAL")   ? QStringLiteral("General:")
                                                : groupKey == QLatin1String("FILTERS") ? QStringLiteral("Text Options:")
                                                                                       : QStringLiteral("Exclude Items:"));
        // Without this check each further call would add the options again. An option that is
        // already there keeps its tick unless a user's preferences are loaded below.
        if (!ctlOptions_->HasSetting(QLatin1String(o.key)))
            ctlOptions_->AddSetting(node, QLatin1String(o.key), QLatin1String(o.caption), o.added);
    }
    if (user_) {
        const auto prefs = user_->Preferences();
        for (const OptionDefinition& o : kOptions) {
            const QString key = QLatin1String(o.key);
            bool state = false;
            if (key == QLatin1String("SearchNotes")) state = prefs->SearchNotes();
            else if (key == QLatin1String("SearchCopyright")) state = prefs->SearchCopyright();
            else state = prefs->GetPreference(key, o.fallback).toBool();
            ctlOptions_->SetSettingValue(key, state);
        }
    }
    // The columns are the list model's own: the rows go, the columns stay.
    lvwHDItems_->Model()->Clear();
    chkTimeSearch_->setChecked(false);
    // Index 2 is "10 Seconds", so the defaults describe carts of three minutes, give or take ten
    // seconds. The time rule itself starts unticked.
    comboLength_->setCurrentIndex(2);
    mskLength_->setText(QStringLiteral("00:03:00"));
    // Emptied first because this method runs repeatedly and would otherwise list the endings
    // twice. comboLength_ is filled once in buildControls and needs no clearing.
    comboEnding_->clear();
    // The ending's number is kept as item data and does not follow the row order: "Slow Fade" is
    // row 2 but number 8. Read the data, not the index.
    for (auto [text, ending] : {std::pair{"Ends", 1}, {"Fades", 2}, {"Slow Fade", 8}, {"Sustain", 4}, {"Non-Specific", 0}})
        comboEnding_->addItem(QLatin1String(text), ending);
    comboEnding_->setCurrentIndex(0);
    controlHidden_ = false;
    stopRequested_ = false;
    EnableControls();
    // The handler ignores its argument, so it can be called with null to lay out the list and its
    // columns at once.
    resizeEvent(nullptr);
}

// Stores a changed tick in the user's preferences. Without a user the tick lives only in the list,
// and a key that is not in the table is ignored.
void uSearchCartbank::optionChanged(const QString& key, bool state) {
    if (!user_) return;
    const auto prefs = user_->Preferences();
    for (const OptionDefinition& o : kOptions) {
        if (key != QLatin1String(o.key)) continue;
        if (key == QLatin1String("SearchNotes")) prefs->SetSearchNotes(state);
        else if (key == QLatin1String("SearchCopyright")) prefs->SetSearchCopyright(state);
        else prefs->SetPreference(key, state, o.fallback);
    }
}

// Reads the first and last cart references from the new store. With a null store it returns early
// and both keep their previous values.
void uSearchCartbank::SetPlayoutSystemAudio(std::shared_ptr<iPlaySysAudio> store) {
    store_ = std::move(store);
    if (!store_) return;
    startReference_ = store_->GetFirstHDReference(QString());
    endReference_ = store_->GetLastHDReference(QString());
}

void uSearchCartbank::SetCurrentUser(std::shared_ptr<components::DirectoryUser> user) {
    user_ = std::move(user);
    InitialiseSearchControl();
}

void uSearchCartbank::SetOrvale(std::shared_ptr<cOrvale3> orvale) {
    orvale_ = std::move(orvale);
    InitialiseSearchControl();
}

QString uSearchCartbank::SearchText() const { return comboSearch_->currentText(); }
void uSearchCartbank::SetSearchText(const QString& value) { comboSearch_->setEditText(value); }

bool uSearchCartbank::TimeSearchEnabled() const { return chkTimeSearch_->isChecked(); }
void uSearchCartbank::SetTimeSearchEnabled(bool value) {
    chkTimeSearch_->setChecked(value);
    timeRulesClicked();
}

float uSearchCartbank::TimeSearchTime() const {
    // Starts at 0 so that the result is defined even if the helper sets nothing.
    double seconds = 0;
    helpers::General().TimeTextToSeconds(mskLength_->text(), 3, seconds);
    return float(seconds);
}
void uSearchCartbank::SetTimeSearchTime(float seconds) {
    mskLength_->setText(helpers::DateTime().FormatSeconds(seconds, helpers::fsTimeOfDay));
}

enTimeSearchFuzzy uSearchCartbank::TimeSearchFuzzy() const {
    return enTimeSearchFuzzy(comboLength_->currentData().toInt());
}
// Goes on to the end instead of stopping at the first match, so the largest entry not above the
// value wins: 45 passes 3, 5 and 10 and ends on "30 Seconds". Below 3 nothing matches and the
// choice stays as it was.
void uSearchCartbank::SetTimeSearchFuzzy(enTimeSearchFuzzy value) {
    for (int i = 0; i < comboLength_->count(); ++i)
        if (comboLength_->itemData(i).toInt() <= value) comboLength_->setCurrentIndex(i);
}

QString uSearchCartbank::SelectedItemReference() const {
    const QList<int> selected = lvwHDItems_->SelectedRows();
    return selected.isEmpty() ? QString() : lvwHDItems_->RowReference(selected.first());
}

// Colours all three palette groups so that a disabled input shows the colour too. The page and the
// time panel keep their Base, since child widgets inherit palette roles they do not set
// themselves.
void uSearchCartbank::setBackground(QWidget* widget, const QColor& colour) {
    QPalette p = widget->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::Window, colour);
        if (widget != picTimeRules_ && widget->objectName() != QLatin1String("tbsFindPage"))
            p.setColor(group, QPalette::Base, colour);
    }
    widget->setPalette(p);
}

void uSearchCartbank::setInputColours(bool enabled) {
    // Inputs that can be typed into have the window background, disabled
    // ones the button face.
    const QColor colour = OleColourToQColor(enabled ? kColourWindowBackground : kColourButtonFace);
    for (QWidget* w : {static_cast<QWidget*>(comboSearch_), static_cast<QWidget*>(picTimeRules_),
                       static_cast<QWidget*>(mskLength_), static_cast<QWidget*>(comboLength_),
                       static_cast<QWidget*>(comboEnding_)})
        setBackground(w, colour);
}

// The time panel is enabled before its contents, because Qt does not enable a child while its
// parent is disabled. The two handlers then switch the dependent inputs by their ticks.
void uSearchCartbank::EnableControls() {
    for (QWidget* w : {static_cast<QWidget*>(lblSearchDesc_), static_cast<QWidget*>(lblFindOptionsDesc_),
                       static_cast<QWidget*>(ctlOptions_), static_cast<QWidget*>(comboSearch_),
                       static_cast<QWidget*>(picTimeRules_), static_cast<QWidget*>(chkTimeSearch_),
                       static_cast<QWidget*>(chkEndingRules_)})
        w->setEnabled(true);
    setInputColours(true);
    timeRulesClicked();
    endingRulesClicked();
    const bool time = chkTimeSearch_->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(lblTimeDesc_), static_cast<QWidget*>(lblTimeDesc2_),
                       static_cast<QWidget*>(mskLength_), static_cast<QWidget*>(lblMinSec_),
                       static_cast<QWidget*>(comboLength_)})
        w->setEnabled(time);
    comboEnding_->setEnabled(chkEndingRules_->isChecked());
}

// The find button is left out on purpose of the lists here: it must stay usable, since findClicked
// also stops a running search.
void uSearchCartbank::DisableControls() {
    for (QWidget* w : {static_cast<QWidget*>(lblSearchDesc_), static_cast<QWidget*>(lblFindOptionsDesc_),
                       static_cast<QWidget*>(ctlOptions_), static_cast<QWidget*>(comboSearch_),
                       static_cast<QWidget*>(picTimeRules_), static_cast<QWidget*>(chkTimeSearch_),
                       static_cast<QWidget*>(chkEndingRules_)})
        w->setEnabled(false);
    setInputColours(false);
    timeRulesClicked();
    endingRulesClicked();
    // Must come after the two handlers, which follow the ticks and would mark the inputs of a
    // ticked rule as enabled again.
    for (QWidget* w : {static_cast<QWidget*>(lblTimeDesc_), static_cast<QWidget*>(lblTimeDesc2_),
                       static_cast<QWidget*>(mskLength_), static_cast<QWidget*>(lblMinSec_),
                       static_cast<QWidget*>(comboLength_), static_cast<QWidget*>(comboEnding_)})
        w->setEnabled(false);
}

void uSearchCartbank::timeRulesClicked() {
    const bool on = chkTimeSearch_->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(lblTimeDesc_), static_cast<QWidget*>(comboLength_),
                       static_cast<QWidget*>(mskLength_), static_cast<QWidget*>(lblTimeDesc2_),
                       static_cast<QWidget*>(lblMinSec_)})
        w->setEnabled(on);
    PositionFindButton();
}

void uSearchCartbank::endingRulesClicked() {
    comboEnding_->setEnabled(chkEndingRules_->isChecked());
    PositionFindButton();
}

// Lines the button up with the right edge of the time panel, 4 pixels below it. With the panel at
// x 12, y 244 and 185 by 161 pixels, a button 73 wide goes to x 124, y 409.
void uSearchCartbank::PositionFindButton() {
    cmdFind_->move(picTimeRules_->x() + picTimeRules_->width() - cmdFind_->width(),
                   picTimeRules_->y() + picTimeRules_->height() + Px(60));
}

void uSearchCartbank::resizeEvent(QResizeEvent*) {
    // Below 67 pixels either way (66 * 15 = 990) the old layout is kept, as the subtractions below
    // could give negative sizes.
    if (width() * kTwips < 1000 || height() * kTwips < 1000) return;
    const int statusHeight = statusBar1_->sizeHint().height();
    statusBar1_->setGeometry(0, height() - statusHeight, width(), statusHeight);
    tbsFind_->setGeometry(0, 0, tbsFind_->width(), height() - statusHeight - Px(60));
    const int left = tbsFind_->x() + tbsFind_->width() + Px(60);
    lvwHDItems_->setGeometry(left, tbsFind_->y(), width() - left, tbsFind_->height());
    // Title, Artist and Description share what the fixed columns leave.
    double fixed = 315;
    int sharing = 0;
    const CartListModel* model = lvwHDItems_->Model();
    for (int c = 0; c < model->columnCount(); ++c) {
        // A colon in the column tag marks a column that shares the remaining width. The others
        // count with their present width, and hidden ones among them take no room.
        if (model->ColumnTag(c).contains(QLatin1Char(':'))) ++sharing;
        else if (!lvwHDItems_->isColumnHidden(c)) fixed += lvwHDItems_->columnWidth(c) * kTwips;
    }
    if (sharing > 0) {
        // Worked in twips: a list 542 pixels wide is 8130, and with 3315 fixed, three sharing
        // columns get 1605 each, or 107 pixels. No column goes below 300, or 20 pixels, even if
        // the list then has to scroll.
        const double shared = std::max((lvwHDItems_->width() * kTwips - fixed) / sharing, 300.0);
        for (int c = 0; c < model->columnCount(); ++c)
            if (model->ColumnTag(c).contains(QLatin1Char(':'))) lvwHDItems_->setColumnWidth(c, Px(shared));
    }
    // The panel's x counts from the status bar, which starts at 0 in this control, so it can be
    // used here unchanged.
    const int progressLeft = progressPanel_->x() + Px(30);
    prgProgress_->setGeometry(progressLeft, height() - statusHeight + Px(45), width() - Px(15) - progressLeft,
                              statusHeight - Px(60));
}

// Shared by double click and Enter. Choosing a row asks a running search to stop, even when the
// first column holds no number above 0 and no cart is announced. The signal goes out last, so
// nothing here depends on what its receivers do.
void uSearchCartbank::chooseRow() {
    const QList<int> selected = lvwHDItems_->SelectedRows();
    if (selected.isEmpty()) return;
    stopRequested_ = true;
    if (platform::vb::Val(lvwHDItems_->Model()->Text(selected.first(), 0)) > 0)
        emit HDSelected(lvwHDItems_->RowReference(selected.first()));
}

void uSearchCartbank::findClicked() {
    if (searching_) StopSearching();
    else StartSearching();
}

// Returning true swallows the event; whatever is not handled goes on to the base class.
bool uSearchCartbank::eventFilter(QObject* watched, QEvent* event) {
    if (watched == comboSearch_->lineEdit()) {
        switch (event->type()) {
        case QEvent::FocusIn:
            helpers::Controls().SelectAllText(comboSearch_);
            break;
        case QEvent::FocusOut:
            // Runs on leaving the box, so the text can be empty while typing; blanks alone count
            // as empty.
            if (comboSearch_->currentText().trimmed().isEmpty()) comboSearch_->setEditText(QStringLiteral("<All Audio>"));
            break;
        case QEvent::MouseButtonPress:
            helpers::Controls().SelectAllText(comboSearch_);
            break;
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            // Enter and "+" act like the find button, so they also stop a running search. The plus
            // sign is swallowed and never lands in the text.
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->text() == QLatin1String("+")) {
                findClicked();
                return true;
            }
            const QString text = key->text();
            // Only single characters are checked; keys without text, such as the arrows, pass. The
            // limit of 0x8000 keeps the code within int16_t. A result of 0 from FilterKey drops
            // the key.
            if (LocaleCharset() == 0 && text.size() == 1 && text.at(0).unicode() < 0x8000 &&
                helpers::General().FilterKey(int16_t(text.at(0).unicode()), 4) == 0)
                return true;
            break;
        }
        default:
            break;
        }
    } else if (watched == lvwHDItems_) {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                chooseRow();
                return true;
            }
        } else if (event->type() == QEvent::FocusIn) {
            // While the list has the focus, Enter belongs to the selected row, so the find button
            // gives up being the default until the focus leaves.
            cmdFind_->setDefault(false);
        } else if (event->type() == QEvent::FocusOut) {
            cmdFind_->setDefault(true);
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Hiding asks the search to stop but does not finish it here; showEvent does that later if
// endedWhileHidden_ is set.
void uSearchCartbank::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    stopRequested_ = true;
    controlHidden_ = true;
    if (animationLoaded_) picAnimation_->hide();
}

void uSearchCartbank::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The first show finds the flag false and does nothing; only a show after a hide goes on.
    if (!controlHidden_) return;
    // Shown again: a search that ended while hidden is brought to its end now.
    controlHidden_ = false;
    if (endedWhileHidden_) {
        // Cleared before the call so that a further show event during finishSearch cannot finish
        // the same search twice.
        endedWhileHidden_ = false;
        finishSearch();
    }
}

} // namespace orvale
