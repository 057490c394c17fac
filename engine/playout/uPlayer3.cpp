// The player face's parts, layout, properties and commands.  What it shows
// and how it follows the player is in uPlayer3Display.cpp.
#include "engine/playout/uPlayer3.h"
#include "engine/core/SystemColour.h"
#include "cartbank/PropertyBag.h"
#include "components/helpers/GeneralHelper.h"
#include "engine/controls/HoverCommand.h"
#include "engine/controls/NCTAmpBar2.h"
#include "engine/controls/frmGraphicsHolder.h"
#include "engine/controls/uPanel3.h"
#include "engine/core/LocalisationFN.h"
#include "engine/playout/cBasePlayer.h"
#include "engine/playout/cPlayer.h"
#include "engine/playout/iPlayerCallback.h"
#include "platform/VbMouse.h"
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace orvale {
namespace {

// Both limits belong to the band: y 65 and y 84 are inside. Mouse events in it are kept from the
// host, and bandSeek() works only there.
constexpr int kBandTop = 65, kBandBottom = 84;
constexpr int16_t kDragEnter = 0, kDragLeave = 1, kDragOver = 2;

bool inBand(float y) { return y >= kBandTop && y <= kBandBottom; }



void setLabelColours(QLabel* label, int32_t text, int32_t back, bool transparent = false) {
    // Starts from the label's present palette so that its other colour roles survive. With
    // transparent set, the back colour is stored but not painted.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, ColourFromValue(text));
    palette.setColor(QPalette::Window, ColourFromValue(back));
    label->setPalette(palette);
    label->setAutoFillBackground(!transparent);
}

// The position marker: an upward pointer 13 pixels wide.
QPixmap markerPicture() {
    QImage image(13, 7, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so the clear has to come before any drawing.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath path;
    path.moveTo(6.5, 0.5);
    path.lineTo(12.5, 6.5);
    path.lineTo(0.5, 6.5);
    path.closeSubpath();
    p.setPen(QPen(QColor(20, 24, 60), 1));
    p.setBrush(Qt::white);
    p.drawPath(path);
    return QPixmap::fromImage(image);
}

// The lock shown over a locked player: a padlock on red.
QPixmap lockPicture() {
    QImage image(61, 61, QImage::Format_RGB32);
    image.fill(QColor(200, 0, 0));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(Qt::white, 5));
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, so 180 * 16 is the upper half of the
    // ellipse. It ends at y 22 (9 plus half of 26), at x 19 and 42, just where the two straight
    // legs begin.
    p.drawArc(QRectF(19, 9, 23, 26), 0, 180 * 16);
    p.drawLine(QPointF(19, 22), QPointF(19, 29));
    p.drawLine(QPointF(42, 22), QPointF(42, 29));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(13, 28, 35, 25), 3, 3);
    // The keyhole is painted in the background's red so that it looks cut out of the white body.
    p.setBrush(QColor(200, 0, 0));
    p.drawEllipse(QRectF(27, 34, 7, 7));
    p.drawRect(QRectF(29, 39, 3, 8));
    return QPixmap::fromImage(image);
}

} // namespace

uPlayer3::uPlayer3(QWidget* parent) : QWidget(parent) {
    InitialiseLocaleInfo();
    font_ = faces::FaceFont(12, true);
    setAcceptDrops(true);
    // With this attribute Qt does not clear the background first, so paintEvent() has to cover the
    // whole exposed area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(false);
    // The parts must exist before LayOut() runs, since it moves and measures them without checking
    // for null.
    makeParts();
    // PopupMenu and StartDrag are replaceable callables; sweepAction() and startOwnDrag() go
    // through them instead of opening a menu or drag directly.
    PopupMenu = [](QMenu& menu, QPoint at) { menu.exec(at); };
    StartDrag = [this] {
        auto* drag = new QDrag(this);
        // Qt does not start a drag that has no mime data object, so an empty one is attached. Qt
        // deletes the QDrag itself once the drag is over.
        drag->setMimeData(new QMimeData);
        drag->exec(Qt::CopyAction | Qt::MoveAction);
    };
    resize(399, 118);
    // A hidden widget gets its resize event only when it is shown, so the first layout is asked
    // for here.
    LayOut();
}

uPlayer3::~uPlayer3() {
    // Disconnecting first keeps the signals of a terminating player from reaching a face that is
    // being destroyed. A player the face does not own is left running.
    for (auto& c : playerConnections_) QObject::disconnect(c);
    if (OwnsPlayer && clsPlayer) clsPlayer->Terminate();
}

