// The recorder face: its parts and layout, the one button, the animation and
// the display of the recording.
#include "engine/playout/uRecorder3.h"
#include "engine/core/SystemColour.h"
#include "cartbank/PropertyBag.h"
#include "cartbank/cHardDiskItem.h"
#include "components/helpers/DateTimeHelper.h"
#include "engine/controls/HoverCommand.h"
#include "engine/controls/NCTAmpBar2.h"
#include "engine/controls/frmGraphicsHolder.h"
#include "engine/controls/uPanel3.h"
#include "engine/core/LocalisationFN.h"
#include "engine/playout/FaceRules.h"
#include "engine/playout/cRecorder.h"
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <algorithm>

namespace orvale {
namespace {

using controls::frmGraphicsHolder;



// The label paints its own background in the face colour, so a new text fully replaces the old one
// without the face being repainted beneath it.
void setLabelColours(QLabel* label, int32_t text) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, ColourFromValue(text));
    palette.setColor(QPalette::Window, ColourFromValue(faces::kFaceColour));
    label->setPalette(palette);
    label->setAutoFillBackground(true);
}

constexpr int kDesignWidth = 180;   // 2700 twips

} // namespace

uRecorder3::uRecorder3(QWidget* parent) : QWidget(parent) {
    // The parts are made first because placeParts uses them unchecked. It is called directly here
    // because LayOut places nothing until a recorder is bound.
    InitialiseLocaleInfo();
    // Tells Qt not to clear the background, so paintEvent has to cover every pixel it is asked
    // for. It does so with the composed face or, before there is one, a plain fill.
    setAttribute(Qt::WA_OpaquePaintEvent);
    makeParts();
    resize(kDesignWidth, 118);
    placeParts(kDesignWidth, 118);
}

uRecorder3::~uRecorder3() {
    // The connections go first, so that events raised by Terminate no longer reach a face that is
    // being destroyed. Only a recorder the face made itself is terminated; one given by the host
    // is left running.
    for (auto& c : recorderConnections_) QObject::disconnect(c);
    if (OwnsRecorder && clsRecorder) clsRecorder->Terminate();
}

void uRecorder3::makeParts() {
    hovEject = new HoverCommand(this);
    hovEject->setObjectName(QStringLiteral("hovEject"));
    hovEject->SetBackColour(faces::kFaceColour);
    hovEject->resize(76, 25);
    hovEject->setFont(faces::FaceFont(8.25, false));
    // The face acts on the button's release, the event after its press.
    connect(hovEject, &HoverCommand::MouseUp, this, [this] { press(); });

    // Both clocks share font, size and colours, and are told apart by their object names, by which
    // Part finds them.
    auto label = [this](const char* name, const char* text) {
        auto* l = new QLabel(QLatin1String(text), this);
        l->setObjectName(QLatin1String(name));
        l->setFont(faces::FaceFont(14.25, true));
        l->setAlignment(Qt::AlignCenter);
        l->resize(82, 22);
        setLabelColours(l, textColour_);
        return l;
    };
    lblTimeRecorded = label("lblTimeRecorded", "00:00");
    lblTimeRemaining = label("lblTimeRemaining", "00:00:00");

    nctLeftLevel = new NCTAmpBar2(this);
    nctLeftLevel->setObjectName(QStringLiteral("nctLeftLevel"));
    nctRightLevel = new NCTAmpBar2(this);
    nctRightLevel->setObjectName(QStringLiteral("nctRightLevel"));
    // These are starting sizes. placeParts gives the meters their height of 56.
    for (NCTAmpBar2* meter : {nctLeftLevel, nctRightLevel}) {
        meter->resize(6, 73);
        meter->SetMeterColour(faces::kSunkenColour);
    }

    pnlReady = new uPanel3(this);
    pnlReady->setObjectName(QStringLiteral("pnlReady"));
    pnlReady->SetFont(faces::FaceFont(12, true));
    pnlReady->SetTextColour(faces::kFaceColour);
    pnlReady->SetValue(1);
    pnlReady->SetOLEDropMode(0);
    pnlReady->SetCaption(QStringLiteral("Ready"));
    // The panel stays hidden until a closed recorder is shown, or until the face is shown in a
    // designer.
    pnlReady->hide();

    tmrRecordLevel = new QTimer(this);
    tmrRecordLevel->setObjectName(QStringLiteral("tmrRecordLevel"));
    // Four animation steps a second. The timer is not started here; the recorder's event handlers
    // start and stop it.
    tmrRecordLevel->setInterval(250);
    connect(tmrRecordLevel, &QTimer::timeout, this, &uRecorder3::AnimationTick);
    // ComposeButtonPicture draws to this size, so it has to follow the button whenever that is
    // resized, as placeParts does.
    picButtonSize = hovEject->size();
}

