// The jump button properties dialog.
#include "engine/controls/frmJumpProperties.h"
#include "engine/controls/ControlKit.h"
#include "Common/General/TextTrim.h"
#include "cartbank/OleColour.h"
#include "components/helpers/ControlHelper.h"
#include "components/helpers/GeneralHelper.h"
#include "engine/controls/frmGraphicsHolder.h"
#include "engine/controls/uPanel3.h"
#include "platform/UiService.h"
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace orvale {
namespace {

// An OLE colour holds red in its low byte: red C0, green C0, blue FF, a pale blue.
constexpr int32_t kDialogBackground = 0x00FFC0C0;
// The high bit marks a system colour, here index 5, the window background. The value is too large
// for a signed literal, hence the cast.
constexpr int32_t kWindowBackground = static_cast<int32_t>(0x80000005);
const QString kNoIcon = QStringLiteral("<No Icon>");

// Converts at 15 twips to the pixel; the 7 rounds to the nearest pixel, so 100 gives 107 / 15 = 7
// and 5160 gives 344.
int px(int twips) { return (twips + 7) / 15; }

// Looked up on each call and not kept, because Unload frees the list the reference points to.
const controls::ImageList& icons() { return controls::frmGraphicsHolder::Instance().List(QStringLiteral("imgList32")); }

} // namespace

frmJumpProperties::frmJumpProperties(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmJumpProperties"));
    setWindowTitle(QStringLiteral("Jump Button Properties"));
    // This call replaces the whole set of flags, so the window type has to be given again along
    // with the hints.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, OleColourToQColor(kDialogBackground));
    setPalette(p);
    setAutoFillBackground(true);
    setFixedSize(px(5160), px(1785));
    QFont face(QStringLiteral("Arial"));
    face.setPointSize(8);
    setFont(face);

    auto label = [this](const char* name, const char* text, int left, int top) {
        auto* l = new QLabel(QLatin1String(text), this);
        l->setObjectName(QLatin1String(name));
        // Three pixels lower than the field of the same top, to bring the text level with the
        // field's.
        l->move(px(left), px(top) + 3);
        l->adjustSize();
        return l;
    };
    lblCaptionDesc = label("lblCaptionDesc", "Caption:", 120, 120);
    txtCaption = new QLineEdit(this);
    txtCaption->setObjectName(QStringLiteral("txtCaption"));
    txtCaption->setGeometry(px(840), px(120), px(2475), px(315));
    lblIconDesc = label("lblIconDesc", "Icon:", 120, 540);
    comboIcon = new QComboBox(this);
    comboIcon->setObjectName(QStringLiteral("comboIcon"));
    comboIcon->setGeometry(px(840), px(540), px(2475), px(315));
    lblDestinationDesc = label("lblDestinationDesc", "Jump To:", 120, 960);
    txtDestination = new QLineEdit(this);
    txtDestination->setObjectName(QStringLiteral("txtDestination"));
    txtDestination->setGeometry(px(840), px(960), px(735), px(315));
    // The limit cuts text set by SetJumpButton as well as typed text.
    txtDestination->setMaxLength(5);
    pnlJump = new uPanel3(this);
    pnlJump->setObjectName(QStringLiteral("pnlJump"));
    pnlJump->setGeometry(px(3420), px(120), px(1635), px(1095));
    QFont preview(QStringLiteral("Arial"));
    preview.setPointSizeF(9.75);
    pnlJump->SetFont(preview);
    pnlJump->SetTextColour(0);
    pnlJump->SetStyle(p3sButton);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(px(2400), px(1320), px(1215), px(375));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(px(3720), px(1320), px(1215), px(375));

    // Row 0 stands for no icon, so the keys start at row 1; iconChosen and SetJumpButton both rely
    // on that.
    comboIcon->addItem(kNoIcon);
    comboIcon->addItems(icons().Keys());
    comboIcon->setCurrentIndex(0);

    // Connected after the icon list is filled, so filling it does not run iconChosen.
    connect(txtCaption, &QLineEdit::textChanged, this, &frmJumpProperties::captionChanged);
    connect(txtDestination, &QLineEdit::textChanged, this, &frmJumpProperties::destinationChanged);
    connect(comboIcon, &QComboBox::currentIndexChanged, this, &frmJumpProperties::iconChosen);
    connect(cmdOK, &QPushButton::clicked, this, &frmJumpProperties::okClicked);
    connect(cmdCancel, &QPushButton::clicked, this, &frmJumpProperties::reject);
    txtCaption->installEventFilter(this);
    txtDestination->installEventFilter(this);
}

frmJumpProperties::~frmJumpProperties() = default;

// Filling the fields fires their change handlers, which write back into record_ and update the
// preview. With AllowIcon on, a key the list does not hold therefore ends up blank in the record;
// with it off, the key is kept but the preview shows no picture.
void frmJumpProperties::SetJumpButton(const tyJumpButton& record) {
    record_ = record;
    // Read before the list is reset, because iconChosen blanks record_.Icon at row 0 while
    // AllowIcon is on.
    const QString icon = JumpField(record.Icon);
    txtCaption->setText(JumpField(record_.Caption));
    comboIcon->setCurrentIndex(0);
    // Called directly, since setCurrentIndex sends no signal when row 0 is already current and the
    // last record's picture would stay in the preview.
    iconChosen();
    if (!icon.isEmpty() && AllowIcon) {
        const int at = comboIcon->findText(icon, Qt::MatchExactly);
        // findText gives -1 for an unknown key; that and row 0 both leave "<No Icon>" chosen.
        if (at > 0) comboIcon->setCurrentIndex(at);
    }
    comboIcon->setEnabled(AllowIcon);
    SetFieldBackColour(comboIcon, AllowIcon ? kWindowBackground : kDialogBackground);
    lblIconDesc->setEnabled(AllowIcon);
    txtDestination->setText(JumpField(record_.Destination));
}

void frmJumpProperties::captionChanged() {
    // The record and the preview get the trimmed text, while the text box keeps the blanks the
    // user is typing.
    const QString caption = TrimBlanks(txtCaption->text());
    SetJumpField(record_.Caption, caption);
    pnlJump->SetCaption(caption);
}

void frmJumpProperties::destinationChanged() { SetJumpField(record_.Destination, TrimBlanks(txtDestination->text())); }

// The preview follows the list; the record's icon follows it only while the
// list may be used, so a record handed over without icons keeps its key.
void frmJumpProperties::iconChosen() {
    const int at = comboIcon->currentIndex();
    if (at > 0) {
        const QString key = comboIcon->currentText();
        // The row's text is also the image's key, as the rows were filled from Keys().
        pnlJump->SetPicture(QPixmap::fromImage(icons().Image(key)));
        if (AllowIcon) SetJumpField(record_.Icon, key);
    } else {
        pnlJump->SetPicture(QPixmap());
        if (AllowIcon) SetJumpField(record_.Icon, QString());
    }
}

void frmJumpProperties::okClicked() {
    // A caption of blanks counts as missing: it would reach the record as empty, which the caller
    // reads as a cancel. The dialog stays open, and an icon is not required.
    if (TrimBlanks(txtCaption->text()).isEmpty() || TrimBlanks(txtDestination->text()).isEmpty()) {
        platform::Ui().MsgBox(QStringLiteral("You must enter a Caption and a 'Jump To' for this Jump Button"),
                              platform::mb::Exclamation | platform::mb::OKOnly);
        return;
    }
    accept();
}

// Blanking comes before QDialog::reject, which sends the rejected and finished signals, so a slot
// on either already reads the cancelled record. The icon is left as it was.
void frmJumpProperties::reject() {
    SetJumpField(record_.Caption, QString());
    SetJumpField(record_.Destination, QString());
    QDialog::reject();
}

bool frmJumpProperties::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        // The filter is installed here on two line edits, so the cast to a widget holds. The event
        // still goes on to the text box.
        helpers::Controls().SelectAllText(static_cast<QWidget*>(watched));
    } else if (event->type() == QEvent::KeyPress && watched == txtDestination) {
        // Returning true keeps the key from reaching the text box.
        if (FilterTypedKey(txtDestination, static_cast<QKeyEvent*>(event), 1)) return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace orvale
