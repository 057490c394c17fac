/*
 * Adding, removing and clicking change the message vector and then go through DisplayTopMessage,
 * the one place that colours the panel for a message and emits Show or Hide. These signals report
 * the state after a call, not a change of state: Show can repeat for a message already on display,
 * and clearing an empty stack still emits Hide. The font takes a separate path through the stored
 * properties and does not touch the messages.
 */
#include "engine/controls/uStatus.h"
#include "cartbank/PropertyBag.h"
#include "engine/controls/uPanel3.h"
#include "engine/core/LocalisationFN.h"

namespace orvale {
namespace {

constexpr int32_t kCautionFace = 0x0000FFFF;    // yellow
constexpr int32_t kCriticalFace = 0x000000FF;   // red
constexpr int32_t kBlack = 0x00000000;
constexpr int32_t kWhite = 0x00FFFFFF;

QFont stripFont() {
    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    font.setPointSize(12);
    return font;
}

QString comparable(const QString& text) { return text.trimmed().toLower(); }

} // namespace

uStatus::uStatus(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("uStatus"));
    // The panel's option group, if it ever had one, is this control's own.
    setProperty("OrvaleUserControl", true);
    InitialiseLocaleInfo();
    pnlStatus = new uPanel3(this);
    pnlStatus->setObjectName(QStringLiteral("pnlStatus"));
    pnlStatus->SetFont(stripFont());
    pnlStatus->SetCaption(QStringLiteral("Status"));
    pnlStatus->SetValue(1);   // the face shows its pressed colour
    pnlStatus->SetOLEDropMode(0);
    connect(pnlStatus, &uPanel3::Click, this, &uStatus::panelClicked);
    resize(4800 / 15, 3600 / 15);
    InitProperties();
}

uStatus::~uStatus() = default;

void uStatus::InitProperties() {
    statusFont_ = stripFont();
    pnlStatus->SetFont(statusFont_);
}

void uStatus::ReadProperties(iPropertyBag& bag) {
    const QVariant font = bag.ReadProperty(QStringLiteral("StatusFont"), QVariant::fromValue(statusFont_));
    // A stored value that is no font leaves the current one in place.
    if (font.canConvert<QFont>()) statusFont_ = font.value<QFont>();
    pnlStatus->SetFont(statusFont_);
}

void uStatus::WriteProperties(iPropertyBag& bag) const {
    bag.WriteProperty(QStringLiteral("StatusFont"), QVariant::fromValue(statusFont_), QVariant::fromValue(QFont()));
}

void uStatus::SetStatusFont(const QFont& font) {
    statusFont_ = font;
    emit PropertyChanged(QStringLiteral("StatusFont"));
}

void uStatus::resizeEvent(QResizeEvent*) { pnlStatus->setGeometry(0, 0, width(), height()); }

void uStatus::DisplayTopMessage() {
    if (messages_.empty()) {
        pnlStatus->SetCaption(QString());
        emit Hide();
        return;
    }
    // This refers into the vector, so it is last read before Show is emitted, whose handlers may
    // add or remove messages.
    const tyStatusMessage& top = messages_.back();
    switch (top.Status) {
    case cmtCaution:
        // Setting the pressed colour is enough, because the constructor gave the panel the value
        // 1.
        pnlStatus->SetPressedInnerColour(kCautionFace);
        pnlStatus->SetTextColour(kBlack);
        break;
    case cmtCritical:
        pnlStatus->SetPressedInnerColour(kCriticalFace);
        pnlStatus->SetTextColour(kWhite);
        break;
    default:
        pnlStatus->SetPressedInnerColour(uPanel3::kDefaultPressedInnerColour);
        pnlStatus->SetTextColour(kWhite);
        break;
    }
    pnlStatus->SetCaption(top.Message);
    emit Show();
}

bool uStatus::AddStatusMessage(const tyStatusMessage& Message) {
    if (Message.Message.isEmpty()) return false;
    if (Message.Interim) {
        for (tyStatusMessage& held : messages_)
            if (held.Reference == Message.Reference && held.Interim) {
                // The replaced message keeps its place. With an interim Log message below an OnAir
                // one, a new interim Log text updates the lower entry and the strip goes on
                // showing the OnAir message.
                held = Message;
                DisplayTopMessage();
                return true;
            }
    }
    messages_.push_back(Message);
    DisplayTopMessage();
    return true;
}

// True means the search ran, not that something was removed.
bool uStatus::RemoveStatusMessages(enStatusMessageReference Reference, const QString& Message) {
    if ((Message.isEmpty() && Reference == 0) || messages_.empty()) return false;
    const QString wanted = comparable(Message);
    for (auto it = messages_.begin(); it != messages_.end();) {
        const bool matches = (Reference == 0 || it->Reference == Reference) &&
                             (Message.isEmpty() || comparable(it->Message) == wanted);
        if (!matches) {
            ++it;
            continue;
        }
        it = messages_.erase(it);
        // A given text removes one message only: asking for "A" with reference 0 on A, B, a leaves
        // B, a.
        if (!Message.isEmpty()) break;
    }
    DisplayTopMessage();
    return true;
}

bool uStatus::RemoveAllStatusMessages() {
    messages_.clear();
    DisplayTopMessage();
    return true;
}

void uStatus::panelClicked() {
    // Only the newest message decides; a clickable one beneath it waits until it is on top.
    if (messages_.empty() || !messages_.back().Clickable) return;
    messages_.pop_back();
    DisplayTopMessage();
}

} // namespace orvale