// Finds widgets only, and returns null for an unknown name. The timer has a name too but is no
// widget, so it cannot be reached this way.
QWidget* uRecorder3::Part(const QString& name) const { return findChild<QWidget*>(name); }
QString uRecorder3::RecordedText() const { return lblTimeRecorded->text(); }
QString uRecorder3::RemainingText() const { return lblTimeRemaining->text(); }
bool uRecorder3::AnimationRunning() const { return tmrRecordLevel->isActive(); }

// ---- properties ---------------------------------------------------------------

void uRecorder3::SetTextColour(int32_t colour) {
    textColour_ = colour;
    setLabelColours(lblTimeRecorded, colour);
    setLabelColours(lblTimeRemaining, colour);
}

void uRecorder3::SetProcessCommands(bool value) {
    processCommands_ = value;
    // Only this setter reports the change. InitProperties and ReadProperties set the field
    // directly, so loading stored settings raises no event.
    emit PropertyChanged(QStringLiteral("ProcessCommands"));
}

void uRecorder3::SetCaptionColour(int32_t colour) {
    captionColour_ = colour;
    // The caption is part of the back buffer, so a new colour shows only after that is drawn
    // again. Label colours need no such step.
    DrawFace();
}

void uRecorder3::designRecorder() {
    // Only a face in a designer makes its own recorder, and only once. Ownership is noted so that
    // the destructor or SetRecorder terminates it later.
    if (UserMode || clsRecorder) return;
    clsRecorder = std::make_shared<cRecorder>();
    OwnsRecorder = true;
}

void uRecorder3::InitProperties() {
    designRecorder();
    SetTextColour(0x00FFFFFF);
    SetCaptionColour(0x00FFFFFF);
    processCommands_ = true;
}

void uRecorder3::ReadProperties(iPropertyBag& bag) {
    designRecorder();
    // The text colour is not among the stored properties, so loading resets it to white, and
    // WriteProperties leaves it out as well.
    SetTextColour(0x00FFFFFF);
    SetCaptionColour(props::ReadLong(bag, QStringLiteral("CaptionColour"), 0x00FFFFFF));
    processCommands_ = props::ReadBool(bag, QStringLiteral("ProcessCommands"), true);
}

void uRecorder3::WriteProperties(iPropertyBag& bag) const {
    // The defaults given here are the ones ReadProperties falls back on. Change them in pairs.
    props::Write(bag, QStringLiteral("CaptionColour"), captionColour_, 0x00FFFFFF);
    props::Write(bag, QStringLiteral("ProcessCommands"), processCommands_, true);
}

// ---- binding and the button ------------------------------------------------------

void uRecorder3::SetRecorder(const std::shared_ptr<cRecorder>& recorder) {
    // The old recorder is cut off before anything else, so its closing events cannot alter the
    // display while the new one is being bound.
    for (auto& c : recorderConnections_) QObject::disconnect(c);
    recorderConnections_.clear();
    // The face's own sample recorder ends when a different one takes its place. Binding the same
    // one again keeps it and its ownership.
    if (OwnsRecorder && clsRecorder && clsRecorder != recorder) {
        clsRecorder->Terminate();
        OwnsRecorder = false;
    }
    clsRecorder = recorder;
    // A null recorder leaves the face unbound. The button, the clocks and the animation step then
    // return at once.
    if (!recorder) return;
    cRecorder* r = recorder.get();
    auto& c = recorderConnections_;
    c.push_back(connect(r, &cRecorder::Opened, this, &uRecorder3::onOpened));
    // Recording and Resumed share a handler, since the face looks the same after either.
    c.push_back(connect(r, &cRecorder::Recording, this, &uRecorder3::onRecording));
    c.push_back(connect(r, &cRecorder::Resumed, this, &uRecorder3::onRecording));
    c.push_back(connect(r, &cRecorder::Paused, this, &uRecorder3::onPaused));
    // EndReached changes nothing here: the button keeps flashing, and a
    // press resumes the recorder, which waits paused.
    c.push_back(connect(r, &cRecorder::Closed, this, [this](bool) { onClosed(); }));
    c.push_back(connect(r, &cRecorder::LevelChanged, this, &uRecorder3::onLevelChanged));
    c.push_back(connect(r, &cRecorder::PositionChanged, this, [this](float) { UpdateTimeDisplay(); }));
    // Laid out for the recorder (the parts keep their design places until
    // then), then in line with its status.
    LayOut();
    // Signals report only later changes, so the handler for the present status is run once by
    // hand. A recorder that is already recording starts its animation here.
    switch (recorder->Status()) {
    case rsRecording: onRecording(); break;
    case rsPaused: onPaused(); break;
    case rsWaitingLevel: onOpened(); break;
    case rsClosed: onClosed(); break;
    }
    // Comes after the handlers because onOpened empties the clocks, and the other handlers may
    // leave caption and times untouched.
    DrawCaption();
    UpdateTimeDisplay();
}