void uPlayer3::makeParts() {
    // Builds a button that hands drags over it to the host in the face's coordinates. The effect
    // travels by reference, so what the host sets there gets back to the button.
    auto hover = [this](const char* name, int w, int h) {
        auto* b = new HoverCommand(this);
        b->setObjectName(QLatin1String(name));
        b->SetBackColour(faces::kFaceColour);
        b->resize(w, h);
        connect(b, &HoverCommand::OLEDragOver,
                [this, b](const QMimeData* data, int32_t& effect, int16_t button, int16_t shift, float x, float y,
                          int16_t state) {
                    float fx = x + b->x(), fy = y + b->y();
                    emit OLEDragOver(data, effect, button, shift, fx, fy, state);
                });
        connect(b, &HoverCommand::OLEDragDrop,
                [this, b](const QMimeData* data, int32_t& effect, int16_t button, int16_t shift, float x, float y) {
                    float fx = x + b->x(), fy = y + b->y();
                    emit OLEDragDrop(data, effect, button, shift, fx, fy);
                });
        return b;
    };
    hovPlay = hover("hovPlay", 95, 25);
    hovPause = hover("hovPause", 95, 25);
    hovCue = hover("hovCue", 95, 25);
    hovEject = hover("hovEject", 95, 25);
    hovSweep = hover("hovSweep", 18, 18);
    hovSweep->SetToolTipText(QStringLiteral("Super-Sweep"));
    hovInfo = hover("hovInfo", 18, 18);
    hovInfo->SetToolTipText(QStringLiteral("Display Cart Information"));
    hovSweep->hide();
    hovInfo->hide();
    // The numbers are the cases of transport(): 0 play, 1 pause, 2 cue, and 3, its default case,
    // eject.
    connect(hovPlay, &HoverCommand::Click, this, [this] { transport(0); });
    connect(hovPause, &HoverCommand::Click, this, [this] { transport(1); });
    connect(hovCue, &HoverCommand::Click, this, [this] { transport(2); });
    connect(hovEject, &HoverCommand::Click, this, [this] { transport(3); });
    connect(hovInfo, &HoverCommand::MouseDown, this, [this] { emit InfoClicked(); });
    connect(hovSweep, &HoverCommand::MouseDown, this, [this] { sweepAction(); });

    // The filter and the drop flag belong together: the label receives the drag itself, and
    // eventFilter() passes it on as the face's own. The size set here is provisional, as LayOut()
    // sets the final geometry.
    auto label = [this](const char* name, const QString& text, double points, Qt::Alignment align, int height) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        l->setFont(faces::FaceFont(points, true));
        l->setAlignment(align | Qt::AlignVCenter);
        l->resize(58, height);
        l->setAcceptDrops(true);
        l->installEventFilter(this);
        return l;
    };
    lblTimePlayed = label("lblTimePlayed", QStringLiteral("00:00"), 14.25, Qt::AlignHCenter, 22);
    lblTimeRemaining = label("lblTimeRemaining", QStringLiteral("00:00"), 14.25, Qt::AlignHCenter, 22);
    lblEnding = label("lblEnding", QString(), 9.75, Qt::AlignRight, 16);
    setLabelColours(lblTimePlayed, textColour_, faces::kFaceColour);
    setLabelColours(lblTimeRemaining, textColour_, faces::kFaceColour);
    setLabelColours(lblEnding, textColour_, faces::kSunkenColour);
    lblEnding->resize(52, 16);

    picLargeTime = new QLabel(this);
    picLargeTime->setObjectName(QStringLiteral("picLargeTime"));
    picLargeTime->setAcceptDrops(true);
    picLargeTime->installEventFilter(this);
    picLargeTime->setAlignment(Qt::AlignCenter);
    picLargeTime->hide();
    // This label sits inside picLargeTime and covers it, so it needs its own filter. It is not a
    // direct child of the face, and Part() finds it only with its second, deeper search.
    lblLargeTime = new QLabel(picLargeTime);
    lblLargeTime->setObjectName(QStringLiteral("lblLargeTime"));
    lblLargeTime->setFont(faces::FaceFont(24, true));
    lblLargeTime->setAlignment(Qt::AlignCenter);
    lblLargeTime->setAcceptDrops(true);
    lblLargeTime->installEventFilter(this);
    setLabelColours(lblLargeTime, 0x00FFFFFF, 0, true);

    pnlReserved = new uPanel3(this);
    pnlReserved->setObjectName(QStringLiteral("pnlReserved"));
    pnlReserved->resize(157, 17);
    pnlReserved->SetFont(faces::FaceFont(8.25, false));
    pnlReserved->SetTextColour(0x0000FFFF);
    pnlReserved->SetCaption(QStringLiteral("Reserved"));
    pnlReserved->hide();

    picLocked = new QLabel(this);
    picLocked->setObjectName(QStringLiteral("picLocked"));
    picLocked->setPixmap(lockPicture());
    picLocked->setGeometry(100, 4, 61, 61);
    picLocked->hide();

    picPosition = new QLabel(this);
    picPosition->setObjectName(QStringLiteral("picPosition"));
    picPosition->setPixmap(markerPicture());
    picPosition->resize(picPosition->pixmap().size());
    picPosition->installEventFilter(this);
    picPosition->hide();
    // Needs the width set just above. The picture is 13 wide, so this is 7 - 6.5 = 0.5 before
    // Whole(). It is the marker's left edge at the start of the bar, and markerMove() measures
    // from it.
    MarkerOffset = Whole(7 - picPosition->width() / 2.0);
    MarkerTop = 78;

    nctLeftLevel = new NCTAmpBar2(this);
    nctLeftLevel->setObjectName(QStringLiteral("nctLeftLevel"));
    nctRightLevel = new NCTAmpBar2(this);
    nctRightLevel->setObjectName(QStringLiteral("nctRightLevel"));
    nctLeftLevel->SetMeterColour(faces::kSunkenColour);
    nctRightLevel->SetMeterColour(faces::kSunkenColour);

    picButtonSize = QSize(95, 25);
    mnuSweepPopup = new QMenu(this);
    mnuSweepPopup->setObjectName(QStringLiteral("mnuSweepPopup"));
    QAction* first = mnuSweepPopup->addAction(QStringLiteral("Player1"));
    // The player number is read from the action's data when it is triggered, not now, because
    // sweepAction() rewrites the data each time it fills the menu.
    connect(first, &QAction::triggered, this, [this, first] { linkSweeper(first->data().toString()); });

    // The sweep button starts unlinked.
    const auto& small = controls::frmGraphicsHolder::Instance().List(QStringLiteral("imgSmallButtons"));
    hovSweep->SetPictures(small.Image(QStringLiteral("dissupersweep")), small.Image(QStringLiteral("supersweep")),
                          small.Image(QStringLiteral("supersweep")));
    hovInfo->SetPictures(small.Image(QStringLiteral("info")), small.Image(QStringLiteral("info")),
                         small.Image(QStringLiteral("disinfo")));
}

