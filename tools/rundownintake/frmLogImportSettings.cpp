/*
 * Fills a two-tab dialog from two stores and writes it back on OK: the role and the start-up
 * warning go to the machine's registry, the cart numbers to the station settings object passed in.
 * The ranges all go by one index from 0 to 9, even for a start and odd for its end, which ties
 * together the edit boxes, the settings members and the values being checked. Save() reads the
 * boxes, has CartRangeProblem() judge them, and stores nothing until they pass. Nothing is written
 * before OK, so Cancel has nothing to undo.
 */
#include "tools/rundownintake/frmLogImportSettings.h"
#include "components/helpers/RegistryHelper.h"
#include "engine/controls/ControlKit.h"
#include "engine/stationdb/cStationDatabaseSettings.h"
#include "platform/UiService.h"
#include "platform/VbText.h"
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace orvale {

namespace {

// Box order: jingles, sweepers, adverts, songs, cart groups (start, end).
enum : int { kJingles = 0, kSweepers = 2, kAdverts = 4, kSongs = 6, kCartGroups = 8 };

// One group box of the Cart Ranges tab. The texts are plain Latin-1 literals, which the
// constructor turns into Qt strings.
struct RangeFrame {
    const char* caption;
    const char* startBox;
    const char* endBox;
};
// Row f supplies boxes f * 2 and f * 2 + 1, so the rows must keep the order of the box constants
// and of RangeMember(). Swapping two rows here alone would show one range's numbers under
// another's caption.
constexpr RangeFrame kFrames[5] = {
    {"Jingles Cart Range:", "txtJinglesStart", "txtJinglesEnd"},
    {"Sweepers Cart Range:", "txtSweepersStart", "txtSweepersEnd"},
    {"Adverts Cart Range:", "txtAdvertsStart", "txtAdvertsEnd"},
    {"Songs Cart Range:", "txtSongsStart", "txtSongsEnd"},
    {"Cart Groups (Relay Only):", "txtCartGroupsStart", "txtCartGroupsEnd"},
};

// Maps a box index to the settings member behind it, so load() and Save() share one table. The
// jingles are held in the Links members. The pointer leads into s itself, so writing through it
// changes the settings at once. The index is not checked and must be 0 to 9.
int32_t* RangeMember(cStationDatabaseSettings& s, int index) {
    int32_t* members[10] = {&s.LinksStart,   &s.LinksEnd,   &s.SweepersStart,   &s.SweepersEnd,   &s.AdvertsStart,
                            &s.AdvertsEnd,   &s.SongsStart, &s.SongsEnd,        &s.CartGroupsStart, &s.CartGroupsEnd};
    return members[index];
}

} // namespace

// Reports one problem at a time, and a reversed range comes before a missing number. A start of
// 100 with an empty end (0) gives the "End before the start" message; an empty start with an end
// of 200 passes the first loop and is caught by the second. Equal start and end are accepted as a
// range of one cart.
QString CartRangeProblem(const tyCartRangeValues& ranges) {
    const auto& v = ranges.Values;
    // Checked in this order: jingles, sweepers, songs, cart groups, adverts.
    const struct { int first; const char* name; } order[] = {
        {kJingles, "Jingles"}, {kSweepers, "Sweepers"}, {kSongs, "Songs"}, {kCartGroups, "Cart Groups"}, {kAdverts, "Adverts"}};
    for (const auto& range : order) {
        if (v[range.first] > v[range.first + 1])
            return QStringLiteral("You cannot have the End of the %1 Range before the start").arg(QLatin1String(range.name));
    }
    // Every range needs real cart numbers; the adverts too, because a stored
    // 0 reads back as the default range.
    for (double value : v) {
        // Refuses zero and negative numbers; written as a negation, it also refuses a value that
        // is not a number.
        if (!(value > 0)) return QStringLiteral("You must specify a valid cart number for all of the ranges");
    }
    return {};
}

// Keeps a reference to the settings and a plain pointer to the database, owning neither, so both
// must outlive the window. The application info is copied.
frmLogImportSettings::frmLogImportSettings(cStationDatabaseSettings& settings, platform::dao::Database* database,
                                           const tyApplicationInfo& info, QWidget* parent)
    : QDialog(parent), settings_(settings), database_(database), info_(info) {
    setObjectName(QStringLiteral("frmLogImportSettings"));
    setWindowTitle(QStringLiteral("Log Import Settings:"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    tbsOptions_ = new QTabWidget(this);
    tbsOptions_->setObjectName(QStringLiteral("tbsOptions"));

    auto* options = new QWidget;
    auto* optionsLayout = new QVBoxLayout(options);
    auto* fraMainUse = new QGroupBox(QStringLiteral("This Rundown Intake is mainly used to:"), options);
    fraMainUse->setObjectName(QStringLiteral("fraMainUse"));
    auto* mainUse = new QVBoxLayout(fraMainUse);
    optImportMusic_ = new QRadioButton(QStringLiteral("Import Music Logs"), fraMainUse);
    optImportMusic_->setObjectName(QStringLiteral("optImportMusic"));
    optImportAdverts_ = new QRadioButton(QStringLiteral("Import Advert Logs"), fraMainUse);
    optImportAdverts_->setObjectName(QStringLiteral("optImportAdverts"));
    optImportMusicAndAdverts_ = new QRadioButton(QStringLiteral("Import both Music and Advert Logs"), fraMainUse);
    optImportMusicAndAdverts_->setObjectName(QStringLiteral("optImportMusicAndAdverts"));
    mainUse->addWidget(optImportMusic_);
    mainUse->addWidget(optImportAdverts_);
    mainUse->addWidget(optImportMusicAndAdverts_);
    auto* fraOther = new QGroupBox(QStringLiteral("Other Options:"), options);
    fraOther->setObjectName(QStringLiteral("fraOther"));
    auto* other = new QVBoxLayout(fraOther);
    chkWarnAtStartup_ = new QCheckBox(QStringLiteral("Warn when starting if there are no new logs"), fraOther);
    chkWarnAtStartup_->setObjectName(QStringLiteral("chkWarnAtStartup"));
    other->addWidget(chkWarnAtStartup_);
    optionsLayout->addWidget(fraMainUse);
    optionsLayout->addWidget(fraOther);
    optionsLayout->addStretch(1);
    tbsOptions_->addTab(options, QStringLiteral("Options"));

    auto* ranges = new QWidget;
    auto* rangesLayout = new QVBoxLayout(ranges);
    rangesLayout->setSpacing(2);
    // Frames top to bottom: jingles, sweepers, adverts, songs, cart groups.
    for (int f = 0; f < 5; ++f) {
        auto* frame = new QGroupBox(QLatin1String(kFrames[f].caption), ranges);
        auto* row = new QHBoxLayout(frame);
        row->setContentsMargins(6, 2, 6, 4);
        for (int side = 0; side < 2; ++side) {
            auto* box = new QLineEdit(frame);
            box->setObjectName(QLatin1String(side == 0 ? kFrames[f].startBox : kFrames[f].endBox));
            // Five characters allow plain cart numbers up to 99999.
            box->setMaxLength(5);
            box->setFixedWidth(60);
            box->installEventFilter(this);
            // The end of the songs range, for example, is frame 3, side 1, so box 7.
            boxes_[f * 2 + side] = box;
            row->addWidget(new QLabel(side == 0 ? QStringLiteral("Start:") : QStringLiteral("End:"), frame));
            row->addWidget(box);
            if (side == 0) row->addStretch(1);
        }
        rangesLayout->addWidget(frame);
    }
    tbsOptions_->addTab(ranges, QStringLiteral("Cart Ranges"));

    cmdOK_ = new QPushButton(QStringLiteral("OK"), this);
    cmdOK_->setObjectName(QStringLiteral("cmdOK"));
    cmdOK_->setDefault(true);
    cmdCancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
    connect(cmdOK_, &QPushButton::clicked, this, [this] {
        if (Save()) accept();
    });
    connect(cmdCancel_, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tbsOptions_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK_);
    buttons->addWidget(cmdCancel_);
    layout->addLayout(buttons);
    // Must come last: load() writes to the buttons and boxes through the members set above.
    load();
}

// Any number other than 2 or 3 gives the music button, so the result is never null once the window
// is built.
QRadioButton* frmLogImportSettings::RoleButton(int role) const {
    return role == 2 ? optImportAdverts_ : role == 3 ? optImportMusicAndAdverts_ : optImportMusic_;
}

void frmLogImportSettings::load() {
    const auto& registry = helpers::Registry();
    const int32_t role = registry.ReadRegistryNumber(helpers::HKEY_LOCAL_MACHINE, kRundownIntakeKey, QStringLiteral("Role"), 1);
    // A stored number outside 1 to 3, say 7, selects role 1. The three buttons share one parent,
    // so checking one clears the others.
    RoleButton(role == 2 || role == 3 ? role : 1)->setChecked(true);
    chkWarnAtStartup_->setChecked(
        registry.ReadRegistryNumber(helpers::HKEY_LOCAL_MACHINE, kRundownIntakeKey, QStringLiteral("WarnAtStartup"), 1) != 0);
    // Shows the settings object as it stands; the database is not read here.
    for (int i = 0; i < 10; ++i) boxes_[i]->setText(QString::number(*RangeMember(settings_, i)));
}

bool frmLogImportSettings::Save() {
    tyCartRangeValues values;
    // Val takes the number at the front of the text and gives 0 when there is none, so an empty
    // box is refused by the check below.
    for (int i = 0; i < 10; ++i) values.Values[i] = platform::vb::Val(boxes_[i]->text());
    const QString problem = CartRangeProblem(values);
    if (!problem.isEmpty()) {
        platform::Ui().MsgBox(problem, platform::mb::Information);
        return false;
    }
    // Halves round to the even number: 100.5 is stored as 100 and 101.5 as 102.
    for (int i = 0; i < 10; ++i)
        *RangeMember(settings_, i) = static_cast<int32_t>(platform::vb::RoundHalfEven(values.Values[i]));
    // Comes after the loop because the new numbers reach WriteSettings() only through the members
    // of settings_.
    settings_.WriteSettings(database_);
    const auto& registry = helpers::Registry();
    const int32_t role = optImportMusicAndAdverts_->isChecked() ? 3 : optImportAdverts_->isChecked() ? 2 : 1;
    registry.WriteRegistryNumber(helpers::HKEY_LOCAL_MACHINE, kRundownIntakeKey, QStringLiteral("Role"), role);
    registry.WriteRegistryNumber(helpers::HKEY_LOCAL_MACHINE, kRundownIntakeKey, QStringLiteral("WarnAtStartup"),
                                 chkWarnAtStartup_->isChecked() ? 1 : 0);
    registry.WriteRegistryString(helpers::HKEY_LOCAL_MACHINE, kRundownIntakeKey, QStringLiteral("LastVersion"),
                                 QStringLiteral("%1.%2.%3").arg(info_.Major).arg(info_.Minor).arg(info_.Revision));
    return true;
}

bool frmLogImportSettings::eventFilter(QObject* watched, QEvent* event) {
    for (int i = 0; i < 10; ++i) {
        if (watched != boxes_[i]) continue;
        if (event->type() == QEvent::FocusIn) {
            // Selection waits for the next turn of the event loop, because the mouse press that
            // brings the focus would otherwise place the cursor and clear it. With the box as
            // context, the call is dropped if the box is destroyed first.
            QTimer::singleShot(0, boxes_[i], [box = boxes_[i]] { box->selectAll(); });
        } else if (event->type() == QEvent::KeyPress && i < kCartGroups) {
            // The cart-group boxes take any key; the others digits only.
            if (FilterTypedKey(boxes_[i], static_cast<QKeyEvent*>(event), 1)) return true;
        }
    }
    // Focus events and accepted keys go on to the box as usual; only a key refused above is
    // swallowed.
    return QDialog::eventFilter(watched, event);
}

} // namespace orvale