void uRecorder3::press() {
    if (!clsRecorder) return;
    const std::shared_ptr<cRecorder> recorder = clsRecorder;   // held through its own events
    // Each branch raises its event first and tests processCommands_ afterwards, so a host can
    // handle the press itself by switching commands off. The status is read once, before the
    // event, and a slot that changes it does not alter the branch taken.
    switch (recorder->Status()) {
    case rsRecording:
        emit CloseClicked();
        if (processCommands_) recorder->CloseItem(rcpPrompt);
        break;
    case rsPaused:
    case rsWaitingLevel:
        emit ResumeClicked();
        if (processCommands_) recorder->ResumeItem();
        break;
    // For a closed recorder the face only reports the press. Starting a recording is left to the
    // host, whatever ProcessCommands says.
    case rsClosed: emit RecordClicked(); break;
    }
}

QImage uRecorder3::ComposeButtonPicture(const QString& key, const QString& list) const {
    const int w = picButtonSize.width(), h = picButtonSize.height();
    // The end pieces take 10 pixels each, so a narrower button yields a null picture, which
    // showPicture ignores.
    if (w <= 18 || h <= 0) return QImage();
    const auto& store = frmGraphicsHolder::Instance();
    QImage picture(w, h, QImage::Format_RGB32);
    picture.fill(ColourFromValue(faces::kFaceColour));
    QPainter p(&picture);
    const int right = Whole(w - 10);
    p.drawImage(QPoint(0, 0), store.Picture(QStringLiteral("picButtonLeft")), QRect(0, 0, 10, h));
    p.drawImage(QPoint(right, 0), store.Picture(QStringLiteral("picButtonRight")), QRect(0, 0, 10, h));
    const QImage& middle = store.Picture(QStringLiteral("picButtonMiddle"));
    // Fills the space between the ends with pieces of 10. A button of 170 has its right end at
    // 160, so 15 full pieces start at 10 to 150, and the step at 160 has no width left and is
    // skipped.
    for (int x = 10; x <= right; x += 10) {
        const int piece = std::min(10, right - x);
        if (piece > 0) p.drawImage(QPoint(x, 0), middle, QRect(0, 0, piece, h));
    }
    const auto& images = store.List(list);
    images.Draw(p, key, (w - images.ImageWidth()) / 2, (h - images.ImageHeight()) / 2);
    return picture;
}

void uRecorder3::showPicture(const QString& key, const QString& list) {
    const QImage picture = ComposeButtonPicture(key, list);
    // Without a picture the button and buttonKey_ both keep their last state, so the key still
    // names what is on the button.
    if (picture.isNull()) return;
    buttonKey_ = key;
    // One picture serves all three states, so hovering does not interrupt the animation.
    hovEject->SetPictures(picture, picture, picture);
}

void uRecorder3::UpdateButtonPicture() {
    // Sets the resting picture, which depends only on whether the recorder waits for a level. The
    // animation steps replace it while the timer runs.
    const bool waiting = clsRecorder && clsRecorder->Status() == rsWaitingLevel;
    const faces::RecorderPicture picture = faces::RecorderButtonPicture(waiting);
    showPicture(picture.Key, picture.List);
}