QWidget* uPlayer3::Part(const QString& name) const {
    if (name == QLatin1String("mnuSweepPopup")) return mnuSweepPopup;
    // The face's own parts win over a part of the same name nested deeper. An unknown name gives
    // null.
    return findChild<QWidget*>(name, Qt::FindDirectChildrenOnly)
               ? findChild<QWidget*>(name, Qt::FindDirectChildrenOnly)
               : findChild<QWidget*>(name);
}

// ---- properties ------------------------------------------------------------

void uPlayer3::SetTextColour(int32_t colour) {
    // The labels carry their own palettes, so each is recoloured here besides the redraw of the
    // face. The large time label keeps its fixed white.
    textColour_ = colour;
    setLabelColours(lblTimePlayed, colour, faces::kFaceColour);
    setLabelColours(lblTimeRemaining, colour, faces::kFaceColour);
    setLabelColours(lblEnding, colour, faces::kSunkenColour);
    DrawFace();
}

void uPlayer3::SetCaptionColour(int32_t colour) {
    captionColour_ = colour;
    DrawFace();
}

void uPlayer3::SetProcessCommands(bool value) {
    // This gates only the calls to the player. The clicked and seek signals go out either way, so
    // with it off a host can carry out the commands itself.
    processCommands_ = value;
    emit PropertyChanged(QStringLiteral("ProcessCommands"));
}

void uPlayer3::SetDisplayDescription(bool value) {
    displayDescription_ = value;
    DrawDisplayBox();
    emit PropertyChanged(QStringLiteral("DisplayDescription"));
}

void uPlayer3::SetDisplayHDReference(bool value) {
    displayHDReference_ = value;
    DrawDisplayBox();
    emit PropertyChanged(QStringLiteral("DisplayHDReference"));
}

void uPlayer3::designPlayer() {
    // Makes a stand-alone player only outside UserMode and only if none is bound, so repeated
    // calls do no harm. OwnsPlayer obliges the destructor or SetPlayer() to terminate it.
    if (UserMode || clsPlayer) return;
    clsPlayer = std::make_shared<cPlayer>();
    clsPlayer->SetReference(1);
    OwnsPlayer = true;
}

void uPlayer3::InitProperties() {
    designPlayer();
    font_.setStyleStrategy(QFont::PreferDefault);
    StoredOLEDragMode = 0;
    SetTextColour(0x00FFFFFF);
    SetCaptionColour(0x00FFFFFF);
    // Set directly and not through the setters, so no PropertyChanged goes out for defaults.
    processCommands_ = true;
    displayDescription_ = false;
    displayHDReference_ = true;
}

