/*
 * Lets the user edit the audio browser's filter, which travels as one text of key=value entries
 * separated by spaces. GetSettings() runs the whole cycle: it builds the dialog with defaults,
 * fills the controls from the text, shows it, and after an accepted OK writes a new text from the
 * controls. FillFrom() and BuildText() must agree on keys and meanings, where a missing key
 * usually stands for a filter that is off. The enabling rules follow the ticks and choices and can
 * run at any moment, as they work from the controls' present state alone.
 */
#include "engine/browser/frmAudioBrowserOptions.h"
#include "Common/General/ParameterText.h"
#include "cartbank/cAudioSettings.h"
#include "components/helpers/ControlHelper.h"
#include "components/helpers/GeneralHelper.h"
#include "engine/browser/BrowserFilters.h"
#include "engine/core/iPlaySysAudio.h"
#include "platform/UiService.h"
#include "platform/VbText.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace orvale {
namespace vb = platform::vb;
namespace {

// Dates are stored as days counted from here: 1 January 2000 is day 36526.
const QDate kDayZero(1899, 12, 30);
constexpr int32_t kDialogColour = 0x00FFC0C0;   // BGR

// Red is the lowest byte, so the dialog colour 0x00FFC0C0 gives red C0, green C0 and blue FF, a
// pale blue.
QColor FromBgr(int32_t colour) { return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF); }

// Captions are designed with "####" (a cart's) and "###" (a cart).
QString Caption(QString text) {
    // The longer mark must be replaced first, or "####" would turn into "Cart#". A text such as
    // "###s played" becomes "Carts played".
    text.replace(QLatin1String("####"), QLatin1String("Cart's"));
    text.replace(QLatin1String("###"), QLatin1String("Cart"));
    return text;
}

// Uses the same "=" and space as Append() below, so that what one writes the other can find.
QString Value(const QString& text, const char* key) {
    return GetParameter(text, QLatin1String(key), QStringLiteral("="), false, QStringLiteral(" "));
}
// The fill code relies on a missing key coming out as 0 here.
int32_t WholeOf(const QString& value) { return int32_t(vb::RoundHalfEven(vb::Val(value))); }

QString Append(const QString& text, const char* key, const QString& value) {
    return helpers::General().AppendParameter(text, QLatin1String(key), value, QStringLiteral("="), false,
                                              QStringLiteral(" "));
}

// With nothing chosen the answer is 0, which is also the data of "Any" and "Display all Carts".
int32_t DataOf(const QComboBox* box) { return box->currentIndex() < 0 ? 0 : box->currentData().toInt(); }

void SelectData(QComboBox* box, int32_t data) {
    // Data that no entry carries leaves the present choice as it is, so a default set earlier
    // stays.
    const int index = box->findData(data);
    if (index >= 0) box->setCurrentIndex(index);
}

void AddEntries(QComboBox* box, std::initializer_list<std::pair<const char*, int32_t>> entries) {
    // Each entry keeps its number as item data, and it is this number, not the position or the
    // shown text, that goes into the settings.
    box->clear();
    for (const auto& [text, data] : entries) box->addItem(QLatin1String(text), data);
}

// An input an enabling rule turns on gets the window colour, one it turns
// off the button face.
void SetInputEnabled(QWidget* input, bool enabled) {
    input->setEnabled(enabled);
    // The colour is taken afresh from the application's palette, so turning an input off and on
    // again restores its normal look.
    QPalette palette = input->palette();
    palette.setColor(QPalette::Base, QApplication::palette().color(enabled ? QPalette::Base : QPalette::Button));
    input->setPalette(palette);
}

// DayNumber() and DateOfDay() undo each other, which lets a date pass through the settings text
// unchanged.
int32_t DayNumber(const QDate& date) { return int32_t(kDayZero.daysTo(date)); }
QDate DateOfDay(int32_t day) { return kDayZero.addDays(day); }

// The three number boxes take digits and editing keys only.
class DigitsFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn) {
            // Entering the box selects its text, so typing replaces the old number. The event
            // itself goes on to the box.
            helpers::Controls().SelectAllText(qobject_cast<QWidget*>(watched));
        } else if (event->type() == QEvent::KeyPress) {
            const QString text = static_cast<QKeyEvent*>(event)->text();
            // Keys without a text, such as the arrows, pass through. The limit of 0x8000 keeps the
            // cast to 16 bits from going negative, and a FilterKey() answer of 0 swallows the key.
            if (text.size() == 1 && text.at(0).unicode() < 0x8000 &&
                helpers::General().FilterKey(int16_t(text.at(0).unicode()), 1) == 0)
                return true;
        }
        return false;
    }
};