void uRecorder3::AnimationTick() {
    if (!clsRecorder) return;
    const enRecorderStatus status = clsRecorder->Status();
    if (status != rsWaitingLevel && status != rsRecording) {
        // Neither waiting nor recording: nothing to animate.
        tmrRecordLevel->stop();
        UpdateButtonPicture();
        return;
    }
    // The tag carries the step from one tick to the next as text. The handlers set it to 1, and
    // the rule returns both the picture to show now and the step to store. An empty tag would read
    // as 0.
    const faces::RecorderStep next = faces::NextRecorderStep(status == rsWaitingLevel, timerTag_.toInt());
    showPicture(next.Picture.Key, next.Picture.List);
    timerTag_ = QString::number(next.Step);
}

// ---- the recorder's events ----------------------------------------------------------

void uRecorder3::onOpened() {
    UpdateButtonPicture();
    // The button flashes while waiting only if there is a trigger level to wait for. With a level
    // of 0 the timer stops and the resting picture stays.
    const bool trigger = clsRecorder && clsRecorder->TriggerLevel() > 0;
    if (trigger) {
        timerTag_ = QStringLiteral("1");
        tmrRecordLevel->start();
    } else {
        tmrRecordLevel->stop();
    }
    pnlReady->hide();
    DrawCaption();
    // Clears the times of the previous recording. SetRecorder fills them in again after calling
    // this, and otherwise the next position event does.
    lblTimeRecorded->clear();
    lblTimeRemaining->clear();
    setMeters(0, 0);
}

void uRecorder3::onRecording() {
    UpdateButtonPicture();
    // Starts the animation from its first step. Starting a timer that is already running begins
    // its 250 milliseconds again, so the first picture stays for a full interval.
    timerTag_ = QStringLiteral("1");
    tmrRecordLevel->start();
}

void uRecorder3::onPaused() {
    UpdateButtonPicture();
    timerTag_ = QStringLiteral("1");
    // Pausing leaves the resting picture standing. The tag is already back at 1 for the next
    // start.
    tmrRecordLevel->stop();
}

void uRecorder3::onClosed() {
    // Stopped before the picture is set, so the resting picture is the last one shown.
    tmrRecordLevel->stop();
    UpdateButtonPicture();
    lblTimeRecorded->clear();
    lblTimeRemaining->clear();
    DrawCaption();
    setMeters(0, 0);
    // The panel lies over the clocks and the caption strip, so it is raised above them. onOpened
    // hides it again.
    pnlReady->show();
    pnlReady->raise();
}

void uRecorder3::onLevelChanged(int16_t left, int16_t right) {
    // Levels count only while a recording is open and has a cart. In other cases both meters are
    // set to zero.
    const bool live = clsRecorder && clsRecorder->Status() != rsClosed && clsRecorder->hdItem();
    setMeters(live ? faces::MeterValue(left) : 0, live ? faces::MeterValue(right) : 0);
}

void uRecorder3::setMeters(int32_t left, int32_t right) {
    nctLeftLevel->SetMeterLevel(left);
    nctRightLevel->SetMeterLevel(right);
}

void uRecorder3::UpdateTimeDisplay() {
    if (!clsRecorder) return;
    QString recorded, remaining;
    // For a closed recorder both texts stay empty, so this also clears the clocks. They use the
    // long formats whatever the length of the recording.
    if (clsRecorder->Status() != rsClosed) {
        const auto& dt = helpers::DateTime();
        recorded = dt.FormatSeconds(clsRecorder->SecondsRecorded(), helpers::fsElapsedLong);
        remaining = dt.FormatSeconds(clsRecorder->SecondsRemaining(), helpers::fsRemainingLong);
    }
    if (lblTimeRecorded->text() != recorded) lblTimeRecorded->setText(recorded);
    if (lblTimeRemaining->text() != remaining) lblTimeRemaining->setText(remaining);
}

// ---- background, caption and layout ---------------------------------------------------