void uPlayer3::ReadProperties(iPropertyBag& bag) {
    designPlayer();
    StoredOLEDragMode = int16_t(props::ReadLong(bag, QStringLiteral("OLEDragMode"), 0));
    // The text colour is not among the stored properties; loading puts it back to white.
    SetTextColour(0x00FFFFFF);
    SetCaptionColour(props::ReadLong(bag, QStringLiteral("CaptionColour"), 0x00FFFFFF));
    processCommands_ = props::ReadBool(bag, QStringLiteral("ProcessCommands"), true);
    displayDescription_ = props::ReadBool(bag, QStringLiteral("DisplayDescription"), false);
    displayHDReference_ = props::ReadBool(bag, QStringLiteral("DisplayHDReference"), true);
}

// The last argument of each call is the default, and it equals the one ReadProperties() falls back
// on. Change them in pairs, or a bag that lacks the entry will load as something else.
void uPlayer3::WriteProperties(iPropertyBag& bag) const {
    props::Write(bag, QStringLiteral("OLEDragMode"), int32_t(StoredOLEDragMode), 0);
    props::Write(bag, QStringLiteral("CaptionColour"), captionColour_, 0x00FFFFFF);
    props::Write(bag, QStringLiteral("ProcessCommands"), processCommands_, true);
    props::Write(bag, QStringLiteral("DisplayDescription"), displayDescription_, false);
    props::Write(bag, QStringLiteral("DisplayHDReference"), displayHDReference_, true);
}

namespace {

// Pixels to the container's scale: 1 twips, 2 points, 3 pixels, 5 inches,
// 6 millimetres, 7 centimetres; anything else (or none) twips.
double toScale(double pixels, double twipsPerPixel, int16_t mode) {
    // Goes through twips because the other units are fixed multiples of them: 20 to a point, 1440
    // to an inch. 100 pixels at 15 twips each are 1500 twips, or 75 points. Mode 3 gives the
    // pixels back unchanged.
    const double twips = pixels * twipsPerPixel;
    switch (mode) {
    case 2: return twips / 20.0;
    case 3: return pixels;
    case 5: return twips / 1440.0;
    case 6: return twips / 56.692913;
    case 7: return twips / 566.92913;
    default: return twips;
    }
}

} // namespace

int32_t uPlayer3::ScreenLeft() const {
    // Horizontal measures use the X factor and vertical ones the Y factor, as the two may differ.
    return Whole(toScale(mapToGlobal(QPoint(0, 0)).x(), kit_.TwipsPerPixelX(), ContainerScaleMode));
}
int32_t uPlayer3::ScreenTop() const {
    return Whole(toScale(mapToGlobal(QPoint(0, 0)).y(), kit_.TwipsPerPixelY(), ContainerScaleMode));
}
int32_t uPlayer3::ScreenWidth() const { return Whole(toScale(width(), kit_.TwipsPerPixelX(), ContainerScaleMode)); }
int32_t uPlayer3::ScreenHeight() const { return Whole(toScale(height(), kit_.TwipsPerPixelY(), ContainerScaleMode)); }

// ---- binding -----------------------------------------------------------------

void uPlayer3::SetPlayer(const std::shared_ptr<cPlayer>& player) {
    // A null player is ignored and the present binding stays as it is.
    if (!player) return;
    // Comes before Terminate() so that the old player's last signals no longer reach the face. It
    // also keeps a second call with the same player from connecting everything twice.
    for (auto& c : playerConnections_) QObject::disconnect(c);
    playerConnections_.clear();
    // An owned player is ended only when a different one replaces it; binding the same one again
    // keeps it alive and owned.
    if (OwnsPlayer && clsPlayer && clsPlayer != player) {
        clsPlayer->Terminate();
        OwnsPlayer = false;
    }
    clsPlayer = player;
    connectPlayer();
    // Signals sent before the connection are lost, so the handler for the player's present state
    // is called by hand.
    bringInLine();
    // The whole background, so the new player's number shows at once (it
    // also redraws the display box).
    DrawFace();
    UpdateTimeDisplay();
}

