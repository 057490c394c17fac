/*
 * Lays out the settings dialog, fills it from the stored settings and takes the user's changes
 * back. The widgets themselves hold the pending values: Change only replaces a label's text, and
 * Ok reads everything from the widgets, so nothing else has to be kept in step. The hours are
 * stored one higher than they are shown; the constructor takes the one off and Ok adds it again,
 * so both places must change together.
 */
#include "tools/soundmover/frmSettings.h"
#include "components/helpers/ControlHelper.h"
#include "components/helpers/GeneralHelper.h"
#include "engine/core/cOrvale3.h"
#include "platform/UiService.h"
#include "platform/VbText.h"
#include "tools/common/frame/ToolFrame.h"
#include "tools/soundmover/SoundMoverSettings.h"
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cmath>

namespace orvale {
namespace {

// There are 1440 twips to an inch, which makes 15 to a pixel at 96 dots per inch.
constexpr int kTwipsPerPixel = 15;

// The division drops any remainder, so design values should be multiples of 15: Twips(1620, 120,
// 3195, 330) gives x 108, y 8, width 213 and height 22.
QRect Twips(int left, int top, int width, int height) {
    return {left / kTwipsPerPixel, top / kTwipsPerPixel, width / kTwipsPerPixel, height / kTwipsPerPixel};
}

// The parent owns the label and deletes it, so the dialog's member is a plain pointer that needs
// no clean-up.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, QRect where, bool boxed = false) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(where);
    label->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    if (boxed) label->setFrameStyle(QFrame::Box | QFrame::Plain);
    return label;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text, QRect where) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(where);
    return button;
}

int Warn(const QString& text) { return platform::Ui().MsgBox(text, platform::mb::Exclamation, ToolApplication().Title); }

} // namespace

