/*
 * Runs a small prompt dialog whose answer comes from one of five input controls stacked at the
 * same spot. The caller sets the Return... flags and fills the controls before showing it;
 * showEvent then has layoutForMode reveal the one control the flags pick and gives it the focus.
 * OK reads the answer by the same order of flags, while Cancel, Escape and the close box clear it
 * and set cancelled_. Both stay readable after the dialog has hidden.
 */
#include "engine/core/frmGoodInputBox.h"
#include "platform/UiService.h"
#include "engine/core/SystemColour.h"
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace orvale {
namespace {

// Sizes and places are given in twips, 15 to the pixel.
constexpr int px(int twips) { return twips / 15; }

} // namespace

frmGoodInputBox::frmGoodInputBox(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint |
                         Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmGoodInputBox"));
    // The text layout: the buttons and a margin below them.
    setFixedSize(px(3450), px(1620 + 375 + 120));

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(px(180), px(120), px(3075), px(1035));
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(px(180), px(1200), px(3075), px(345));
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(9.75);
    Text1->setFont(font);
    // textEdited reports the user's edits but not setText, so text1Edited can write the shortened
    // text back without calling itself again.
    connect(Text1, &QLineEdit::textEdited, this, &frmGoodInputBox::text1Edited);

    // The drop-downs lie exactly where Text1 does and start hidden, so two of these controls must
    // not be shown together; layoutForMode sees to that.
    auto makeCombo = [this](const char* name, bool editable) {
        auto* box = new QComboBox(this);
        box->setObjectName(QString::fromLatin1(name));
        box->setGeometry(px(180), px(1200), px(3075), px(315));
        box->setEditable(editable);
        box->hide();
        return box;
    };
    comboList = makeCombo("comboList", false);
    comboSortedList = makeCombo("comboSortedList", false);
    comboCombo = makeCombo("comboCombo", true);

    listMulti = new QListWidget(this);
    listMulti->setObjectName(QStringLiteral("listMulti"));
    listMulti->setGeometry(px(180), px(1200), px(3075), px(2760));
    listMulti->hide();

    cmdOk = new QPushButton(QStringLiteral("OK"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setGeometry(px(2160), px(1620), px(1155), px(375));
    cmdOk->setDefault(true);
    connect(cmdOk, &QPushButton::clicked, this, &frmGoodInputBox::cmdOk_Click);

    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(px(120), px(1620), px(1155), px(375));
    connect(cmdCancel, &QPushButton::clicked, this, &frmGoodInputBox::cmdCancel_Click);
    setTabOrder(cmdCancel, cmdOk);   // Cancel stands left of OK
}

void frmGoodInputBox::SetTextLength(int32_t maxLength) {
    // A negative limit becomes 0, which means no limit.
    maxLength_ = std::max(0, maxLength);
    // text1Edited measures the next edit against lastText_, and setText does not refresh it, so a
    // default text belongs in Text1 before this call.
    lastText_ = Text1->text();
}

void frmGoodInputBox::SetBackColour(int32_t colour) {
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, ColourFromValue(colour));
    setPalette(palette);
    setAutoFillBackground(true);
}

void frmGoodInputBox::SetPasswordChar(const QString& passwordChar) {
    if (passwordChar.isEmpty()) {
        passwordChar_ = QChar();
        Text1->setEchoMode(QLineEdit::Normal);
        Text1->setStyleSheet(QString());
        return;
    }
    passwordChar_ = passwordChar.at(0);
    // The echo mode alone would show the style's own mask character; the style sheet puts the
    // given one in its place.
    Text1->setEchoMode(QLineEdit::Password);
    Text1->setStyleSheet(QStringLiteral("lineedit-password-character: %1").arg(passwordChar_.unicode()));
}

void frmGoodInputBox::text1Edited(const QString& text) {
    // Typing may not take the text past the limit; shortening a longer
    // default text is always allowed.
    if (maxLength_ > 0 && text.size() > maxLength_ && text.size() > lastText_.size()) {
        // What the edit inserted lies between the parts it kept of the old
        // text; it is cut to the room the limit leaves, as an edit box with a
        // length limit cuts a paste (a text already at or over the limit
        // takes nothing more).
        qsizetype kept = 0;
        while (kept < lastText_.size() && kept < text.size() && text[kept] == lastText_[kept]) ++kept;
        // The tail may not reach back into the kept part, or repeated letters would count twice:
        // "aa" edited to "aaa" has kept 2 and tail 0.
        qsizetype tail = 0;
        while (tail < lastText_.size() - kept && tail < text.size() - kept &&
               text[text.size() - 1 - tail] == lastText_[lastText_.size() - 1 - tail])
            ++tail;
        // An old text over the limit would make the room negative, and left() with a negative
        // count returns the whole string, so the floor of 0 is what blocks the insertion.
        const qsizetype room = std::max<qsizetype>(0, maxLength_ - (kept + tail));
        const QString inserted = text.mid(kept, text.size() - kept - tail).left(room);
        const QString limited = text.left(kept) + inserted + text.right(tail);
        Text1->setText(limited);
        // setText leaves the cursor at the end; this puts it back behind what was inserted.
        Text1->setCursorPosition(int(kept + inserted.size()));
        lastText_ = limited;
        return;
    }
    lastText_ = text;
}

void frmGoodInputBox::cmdOk_Click() {
    cancelled_ = false;
    if (ReturnCombo) {
        answer_ = comboCombo->currentText();
    } else if (ReturnList) {
        answer_ = comboList->currentText();
    } else if (ReturnSortedList) {
        answer_ = comboSortedList->currentText();
    } else if (ReturnMultiList) {
        // The answer lists 1-based positions, not texts: the first and third items ticked give
        // "1,3". Nothing ticked gives an empty answer that still counts as OK, so callers tell it
        // from Cancel by Cancelled().
        QStringList ticked;
        for (int i = 0; i < listMulti->count(); ++i)
            if (listMulti->item(i)->checkState() == Qt::Checked) ticked << QString::number(i + 1);
        answer_ = ticked.join(QLatin1Char(','));
    } else {
        answer_ = Text1->text();
    }
    hide();
    done(QDialog::Accepted);
}

void frmGoodInputBox::cmdCancel_Click() {
    cancelled_ = true;
    answer_.clear();
    hide();
    done(QDialog::Rejected);
}

// QDialog calls this for Escape; going through the Cancel handler clears the answer as well.
void frmGoodInputBox::reject() { cmdCancel_Click(); }

void frmGoodInputBox::closeEvent(QCloseEvent* event) {
    // The close box hides the dialog; the cancel state stays, so the call
    // answers cancelled.
    event->ignore();
    // An earlier OK on the same dialog may have left an answer behind, so both fields are reset.
    cancelled_ = true;
    answer_.clear();
    hide();
    done(QDialog::Rejected);
}

void frmGoodInputBox::layoutForMode() {
    // Text1 is the fallback when none of the four flags is set. With several set, the first in the
    // order combo, list, sorted list, check list wins, and cmdOk_Click and showEvent must keep
    // that order.
    const bool textMode = !(ReturnCombo || ReturnList || ReturnSortedList || ReturnMultiList);
    Text1->setVisible(textMode);
    comboCombo->setVisible(ReturnCombo);
    comboList->setVisible(!ReturnCombo && ReturnList);
    comboSortedList->setVisible(!ReturnCombo && !ReturnList && ReturnSortedList);
    listMulti->setVisible(!ReturnCombo && !ReturnList && !ReturnSortedList && ReturnMultiList);
    // Sorting at show time lets the caller add the items in any order.
    if (ReturnSortedList) comboSortedList->model()->sort(0);
    // A child counts as visible only while its dialog is, so this has to run from showEvent;
    // before that the taller layout would be skipped.
    if (listMulti->isVisible()) {
        // The buttons go below the list and the dialog grows to hold them.
        const int top = listMulti->geometry().bottom() + 1 + px(120);
        cmdOk->move(cmdOk->x(), top);
        cmdCancel->move(cmdCancel->x(), top);
        setFixedHeight(top + cmdOk->height() + px(120));
    }
}

void frmGoodInputBox::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    layoutForMode();
    QWidget* focus = Text1;
    if (ReturnCombo) focus = comboCombo;
    else if (ReturnList) focus = comboList;
    else if (ReturnSortedList) focus = comboSortedList;
    else if (ReturnMultiList) focus = listMulti;
    if (focus->isVisible()) focus->setFocus();
    // Selecting the default text lets the first key typed replace it.
    if (focus == Text1) Text1->selectAll();
    if (focus == comboCombo && comboCombo->lineEdit()) comboCombo->lineEdit()->selectAll();
    platform::Ui().SetWaitCursor(false);
}

} // namespace orvale