// Every connection is kept in playerConnections_, which SetPlayer() and the destructor use to cut
// them. A connection added here without being stored would outlive a change of player.
void uPlayer3::connectPlayer() {
    cPlayer* p = clsPlayer.get();
    auto& c = playerConnections_;
    c.push_back(connect(p, &cPlayer::Opened, this, &uPlayer3::onOpened));
    c.push_back(connect(p, &cPlayer::Cued, this, &uPlayer3::onCued));
    c.push_back(connect(p, &cPlayer::Closed, this, &uPlayer3::onClosed));
    c.push_back(connect(p, &cPlayer::Locked, this, &uPlayer3::onLocked));
    c.push_back(connect(p, &cPlayer::Unlocked, this, &uPlayer3::onUnlocked));
    for (auto signal : {&cPlayer::SetPlayHookMode, &cPlayer::ClearPlayHookMode, &cPlayer::SetPreviewMode,
                        &cPlayer::ClearPreviewMode})
        c.push_back(connect(p, signal, this, &uPlayer3::DrawDisplayBox));
    c.push_back(connect(p, &cPlayer::ListCurrentItemChanged, this, [this](int16_t) { DrawDisplayBox(); }));
    c.push_back(connect(p, &cPlayer::PositionChanged, this, [this](float, bool) {
        UpdateTimeDisplay();
        // The display box follows the position only in play hook mode; otherwise a position change
        // updates just the times.
        if (clsPlayer && clsPlayer->PlayHookMode()) DrawDisplayBox();
    }));
    c.push_back(connect(p, &cPlayer::PlayerEvent, this,
                        [this](enPlayerEvent code, float, float) { onPlayerEvent(int32_t(code)); }));
    c.push_back(connect(p, &cPlayer::LevelChanged, this, &uPlayer3::onLevelChanged));
    // LinkedToPlayer also names the query that sweepAction() calls without arguments, so the
    // signal has to be picked by its signature.
    c.push_back(connect(p, qOverload<cBasePlayer*, bool>(&cPlayer::LinkedToPlayer), this, [this](cBasePlayer* linked, bool) { onLinked(linked); }));
    c.push_back(connect(p, &cPlayer::PlayerLinkCleared, this, &uPlayer3::onLinkCleared));
    c.push_back(connect(p, &cPlayer::Reserved, this,
                        [this](int32_t, const QString& caption) { onReserved(caption); }));
    c.push_back(connect(p, &cPlayer::ReservationCleared, this, [this](int32_t) { onReservationCleared(); }));
}

void uPlayer3::bringInLine() {
    switch (clsPlayer->Status()) {
    case psLocked:
        // A locked player is first shown as closed and then locked, so onLocked() starts from the
        // closed face and not from what the previous player left.
        onClosed();
        onLocked();
        break;
    case psCued: onCued(); break;
    case psOpen: onOpened(); break;
    case psClosed: onClosed(); break;
    // For other states no handler runs, and only the redraw and time update at the end of
    // SetPlayer() apply.
    default: break;
    }
}

// The guard that lets the commands, mouse handlers and sweep code use clsPlayer and its hdItem()
// without further null checks.
bool uPlayer3::hasCart() const { return clsPlayer && clsPlayer->hdItem(); }

// ---- commands ------------------------------------------------------------------

void uPlayer3::transport(int button) {
    if (!hasCart()) return;
    const std::shared_ptr<cPlayer> player = clsPlayer;   // held through the player's own events
    switch (button) {
    case 0:
        // In each case the signal goes out before the command. A directly connected host handler
        // therefore runs first, and since processCommands_ is read afterwards, it can still switch
        // the command off.
        emit PlayClicked();
        if (processCommands_) player->PlayItem(nullptr, -1);
        break;
    case 1:
        emit PauseClicked();
        if (processCommands_) player->PauseItem();
        break;
    case 2:
        // Leaves before the signal, so a cue press on a closed player is not reported to the host
        // either.
        if (player->Status() == psClosed) return;
        emit CueClicked();
        if (processCommands_) player->CueItem(nullptr, -1);
        break;
    default:
        emit CloseClicked();
        if (processCommands_) player->CloseItem();
        break;
    }
}

// ---- layout ----------------------------------------------------------------------

void uPlayer3::resizeEvent(QResizeEvent*) { LayOut(); }

void uPlayer3::showEvent(QShowEvent*) {
    if (!UserMode) LayOut();
}

void uPlayer3::LayOut() {
    // The face has a fixed height. Any other height is corrected with resize(), and the resulting
    // resizeEvent() calls LayOut() again, so this pass stops instead of placing parts for the
    // wrong size.
    const int held = Whole(faces::kFaceHeightTwips / kit_.TwipsPerPixelY());
    if (height() != held) {
        resize(width(), held);
        return;
    }
    DrawFace();
    const int sw = width(), sh = height();
    layout_ = faces::LayoutPlayerFace(sw, sh, LongCart, TimeLabelWidth, hovPlay->height());
    pnlReserved->move(layout_.ReservedLeft, 4);
    lblTimePlayed->setGeometry(layout_.TimeLabelLeft, 5, TimeLabelWidth, lblTimePlayed->height());
    lblTimeRemaining->setGeometry(layout_.TimeLabelLeft, 26, TimeLabelWidth, lblTimeRemaining->height());
    lblEnding->setGeometry(layout_.EndingLeft, 45, 52, lblEnding->height());
    hovSweep->move(2, 19);
    hovInfo->move(2, 38);
    nctLeftLevel->setGeometry(layout_.LeftMeterLeft, 4, 6, 58);
    nctRightLevel->setGeometry(layout_.RightMeterLeft, 4, 6, 58);
    // When the layout yields no button width, the four buttons keep their former place and size.
    // picButtonSize follows the new size before UpdateButtonPictures() runs.
    if (layout_.ButtonWidth > 0) {
        picButtonSize = QSize(layout_.ButtonWidth, hovPlay->height());
        HoverCommand* buttons[] = {hovPlay, hovPause, hovCue, hovEject};
        for (int i = 0; i < 4; ++i)
            buttons[i]->setGeometry(layout_.ButtonLefts[size_t(i)], layout_.ButtonTop, layout_.ButtonWidth,
                                    buttons[i]->height());
    }
    UpdateButtonPictures();
    // A visible large time is shown again so that it fits the new layout.
    if (largeTimeMode_ != ltmHidden) ShowLargeTime(largeTimeMode_);
}