void uRecorder3::DrawFace() {
    const int sw = std::max(1, width()), sh = std::max(1, height());
    // Leaves room for the strip's edges on both sides. A face of 180 gives a text area of 167.
    TextAreaWidth = Whole(sw - 10) - 3;
    QImage face(sw, sh, QImage::Format_RGB32);
    face.setDotsPerMeterX(qRound(logicalDpiX() / 0.0254));
    face.setDotsPerMeterY(qRound(logicalDpiY() / 0.0254));
    {
        // The block ends the painter before the image becomes face_, which DrawCaption then opens
        // a painter of its own on.
        QPainter p(&face);
        const auto& store = frmGraphicsHolder::Instance();
        int32_t faceColour = faces::kFaceColour, sunken = faces::kSunkenColour;
        RECT outer{0, 0, sw, sh}, strip{5, 66, Whole(sw - 5), 84};
        store.DrawOuterBox(p, outer, faceColour);
        store.DrawInnerBox(p, strip, sunken);
    }
    face_ = face;
    update();
    DrawCaption();
}

void uRecorder3::DrawCaption() {
    if (!clsRecorder || face_.isNull()) return;
    QPainter p(&face_);
    // Erases only the inside of the strip, so the caption can change without the whole face being
    // composed again.
    p.fillRect(7, 68, std::max(0, TextAreaWidth), 15, ColourFromValue(faces::kSunkenColour));
    shownCaption_.clear();
    const auto cart = clsRecorder->hdItem();
    // A closed recorder, or one without a cart, leaves the strip empty and the recorded caption
    // blank.
    if (clsRecorder->Status() != rsClosed && cart) {
        const QFont font = faces::FaceFont(12, true);
        const QString text = faces::FitText(cart->Reference, TextAreaWidth,
                                            [&](const QString& part) { return kit_.TextWidth(font, part); });
        const int w = kit_.TextWidth(font, text), h = kit_.TextHeight(font);
        p.setFont(font);
        p.setPen(ColourFromValue(captionColour_));
        // Centres the reference in the text area, which starts at x = 7 and is 15 high from y =
        // 68. In an area of 167 a text of 67 starts at 57. The ascent turns the top edge into the
        // baseline that drawText expects.
        p.drawText(Whole((TextAreaWidth - w) / 2.0 + 7), Whole((15 - h) / 2.0 + 68) + QFontMetrics(font).ascent(), text);
        shownCaption_ = text;
    }
    update(5, 66, width() - 10, 18);
}

void uRecorder3::placeParts(int sw, int sh) {
    // Clocks and meters keep their distance from the right edge, and the button and panel stretch
    // with the width. At 180 by 118 the clocks start at x = 78, the meters at 162 and 169, and the
    // button at y = 88 with a width of 170.
    lblTimeRecorded->setGeometry(sw - 102, 5, 82, lblTimeRecorded->height());
    lblTimeRemaining->setGeometry(sw - 102, 26, 82, lblTimeRemaining->height());
    hovEject->setGeometry(5, sh - 5 - hovEject->height(), sw - 10, hovEject->height());
    pnlReady->setGeometry(5, 5, sw - 10, 79);
    // Taken after the button has its new size, and needed before UpdateButtonPicture composes for
    // it.
    picButtonSize = hovEject->size();
    nctLeftLevel->setGeometry(sw - 18, 4, 6, 56);
    nctRightLevel->setGeometry(sw - 11, 4, 6, 56);
}

void uRecorder3::LayOut() {
    // The height is fixed, and only the width is the host's choice. A wrong height is corrected by
    // a resize, whose event calls LayOut again and does the remaining work, hence the return.
    const int held = Whole(faces::kFaceHeightTwips / kit_.TwipsPerPixelY());
    if (height() != held) {
        resize(width(), held);
        return;
    }
    // Without a recorder nothing is composed or moved, and the parts keep the places the
    // constructor gave them.
    if (!clsRecorder) return;
    DrawFace();
    placeParts(width(), height());
    // Last, because the picture is composed for the button size that placeParts has just stored.
    UpdateButtonPicture();
}

void uRecorder3::resizeEvent(QResizeEvent*) { LayOut(); }

void uRecorder3::showEvent(QShowEvent*) {
    // In a designer the face is laid out on showing and the panel is brought up as a sample, since
    // no recorder event will do it.
    if (!UserMode) {
        LayOut();
        pnlReady->show();
    }
    UpdateTimeDisplay();
}

void uRecorder3::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    // Copies just the exposed rectangle from the back buffer, at the same place in both. A small
    // update such as the caption strip therefore costs only its own area.
    if (face_.isNull()) p.fillRect(rect(), ColourFromValue(faces::kFaceColour));
    else p.drawImage(event->rect().topLeft(), face_, event->rect());
}

} // namespace orvale