QDateEdit* DatePicker(QWidget* parent, const char* name) {
    auto* picker = new QDateEdit(parent);
    picker->setObjectName(QLatin1String(name));
    picker->setCalendarPopup(true);
    picker->setDateRange(QDate(1601, 1, 1), QDate(9999, 12, 31));
    picker->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return picker;
}

} // namespace

// The pages are built first, because the load further down fills combo boxes and dates that the
// page builders create.
frmAudioBrowserOptions::frmAudioBrowserOptions(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAudioBrowserOptions"));
    setWindowTitle(QStringLiteral("Audio Browser Options"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, FromBgr(kDialogColour));
    setPalette(palette);
    setAutoFillBackground(true);

    auto* layout = new QVBoxLayout(this);
    tbsOptions_ = new QTabWidget(this);
    tbsOptions_->setObjectName(QStringLiteral("tbsOptions"));
    // The order of the tabs matters: cmdOK_Click() names Played as tab 1 and Last Modified as tab
    // 2 when it brings a faulty page to the front.
    tbsOptions_->addTab(buildGeneralTab(), QStringLiteral("General"));
    tbsOptions_->addTab(buildPeriodTab(played_, QStringLiteral("Played"), QStringLiteral("Do not check the played dates"),
                                       QStringLiteral("Only show ###s played:"),
                                       QStringLiteral("Only show ###s played between:")),
                        QStringLiteral("Played"));
    tbsOptions_->addTab(buildPeriodTab(modified_, QStringLiteral("Modified"),
                                       QStringLiteral("Do not check the last modified date"),
                                       QStringLiteral("Only show ###s last modified:"),
                                       QStringLiteral("Only show ###s last modified between:")),
                        QStringLiteral("Last Modified"));
    tbsOptions_->addTab(buildAdvancedTab(), QStringLiteral("Advanced"));
    layout->addWidget(tbsOptions_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] {
        // The dialog closes only when the checks pass; otherwise it stays open with the entries
        // untouched.
        if (cmdOK_Click()) accept();
    });
    connect(cancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    // Esc and the title-bar close count as Cancel.
    connect(this, &QDialog::rejected, this, [this] { cancelled_ = true; });

    // The load: lists, defaults and the state the enabling rules give.
    cancelled_ = false;
    // The data is the sample rate itself, with 0 for any rate.
    AddEntries(comboKHz_, {{"Any", 0}, {"8000", 8000}, {"11025", 11025}, {"16000", 16000}, {"22050", 22050},
                           {"32000", 32000}, {"33075", 33075}, {"44100", 44100}, {"48000", 48000}, {"96000", 96000}});
    SelectData(comboKHz_, 44100);
    AddEntries(comboChannels_, {{"Any", 0}, {"Mono", 1}, {"Stereo", 2}});
    SelectData(comboChannels_, 2);
    const QDate today = QDate::currentDate();
    // These dates show when the settings hold no range of their own, for the user to start from.
    played_.start->setDate(QDate(2000, 1, 1));
    played_.end->setDate(today.addMonths(-1));
    modified_.start->setDate(today.addMonths(-2));
    modified_.end->setDate(today);
    for (QComboBox* box : {played_.period, modified_.period}) {
        // The data is the period in hours: a week is 7 x 24 = 168, three months count as 90 days
        // or 2160 hours, a year as 365 days or 8760. fillPeriod() finds the entry again by this
        // number.
        AddEntries(box, {{"in the last day", 24}, {"in the last 2 days", 48}, {"in the last week", 168},
                         {"in the last 2 weeks", 336}, {"in the last 30 days", 720}, {"in the last 3 months", 2160},
                         {"in the last 6 months", 4320}, {"in the last year", 8760}});
        box->setCurrentIndex(0);
    }
    comboAudioFormat_->clear();
    comboAudioFormat_->addItem(QStringLiteral("Display all Carts"), 0);
    comboAudioFormat_->addItem(QStringLiteral("Display Linear Carts"), 1);
    comboAudioFormat_->addItem(QStringLiteral("Display Compressed Carts"), 2);
    // The numbers don't follow the order of the list: 4 is "are" and 3 is "are not". These two
    // modes are the ones that use the sample rate and channel boxes.
    comboAudioFormat_->addItem(QStringLiteral("Display Carts that are:"), 4);
    comboAudioFormat_->addItem(QStringLiteral("Display Carts that are not:"), 3);
    comboAudioFormat_->setCurrentIndex(0);
    // "Non-Specific" is 0, a real choice, so whether this filter is on must be told by the key
    // being there and not by its value.
    AddEntries(comboEnding_, {{"Ends", 1}, {"Fades", 2}, {"Slow Fade", 8}, {"Sustain", 4}, {"Non-Specific", 0}});
    comboEnding_->setCurrentIndex(0);
    tbsOptions_->setCurrentIndex(0);
    // Called directly, as the signals are connected only below; that way the loading above doesn't
    // run the rules for each change.
    applyEnablingRules();

    for (QCheckBox* box : {chkOversizeExtros_, chkLengthRange_, chkIncorrectLengths_, chkEndingType_})
        connect(box, &QCheckBox::toggled, this, [this] { applyEnablingRules(); });
    connect(comboAudioFormat_, &QComboBox::currentIndexChanged, this, [this] { applyEnablingRules(); });
    for (PeriodControls* c : {&played_, &modified_})
        for (QRadioButton* option : {c->any, c->recently, c->range})
            connect(option, &QRadioButton::toggled, this, [this] { applyEnablingRules(); });
}

QWidget* frmAudioBrowserOptions::buildGeneralTab() {
    auto* page = new QWidget;
    auto* frame = new QGroupBox(QStringLiteral("Options:"), page);
    frame->setObjectName(QStringLiteral("fraCompression"));
    auto* outer = new QVBoxLayout(page);
    outer->addWidget(frame);
    auto* grid = new QGridLayout(frame);
    // One filter serves all three number boxes; the dialog is its parent and deletes it.
    auto* filter = new DigitsFilter(this);
    const auto numberBox = [&](const char* name, const char* text) {
        auto* box = new QLineEdit(QLatin1String(text), frame);
        box->setObjectName(QLatin1String(name));
        box->setFixedWidth(48);
        box->installEventFilter(filter);
        return box;
    };
    grid->addWidget(new QLabel(QStringLiteral("Audio File Format:"), frame), 0, 0);
    comboAudioFormat_ = new QComboBox(frame);
    comboAudioFormat_->setObjectName(QStringLiteral("comboAudioFormat"));
    comboKHz_ = new QComboBox(frame);
    comboKHz_->setObjectName(QStringLiteral("comboKHz"));
    comboChannels_ = new QComboBox(frame);
    comboChannels_->setObjectName(QStringLiteral("comboChannels"));
    auto* formatRow = new QHBoxLayout;
    formatRow->addWidget(comboAudioFormat_, 1);
    formatRow->addWidget(comboKHz_);
    formatRow->addWidget(comboChannels_);
    grid->addLayout(formatRow, 1, 0);

    chkOversizeExtros_ = new QCheckBox(Caption(QStringLiteral("Only show ###s with e&xtro lengths greater than:")), frame);
    chkOversizeExtros_->setObjectName(QStringLiteral("chkOversizeExtros"));
    txtOversizeExtros_ = numberBox("txtOversizeExtros", "20");
    auto* extroRow = new QHBoxLayout;
    extroRow->addWidget(chkOversizeExtros_);
    extroRow->addWidget(txtOversizeExtros_);
    extroRow->addWidget(new QLabel(QStringLiteral("seconds"), frame));
    extroRow->addStretch();
    grid->addLayout(extroRow, 2, 0);

    chkLengthRange_ = new QCheckBox(Caption(QStringLiteral("Only show ###s from :")), frame);
    chkLengthRange_->setObjectName(QStringLiteral("chkLengthRange"));
    txtLengthRangeStart_ = numberBox("txtLengthRangeStart", "0");
    txtLengthRangeEnd_ = numberBox("txtLengthRangeEnd", "30");
    auto* lengthRow = new QHBoxLayout;
    lengthRow->addWidget(chkLengthRange_);
    lengthRow->addWidget(txtLengthRangeStart_);
    lengthRow->addWidget(new QLabel(QStringLiteral("to"), frame));
    lengthRow->addWidget(txtLengthRangeEnd_);
    lengthRow->addWidget(new QLabel(QStringLiteral("seconds duration"), frame));
    lengthRow->addStretch();
    grid->addLayout(lengthRow, 3, 0);

    chkIncorrectLengths_ = new QCheckBox(
        Caption(QStringLiteral("Only show ###s with timing discrepancies, or have not been \"seen\" before")), frame);
    chkIncorrectLengths_->setObjectName(QStringLiteral("chkIncorrectLengths"));
    grid->addWidget(chkIncorrectLengths_, 4, 0);
    chkFixIncorrectLengths_ = new QCheckBox(QStringLiteral("Automatically correct these discrepancies"), frame);
    chkFixIncorrectLengths_->setObjectName(QStringLiteral("chkFixIncorrectLengths"));
    auto* fixRow = new QHBoxLayout;
    fixRow->addSpacing(20);
    fixRow->addWidget(chkFixIncorrectLengths_);
    grid->addLayout(fixRow, 5, 0);

    chkEndingType_ = new QCheckBox(QStringLiteral("Ending Type"), frame);
    chkEndingType_->setObjectName(QStringLiteral("chkEndingType"));
    comboEnding_ = new QComboBox(frame);
    comboEnding_->setObjectName(QStringLiteral("comboEnding"));
    auto* endingRow = new QHBoxLayout;
    endingRow->addWidget(chkEndingType_);
    endingRow->addWidget(comboEnding_);
    endingRow->addStretch();
    grid->addLayout(endingRow, 6, 0);
    return page;
}

// Builds either period page. The controls go into the given set, which the fill, build and check
// methods then work on without knowing which page it is; the prefix only goes into the object
// names.
QWidget* frmAudioBrowserOptions::buildPeriodTab(PeriodControls& c, const QString& prefix, const QString& anyText,
                                                const QString& recentText, const QString& rangeText) {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("fraLast") + prefix);
    auto* layout = new QGridLayout(page);
    // The three radio buttons share the page as parent, which makes Qt keep exactly one of them
    // checked.
    c.any = new QRadioButton(Caption(anyText), page);
    c.any->setObjectName(QStringLiteral("opt") + prefix + QStringLiteral("Any"));
    c.any->setChecked(true);
    c.recently = new QRadioButton(Caption(recentText), page);
    c.recently->setObjectName(QStringLiteral("opt") + prefix + QStringLiteral("Recently"));
    c.period = new QComboBox(page);
    c.period->setObjectName(QStringLiteral("combo") + prefix + QStringLiteral("Recently"));
    c.range = new QRadioButton(Caption(rangeText), page);
    c.range->setObjectName(QStringLiteral("opt") + prefix + QStringLiteral("Range"));
    c.rangeFrame = new QGroupBox(page);
    c.rangeFrame->setObjectName(QStringLiteral("fra") + prefix + QStringLiteral("Range"));
    auto* rangeRow = new QHBoxLayout(c.rangeFrame);
    // The picker takes a plain C string for its name, so the two names are written out and not
    // joined from the prefix.
    c.start = DatePicker(c.rangeFrame, prefix == QLatin1String("Played") ? "dtPlayedStart" : "dtModifiedStart");
    c.end = DatePicker(c.rangeFrame, prefix == QLatin1String("Played") ? "dtPlayedEnd" : "dtModifiedEnd");
    c.andLabel = new QLabel(QStringLiteral("and"), c.rangeFrame);
    c.andLabel->setObjectName(QStringLiteral("lbl") + prefix + QStringLiteral("BetweenAndDesc"));
    rangeRow->addWidget(c.start);
    rangeRow->addWidget(c.andLabel);
    rangeRow->addWidget(c.end);
    layout->addWidget(c.any, 0, 0, 1, 2);
    layout->addWidget(c.recently, 1, 0);
    layout->addWidget(c.period, 1, 1);
    layout->addWidget(c.range, 2, 0, 1, 2);
    layout->addWidget(c.rangeFrame, 3, 0, 1, 2);
    layout->setRowStretch(4, 1);
    return page;
}