void uPlayer3::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    // DrawFace() prepares face_ and painting only copies the exposed part of it. Until there is an
    // image, a plain fill covers the area.
    if (face_.isNull()) p.fillRect(rect(), ColourFromValue(faces::kFaceColour));
    else p.drawImage(event->rect().topLeft(), face_, event->rect());
}

// ---- mouse -------------------------------------------------------------------------

void uPlayer3::faceMouseDown(int16_t button, int16_t shift, float x, float y) {
    if (!inBand(y)) emit MouseDown(button, shift, x, y);
    if (!hasCart()) return;
    // Recorded before the call to faceMouseMove(), which then compares the press with itself and
    // starts no drag. A press with button 2 goes the same way and seeks at once, without waiting
    // for a movement.
    if (button == 1) PressX = x, PressY = y;
    faceMouseMove(button, shift, x, y);
}

void uPlayer3::faceMouseMove(int16_t button, int16_t shift, float x, float y) {
    if (!inBand(y)) emit MouseMove(button, shift, x, y);
    if (!hasCart()) return;
    // PressX is 0 when no press is pending, which is how faceMouseUp() and startOwnDrag() cancel
    // it. The drag starts once the pointer leaves the threshold of 5 around the press, unless the
    // cart's audio length is negative.
    if (button == 1 && PressX > 0) {
        if (!helpers::General().WithinDragThreshold(Whole(x), Whole(y), Whole(PressX), Whole(PressY), 5) &&
            clsPlayer->hdItem()->AudioLength() >= 0)
            startOwnDrag();
    } else if (button == 2) {
        bandSeek(button, x, y);
    }
}

void uPlayer3::faceMouseUp(int16_t button, int16_t shift, float x, float y) {
    if (!inBand(y)) emit MouseUp(button, shift, x, y);
    // Clears the pending press, so that a later movement cannot start a drag from an old position.
    if (hasCart() && button == 1) PressX = 0, PressY = 0;
}

void uPlayer3::startOwnDrag() {
    // The face carries no data of its own; whatever the drag does is the
    // platform's.  Ending the press first keeps the drag from starting twice.
    PressX = 0, PressY = 0;
    if (StartDrag) StartDrag();
}

void uPlayer3::bandSeek(int16_t button, float x, float y) {
    // The width check also guards the division below, for a bar that has not been given a size.
    if (PositionBarWidth <= 0 || button != 2 || !inBand(y) || !hasCart()) return;
    // The bar begins 5 pixels from the left. With a width of 200 and a total length of 180, x 105
    // is 100 pixels along and seeks to 90; x 3 is held at 0 and x 400 at 180.
    const double along = std::clamp(double(x) - 5.0, 0.0, double(PositionBarWidth));
    const float position = float(along / PositionBarWidth * clsPlayer->hdItem()->TotalLength);
    if (position != clsPlayer->SecondsPlayed()) {
        emit SeekClicked(2, position);
        // clsPlayer is tested again because a handler of SeekClicked may have run in between.
        if (processCommands_ && clsPlayer) clsPlayer->SetSecondsPlayed(position);
    }
    update();
}

void uPlayer3::markerPress(float x) {
    // Remembers where inside the marker it was grabbed, so that it follows the pointer without
    // jumping its left edge to it.
    MarkerGrabX = Whole(x);
    MarkerDragging = true;
}

void uPlayer3::markerMove(int16_t button, float x) {
    if (!MarkerDragging || PositionBarWidth <= 0 || !hasCart() || clsPlayer->Status() == psClosed) return;
    // x is relative to the marker, which moves along. A marker at 50, grabbed at 4 with the
    // pointer now at 10, goes to 50 + 10 - 4 = 56. The clamp keeps it on the bar.
    const int left = std::clamp(picPosition->x() + Whole(x) - MarkerGrabX, MarkerOffset, MarkerOffset + PositionBarWidth);
    picPosition->move(left, picPosition->y());
    update();
    const double f = double(left - MarkerOffset) / PositionBarWidth;
    // At the far right f is 1: the marker is drawn there but no seek is made.
    if (f >= 0 && f < 1) {
        // The report gives the fraction of the cart's audio length; the
        // player itself is moved to the same fraction of its total length.
        const std::shared_ptr<cHardDiskItem> cart = clsPlayer->hdItem();
        // Worked out before the signal, so a handler cannot alter the target. At f 0.5, a total
        // length of 180 and an audio length of 170 move the player to 90 and report 85.
        const float sought = float(f * cart->TotalLength);
        emit SeekClicked(button, float(f * cart->AudioLength()));
        if (processCommands_ && clsPlayer) clsPlayer->SetSecondsPlayed(sought);
    }
}