// The order in which the widgets are created is also their tab order, because no other order is
// set.
frmSettings::frmSettings(QWidget* parent) : QDialog(parent), engine_(std::make_unique<cOrvale3>()) {
    setObjectName(QStringLiteral("frmSettings"));
    setWindowTitle(QStringLiteral("Settings"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(6030 / kTwipsPerPixel, 1935 / kTwipsPerPixel);

    lblSourceProfileDesc = MakeLabel(this, "lblSourceProfileDesc", QStringLiteral("Source Profile:"), Twips(120, 120, 1470, 330));
    lblSourceProfile = MakeLabel(this, "lblSourceProfile", QString(), Twips(1620, 120, 3195, 330), true);
    cmdChangeSource = MakeButton(this, "cmdChangeSource", QStringLiteral("Change"), Twips(4860, 105, 1050, 360));
    lblDestProfileDesc = MakeLabel(this, "lblDestProfileDesc", QStringLiteral("Destination Profile:"), Twips(120, 540, 1470, 330));
    lblDestProfile = MakeLabel(this, "lblDestProfile", QString(), Twips(1620, 540, 3195, 330), true);
    cmdChangeDest = MakeButton(this, "cmdChangeDest", QStringLiteral("Change"), Twips(4860, 525, 1050, 360));
    lblNoHoursDesc = MakeLabel(this, "lblNoHoursDesc", QStringLiteral("No. Hours to check:"), Twips(120, 960, 1470, 330));
    txtNumberHours = new QLineEdit(this);
    txtNumberHours->setObjectName(QStringLiteral("txtNumberHours"));
    txtNumberHours->setGeometry(Twips(1620, 960, 495, 330));
    // Two characters limit the entry to 99, which is stored as 100.
    txtNumberHours->setMaxLength(2);
    // Without this, eventFilter would not see the field's focus and key events.
    txtNumberHours->installEventFilter(this);
    chkCheckAutomatically = new QCheckBox(QStringLiteral("Auto check every 30 seconds"), this);
    chkCheckAutomatically->setObjectName(QStringLiteral("chkCheckAutomatically"));
    chkCheckAutomatically->setGeometry(Twips(2220, 960, 3690, 330));
    cmdOK = MakeButton(this, "cmdOK", QStringLiteral("OK"), Twips(3300, 1440, 1215, 375));
    cmdOK->setDefault(true);
    cmdCancel = MakeButton(this, "cmdCancel", QStringLiteral("Cancel"), Twips(4620, 1440, 1290, 375));

    // The value column moves right when the captions need more room than
    // the design gives them, so every caption stays whole.
    int column = 1620 / kTwipsPerPixel;
    // The 8 pixels are a gap after the widest caption. With captions starting at x 8, the column
    // stays at 108 until one of them needs more than 92 pixels.
    for (QLabel* caption : {lblSourceProfileDesc, lblDestProfileDesc, lblNoHoursDesc})
        column = std::max(column, caption->x() + caption->fontMetrics().horizontalAdvance(caption->text()) + 8);
    // The right edge is taken before the value labels are moved, since it has to stay where it is
    // while the column shifts.
    const int valuesEnd = lblSourceProfile->geometry().right();
    for (QLabel* caption : {lblSourceProfileDesc, lblDestProfileDesc, lblNoHoursDesc})
        caption->setFixedWidth(column - caption->x() - 2);
    // QRect::right() is x + width - 1, hence the + 1. The edge is 320, so column 108 gives the
    // width 213, and column 120 gives 201.
    for (QLabel* value : {lblSourceProfile, lblDestProfile})
        value->setGeometry(column, value->y(), valuesEnd - column + 1, value->height());
    txtNumberHours->move(column, txtNumberHours->y());
    // The box starts 8 pixels after the hours field and ends 6 pixels before the dialog's edge,
    // wherever the column is: 8 + 6 are the 14 subtracted here.
    chkCheckAutomatically->setGeometry(column + txtNumberHours->width() + 8, chkCheckAutomatically->y(),
                                       width() - column - txtNumberHours->width() - 14, chkCheckAutomatically->height());

    tySoundMoverSettings stored;
    // The result can be ignored, as missing values are read as their defaults.
    ReadSoundMoverSettings(stored);
    lblSourceProfile->setText(stored.SourceProfile);
    lblDestProfile->setText(stored.DestProfile);
    // A stored 3 is shown as 2; the lower limit shows a stored 0 as 0 instead of -1.
    txtNumberHours->setText(QString::number(std::max(stored.NumberHours - 1, 0)));
    chkCheckAutomatically->setChecked(stored.CheckAutomatically);

    connect(cmdChangeSource, &QPushButton::clicked, this, [this] { Change(lblSourceProfile); });
    connect(cmdChangeDest, &QPushButton::clicked, this, [this] { Change(lblDestProfile); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { Ok(); });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Defined here because the header only declares cOrvale3, and unique_ptr needs the complete type
// to delete it.
frmSettings::~frmSettings() = default;

// Selects the whole number on focus, so that typing replaces it, and swallows characters that
// FilterKey turns into 0. Returning true keeps such a key from reaching the field. Keys without
// text, such as the arrows, skip the filter, and the limit of 0x8000 keeps the cast to int16_t
// from going negative.
bool frmSettings::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtNumberHours && event->type() == QEvent::FocusIn) {
        helpers::Controls().SelectAllText(txtNumberHours);
    } else if (watched == txtNumberHours && event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        if (text.size() == 1 && text[0].unicode() < 0x8000 &&
            helpers::General().FilterKey(int16_t(text[0].unicode()), 1) == 0)
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

// An empty name, or the one already shown, leaves the label alone and gives no notice. The
// comparison respects letter case.
void frmSettings::Change(QLabel* profile) {
    const QString chosen = engine_->GetProfileName(QString(), false);
    if (chosen.isEmpty() || chosen == profile->text()) return;
    profile->setText(chosen);
    platform::Ui().MsgBox(QStringLiteral("You have to restart the program for this change to take effect"),
                          platform::mb::Information, ToolApplication().Title);
}

// The checks run in order and the first failure returns with the dialog still open and nothing
// written. Trimming serves the checks alone; the names are stored as the labels show them.
void frmSettings::Ok() {
    const QString source = lblSourceProfile->text().trimmed();
    const QString dest = lblDestProfile->text().trimmed();
    if (source.isEmpty() || dest.isEmpty()) {
        Warn(QStringLiteral("You must select a Source and a Destination Profile to use"));
        return;
    }
    if (source == dest) {
        Warn(QStringLiteral("You cannot use the same Profile for the both the Source and Destination!"));
        return;
    }
    const double hours = platform::vb::Val(txtNumberHours->text());
    // Written as a negation so that a value that is not a number would be refused too, along with
    // zero and an emptied field.
    if (!(hours > 0)) {
        Warn(QStringLiteral("You must enter the number of hours ahead in the log to check"));
        return;
    }
    tySoundMoverSettings settings;
    settings.SourceProfile = lblSourceProfile->text();
    settings.DestProfile = lblDestProfile->text();
    // A typed 2 is stored as 3; a fraction is rounded to the nearest whole number after the one is
    // added.
    settings.NumberHours = int32_t(std::lround(hours + 1));
    settings.CheckAutomatically = chkCheckAutomatically->isChecked();
    WriteSoundMoverSettings(settings);
    accept();
}

} // namespace orvale