QWidget* frmAudioBrowserOptions::buildAdvancedTab() {
    auto* page = new QWidget;
    auto* row = new QHBoxLayout(page);
    const auto contentList = [&](const char* frameName, const QString& caption, const char* listName) {
        auto* frame = new QGroupBox(Caption(caption), page);
        frame->setObjectName(QLatin1String(frameName));
        auto* inner = new QVBoxLayout(frame);
        auto* list = new QListWidget(frame);
        list->setObjectName(QLatin1String(listName));
        // Both lists take the same entries in the same order. An entry's position is also its
        // place in the stored flag text, so reordering the entries would change what saved
        // settings mean.
        for (const QString& entry : ContentListEntries()) {
            // Giving the list as parent adds the item to it; setting a check state is what makes
            // the tick box appear.
            auto* item = new QListWidgetItem(entry, list);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
        inner->addWidget(list);
        row->addWidget(frame);
        return list;
    };
    listCartsMustHave_ = contentList("fraMustHave", QStringLiteral("Only show ###s that have:"), "listCartsMustHave");
    listCartsCantHave_ =
        contentList("fraCantHave", QStringLiteral("Only show ###s that DO NOT have:"), "listCartsCantHave");
    return page;
}

void frmAudioBrowserOptions::applyEnablingRules() {
    SetInputEnabled(txtOversizeExtros_, chkOversizeExtros_->isChecked());
    SetInputEnabled(txtLengthRangeStart_, chkLengthRange_->isChecked());
    SetInputEnabled(txtLengthRangeEnd_, chkLengthRange_->isChecked());
    // Turning the box off doesn't clear its tick, which comes back into use with the box above it.
    chkFixIncorrectLengths_->setEnabled(chkIncorrectLengths_->isChecked());
    SetInputEnabled(comboEnding_, chkEndingType_->isChecked());
    const int32_t mode = DataOf(comboAudioFormat_);
    // The boxes keep their choices while disabled, so going back to mode 3 or 4 brings them up
    // again.
    SetInputEnabled(comboKHz_, mode == 3 || mode == 4);
    SetInputEnabled(comboChannels_, mode == 3 || mode == 4);
    for (PeriodControls* c : {&played_, &modified_}) {
        const bool range = c->range->isChecked();
        for (QWidget* w : {static_cast<QWidget*>(c->rangeFrame), static_cast<QWidget*>(c->start),
                           static_cast<QWidget*>(c->end), static_cast<QWidget*>(c->andLabel)})
            w->setEnabled(range);
        // Picking one radio button unchecks another, so both the date range and the period list
        // are set on each pass.
        SetInputEnabled(c->period, c->recently->isChecked());
    }
}

void frmAudioBrowserOptions::fillPeriod(PeriodControls& c, const QString& settings, const char* recentKey,
                                        const char* startKey, const char* endKey) {
    // A recent period wins over a date range when the text holds both. With 168 the "recently"
    // button is checked and "in the last week" chosen.
    const int32_t hours = WholeOf(Value(settings, recentKey));
    if (hours != 0) {
        c.recently->setChecked(true);
        SelectData(c.period, hours);
        return;
    }
    const int32_t day = WholeOf(Value(settings, startKey));
    // No start day, or one below 1, means there is no date limit at all, whatever the end key
    // holds.
    if (day < 1) {
        c.any->setChecked(true);
        return;
    }
    c.range->setChecked(true);
    // Day 36526 shows as 01/01/2000. Without an end day the end picker keeps the date it had.
    c.start->setDate(DateOfDay(day));
    const int32_t end = WholeOf(Value(settings, endKey));
    if (end > 0) c.end->setDate(DateOfDay(end));
}

// Sets the controls from a settings text. It runs on a freshly built dialog, so where a key is
// missing and nothing is set here, the constructor's default remains in place: the extro box, for
// example, still shows 20 when its filter is off.
void frmAudioBrowserOptions::FillFrom(const QString& settings, iPlaySysAudio& store) {
    const int32_t extro = WholeOf(Value(settings, "OvSizeExtro"));
    chkOversizeExtros_->setChecked(extro != 0);
    if (extro != 0) txtOversizeExtros_->setText(QString::number(extro));

    const int32_t mode = WholeOf(Value(settings, "AudFmtMode"));
    // An unknown mode gives -1 from findData(), which is raised to 0, "Display all Carts".
    comboAudioFormat_->setCurrentIndex(std::max(0, comboAudioFormat_->findData(mode)));

    const auto audioSettings = store.AudioSettings();
    const auto format = audioSettings ? audioSettings->AudioFormat() : nullptr;
    const bool formatMode = mode == 3 || mode == 4;
    const QString rate = Value(settings, "AudKHZ"), channels = Value(settings, "AudCh");
    // The stored rate counts only in modes 3 and 4; otherwise the store's own audio format is
    // offered, and without one 44100. A stored 0 is kept and selects "Any". The channels follow
    // the same steps and end at 2.
    const int32_t wantedRate = formatMode && !rate.isEmpty() ? WholeOf(rate) : format ? format->SampleRate : 44100;
    const int32_t wantedChannels = formatMode && !channels.isEmpty() ? WholeOf(channels) : format ? format->Channels : 2;
    SelectData(comboKHz_, wantedRate);
    SelectData(comboChannels_, wantedChannels);

    chkIncorrectLengths_->setChecked(vb::Val(Value(settings, "LenErr")) != 0);
    chkFixIncorrectLengths_->setChecked(vb::Val(Value(settings, "LenFixErr")) != 0);

    const QString start = Value(settings, "StLen");
    // A range may start at 0, so the text itself must be tested for being empty; the number alone
    // couldn't tell "StLen=0" from a missing key.
    if (!start.isEmpty() && vb::Val(start) >= 0) {
        chkLengthRange_->setChecked(true);
        txtLengthRangeStart_->setText(start.trimmed());
        txtLengthRangeEnd_->setText(Value(settings, "EndLen").trimmed());
    } else {
        chkLengthRange_->setChecked(false);
    }

    const QString ending = Value(settings, "EndingType");
    // The key's presence ticks the box, since an ending type of 0 is a valid choice.
    chkEndingType_->setChecked(!ending.isEmpty());
    if (!ending.isEmpty()) {
        const double number = vb::Val(ending);
        // The comparison is with the unrounded number, so a value such as 2.5 matches no entry and
        // leaves the choice alone.
        for (int i = 0; i < comboEnding_->count(); ++i)
            if (comboEnding_->itemData(i).toInt() == number) {
                comboEnding_->setCurrentIndex(i);
                break;
            }
    }
    fillPeriod(played_, settings, "PlayedRec", "PlayedSt", "PlayedEnd");
    fillPeriod(modified_, settings, "ModifiedRec", "ModifiedSt", "ModifiedEnd");
    for (auto [list, key] : {std::pair{listCartsMustHave_, "MustHave"}, std::pair{listCartsCantHave_, "CantHave"}}) {
        const QString value = Value(settings, key);
        for (int p = 0; p < list->count(); ++p)
            list->item(p)->setCheckState(p < value.size() && vb::Val(value.mid(p, 1)) != 0 ? Qt::Checked
                                                                                         : Qt::Unchecked);
    }
    // Brings the inputs into line once all the controls have their final values.
    applyEnablingRules();
}

void frmAudioBrowserOptions::appendPeriod(QString& text, const PeriodControls& c, const char* recentKey,
                                          const char* startKey, const char* endKey) const {
    // When neither button is checked nothing is written, and fillPeriod() reads the missing keys
    // as "any".
    if (c.recently->isChecked()) {
        text = Append(text, recentKey, QString::number(DataOf(c.period)));
    } else if (c.range->isChecked()) {
        text = Append(text, startKey, QString::number(DayNumber(c.start->date())));
        text = Append(text, endKey, QString::number(DayNumber(c.end->date())));
    }
}

// Writes the text that FillFrom() reads back. Filters that are off leave out their keys, so a
// dialog with none in use gives just the format mode.
QString frmAudioBrowserOptions::BuildText() const {
    QString text;
    if (chkOversizeExtros_->isChecked()) text = Append(text, "OvSizeExtro", txtOversizeExtros_->text().trimmed());
    const int32_t mode = DataOf(comboAudioFormat_);
    text = Append(text, "AudFmtMode", QString::number(mode));
    // The rate and channels are left out in the other modes, where FillFrom() would ignore them.
    if (mode == 3 || mode == 4) {
        text = Append(text, "AudKHZ", QString::number(DataOf(comboKHz_)));
        text = Append(text, "AudCh", QString::number(DataOf(comboChannels_)));
    }
    if (chkEndingType_->isChecked()) text = Append(text, "EndingType", QString::number(DataOf(comboEnding_)));
    if (chkIncorrectLengths_->isChecked()) text = Append(text, "LenErr", QStringLiteral("1"));
    if (chkFixIncorrectLengths_->isChecked()) text = Append(text, "LenFixErr", QStringLiteral("1"));
    if (chkLengthRange_->isChecked()) {
        text = Append(text, "StLen", txtLengthRangeStart_->text().trimmed());
        text = Append(text, "EndLen", txtLengthRangeEnd_->text().trimmed());
    }
    appendPeriod(text, played_, "PlayedRec", "PlayedSt", "PlayedEnd");
    appendPeriod(text, modified_, "ModifiedRec", "ModifiedSt", "ModifiedEnd");
    for (auto [list, key] : {std::pair{listCartsMustHave_, "MustHave"}, std::pair{listCartsCantHave_, "CantHave"}}) {
        // One digit per entry, in list order. The whole text is built first and written only when
        // something is ticked: with the first and third of four ticked it is "1010".
        QString flags;
        bool any = false;
        for (int p = 0; p < list->count(); ++p) {
            const bool ticked = list->item(p)->checkState() == Qt::Checked;
            flags += ticked ? QLatin1Char('1') : QLatin1Char('0');
            any = any || ticked;
        }
        if (any) text = Append(text, key, flags);
    }
    return text;
}

bool frmAudioBrowserOptions::checkPeriod(const PeriodControls& c, int tab, const QString& noPeriod,
                                         const QString& badRange) {
    // The page is brought to the front before the message, so the user sees the controls it speaks
    // of.
    if (c.recently->isChecked() && c.period->currentIndex() < 0) {
        tbsOptions_->setCurrentIndex(tab);
        platform::Ui().MsgBox(noPeriod, platform::mb::Exclamation | platform::mb::OKOnly);
        return false;
    }
    // The same day for start and end is allowed and gives a range of a single date.
    if (c.range->isChecked() && c.start->date() > c.end->date()) {
        tbsOptions_->setCurrentIndex(tab);
        platform::Ui().MsgBox(badRange, platform::mb::Exclamation | platform::mb::OKOnly);
        return false;
    }
    return true;
}

bool frmAudioBrowserOptions::cmdOK_Click() {
    // The checks run from the first page on and stop at the first that fails, so the user gets one
    // message at a time. A check applies only when its filter is in use.
    if (chkLengthRange_->isChecked() &&
        (txtLengthRangeStart_->text().trimmed().isEmpty() || txtLengthRangeEnd_->text().trimmed().isEmpty())) {
        platform::Ui().MsgBox(QStringLiteral("You must enter a start and end cart length"),
                              platform::mb::Exclamation | platform::mb::OKOnly);
        return false;
    }
    if (!checkPeriod(played_, 1, QStringLiteral("You must select a Played period!"),
                     QStringLiteral("The Played Start date cannot be after the End date")))
        return false;
    if (!checkPeriod(modified_, 2, QStringLiteral("You must select a Last Modified period!"),
                     QStringLiteral("The Last Modified Start date cannot be after the End date")))
        return false;
    // Reached only when everything passed; GetSettings() goes by this flag and not by the result
    // of exec().
    cancelled_ = false;
    return true;
}

void frmAudioBrowserOptions::cmdCancel_Click() {
    // reject() sets the flag again through the rejected signal, which is also the way that Esc and
    // the title bar's close take.
    cancelled_ = true;
    reject();
}

// Returns true only after an accepted OK, with Settings replaced by the new text. On cancelling,
// or without a store (when no dialog is shown), it returns false and leaves Settings as it was.
bool frmAudioBrowserOptions::GetSettings(QString& Settings, iPlaySysAudio* PlayoutSystemAudio) {
    if (!PlayoutSystemAudio) return false;
    frmAudioBrowserOptions dialog;
    dialog.FillFrom(Settings, *PlayoutSystemAudio);
    // Set before the dialog runs, so that any way of closing it other than a passed OK counts as
    // cancelled; cmdOK_Click() clears it.
    dialog.cancelled_ = true;
    dialog.adjustSize();
    dialog.exec();
    if (dialog.cancelled_) return false;
    Settings = dialog.BuildText();
    return true;
}

} // namespace orvale