void uPlayer3::markerRelease() {
    // Nothing is sought on release, as markerMove() has already done so with each movement.
    MarkerGrabX = 0;
    MarkerDragging = false;
}

void uPlayer3::mousePressEvent(QMouseEvent* e) {
    faceMouseDown(platform::vb::MouseButtonCode(e->button()), platform::vb::ShiftCode(e->modifiers()),
                  float(e->position().x()), float(e->position().y()));
}

void uPlayer3::mouseMoveEvent(QMouseEvent* e) {
    // A move event has no single button that caused it, so the buttons held down are passed; press
    // and release pass the one that changed.
    faceMouseMove(platform::vb::MouseButtonCode(e->buttons()), platform::vb::ShiftCode(e->modifiers()),
                  float(e->position().x()), float(e->position().y()));
}

void uPlayer3::mouseReleaseEvent(QMouseEvent* e) {
    faceMouseUp(platform::vb::MouseButtonCode(e->button()), platform::vb::ShiftCode(e->modifiers()),
                float(e->position().x()), float(e->position().y()));
}

bool uPlayer3::eventFilter(QObject* watched, QEvent* event) {
    auto* part = qobject_cast<QWidget*>(watched);
    if (!part) return false;
    const auto type = event->type();
    // The marker: pressed, dragged, released.
    const bool mouseEvent =
        type == QEvent::MouseButtonPress || type == QEvent::MouseMove || type == QEvent::MouseButtonRelease;
    if (part == picPosition) {
        // Returning false leaves other events to normal handling; true below ends the marker's
        // mouse events here, so they do not reach the face as presses of its own.
        if (!mouseEvent) return false;
        auto* m = static_cast<QMouseEvent*>(event);
        if (type == QEvent::MouseButtonPress) markerPress(float(m->position().x()));
        else if (type == QEvent::MouseMove)
            markerMove(platform::vb::MouseButtonCode(m->buttons()), float(m->position().x()));
        else markerRelease();
        return true;
    }
    // mapTo() adds up the whole chain of parents, which the label inside picLargeTime needs. When
    // the face passes itself, the offset is zero.
    const QPoint offset = part->mapTo(this, QPoint(0, 0));
    // The time labels' mouse activity counts as the face's own.
    if ((part == lblTimePlayed || part == lblTimeRemaining) && mouseEvent) {
        auto* m = static_cast<QMouseEvent*>(event);
        const float x = float(m->position().x() + offset.x()), y = float(m->position().y() + offset.y());
        const int16_t shift = platform::vb::ShiftCode(m->modifiers());
        if (type == QEvent::MouseButtonPress) faceMouseDown(platform::vb::MouseButtonCode(m->button()), shift, x, y);
        else if (type == QEvent::MouseMove) faceMouseMove(platform::vb::MouseButtonCode(m->buttons()), shift, x, y);
        else faceMouseUp(platform::vb::MouseButtonCode(m->button()), shift, x, y);
        return true;
    }
    // Drags over and drops on the parts reach the host as the face's own.
    if (type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop) {
        // The drag enter and drag move events derive from QDropEvent, so this cast holds for the
        // three types. The effect starts as the proposed action and the host may change it through
        // the reference.
        auto* d = static_cast<QDropEvent*>(event);
        int32_t effect = int32_t(d->proposedAction());
        int16_t button = platform::vb::MouseButtonCode(d->buttons());
        int16_t shift = platform::vb::ShiftCode(d->modifiers());
        float x = float(d->position().x() + offset.x()), y = float(d->position().y() + offset.y());
        if (type == QEvent::Drop) {
            emit OLEDragDrop(d->mimeData(), effect, button, shift, x, y);
        } else {
            int16_t state = type == QEvent::DragEnter ? kDragEnter : kDragOver;
            emit OLEDragOver(d->mimeData(), effect, button, shift, x, y, state);
        }
        // A refused enter would make Qt send no moves, so the enter is accepted even with effect 0
        // and the refusal comes with the moves. A nonzero effect only means yes: the action
        // accepted is the proposed one.
        if (effect == 0 && type != QEvent::DragEnter) d->ignore();
        else d->acceptProposedAction();
        return true;
    }
    if (type == QEvent::DragLeave) {
        int32_t effect = 0;
        int16_t button = 0, shift = 0, state = kDragLeave;
        float x = 0, y = 0;
        // Leaving carries no data or position, so a host has to check the state before it uses the
        // data pointer.
        emit OLEDragOver(nullptr, effect, button, shift, x, y, state);
        return true;
    }
    return false;
}

// The four handlers reuse the filter with the face as its own part, so a drag over bare face and
// one over a label reach the host alike.
void uPlayer3::dragEnterEvent(QDragEnterEvent* e) { eventFilter(this, e); }
void uPlayer3::dragMoveEvent(QDragMoveEvent* e) { eventFilter(this, e); }
void uPlayer3::dragLeaveEvent(QDragLeaveEvent* e) { eventFilter(this, e); }
void uPlayer3::dropEvent(QDropEvent* e) { eventFilter(this, e); }

// ---- sweep -----------------------------------------------------------------------------

void uPlayer3::sweepAction() {
    if (!hasCart()) return;
    const std::shared_ptr<cPlayer> bound = clsPlayer;
    // The button works as a toggle: with a link in place it only removes that link. A new link is
    // offered only while this player is cued.
    if (bound->LinkedToPlayer()) {
        bound->RemoveSweeperPlayerLink(true);
        return;
    }
    if (bound->Status() != psCued) return;
    iPlayerCallback* set = bound->ParentPlayers();
    if (!set) return;
    const int16_t n = set->NumberPlayers();
    // Items 1 to n, all but the first hidden until filled.
    QList<QAction*> items = mnuSweepPopup->actions();
    // The menu only grows. Surplus entries from an earlier, larger set stay in it and are hidden
    // below, and the list is fetched again because actions() returns a copy.
    while (items.size() < n) {
        QAction* item = mnuSweepPopup->addAction(QString());
        connect(item, &QAction::triggered, this, [this, item] { linkSweeper(item->data().toString()); });
        items = mnuSweepPopup->actions();
    }
    for (qsizetype i = 1; i < items.size(); ++i) items[i]->setVisible(false);
    std::vector<faces::SweepPlayer> players;
    for (int16_t j = 1; j <= n; ++j) {
        const std::shared_ptr<cPlayer> player = set->Player(j);
        // Gaps in the set are skipped, but j is stored with each player, so the numbers stay
        // right.
        if (!player) continue;
        const auto cart = player->hdItem();
        players.push_back({j, player->SecondsPlayed(), player->Status(), cart != nullptr,
                           cart ? cart->ItemTitle : QString()});
    }
    const auto candidates = faces::SweepCandidates(players, bound->Reference(), bound->hdItem()->Extro());
    for (size_t k = 0; k < candidates.size() && qsizetype(k) < items.size(); ++k) {
        items[qsizetype(k)]->setText(candidates[k].Caption);
        // The data holds the player's number because the menu position is not enough: if players 2
        // and 5 qualify, they fill the first and second entries.
        items[qsizetype(k)]->setData(QString::number(candidates[k].Number));
        items[qsizetype(k)]->setVisible(true);
    }
    // A single candidate is linked without asking, several open the menu at the button's right
    // edge, and none does nothing.
    if (candidates.size() == 1) {
        linkSweeper(QString::number(candidates.front().Number));
    } else if (candidates.size() > 1) {
        PopupMenu(*mnuSweepPopup, mapToGlobal(QPoint(hovSweep->x() + hovSweep->width(), hovSweep->y())));
    }
}

void uPlayer3::linkSweeper(const QString& tag) {
    if (!clsPlayer) return;
    iPlayerCallback* set = clsPlayer->ParentPlayers();
    if (!set) return;
    bool isNumber = false;
    const double number = tag.toDouble(&isNumber);
    if (!isNumber || !(number > 0) || number > set->NumberPlayers()) return;
    const std::shared_ptr<cPlayer> main = set->Player(int16_t(Whole(number)));
    // The link is set on the chosen player, with this face's player as its sweeper, and not the
    // other way round.
    if (main && main->BasePlayer() && clsPlayer->BasePlayer())
        main->BasePlayer()->SetSweeperPlayerLink(clsPlayer->BasePlayer());
}

QStringList uPlayer3::SweepMenuItems() const {
    QStringList items;
    for (QAction* action : mnuSweepPopup->actions())
        if (action->isVisible()) items << action->text();
    return items;
}

void uPlayer3::ChooseSweepItem(int index) {
    const QList<QAction*> actions = mnuSweepPopup->actions();
    // The index counts from 1 over all entries. sweepAction() fills from the front, so it matches
    // the place in SweepMenuItems(); an index out of range is ignored.
    if (index >= 1 && index <= actions.size()) actions[index - 1]->trigger();
}

} // namespace orvale
