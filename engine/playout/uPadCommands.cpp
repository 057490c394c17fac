// The pad window's toolbar: its buttons and images, the commands behind
// them, the cart-list file dialogs and the start menu.
#include "cartbank/cAudioSettings.h"
#include "cartbank/cHardDiskItem.h"
#include "engine/playout/cPlayer.h"
#include "engine/playout/cPlayers.h"
#include "engine/controls/uPanel3.h"
#include "engine/playout/uPad.h"
#include "platform/UiService.h"
#include <QAction>
#include <QCursor>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QToolBar>

namespace orvale {
namespace {

// One table row gives a button its identity. The key names its image in ToolbarImage, becomes the
// action's object name that ToolbarButton searches, and selects the branch in ToolbarCommand, so
// one spelling must serve all three.
struct ToolbarButtonDefinition {
    const char* key;   // empty: a separator
    const char* toolTip;
    bool checkable;
};

// Rows appear on the toolbar in this order. A new key also needs an entry in ToolbarImage's list,
// a branch in drawGlyph and one in ToolbarCommand; without the first it shows no picture, without
// the last a click does nothing.
const ToolbarButtonDefinition kToolbar[] = {
    {"new", "Clear the Pad", false},
    {"open", "Load a Pad List File", false},
    {"save", "Save the Pad List to a file", false},
    {"", "", false},
    {"pause", "Add a \"Pause\" to the end of the Pad", false},
    {"loop", "Loop the Pad", true},
    {"hook", "Only play the hooks", true},
    {"", "", false},
    {"play", "Starts and Stops the Pad running", false},
    {"", "", false},
    {"export", "Export all the audio to a single cart", false},
};

const QString kListFilter = QStringLiteral("Cart Lists (*.CLS)");

// The dialog's default extension: a name without one gets ".CLS".
QString withListExtension(const QString& name) {
    // Any existing suffix is kept: "morning" becomes "morning.CLS", while "morning.txt" stays as
    // it is.
    return QFileInfo(name).suffix().isEmpty() ? name + QStringLiteral(".CLS") : name;
}

// The half-pixel coordinates put one-pixel lines on pixel centres, so they stay sharp under
// antialiasing. The outline cuts the top right corner and the two last lines draw the fold. The
// painter's pen and brush stay changed afterwards, so a caller drawing on top sets its own.
void drawPage(QPainter& p) {
    p.setPen(QColor(64, 64, 64));
    p.setBrush(Qt::white);
    QPainterPath page;
    page.moveTo(3.5, 1.5);
    page.lineTo(9.5, 1.5);
    page.lineTo(12.5, 4.5);
    page.lineTo(12.5, 14.5);
    page.lineTo(3.5, 14.5);
    page.closeSubpath();
    p.drawPath(page);
    p.drawLine(QPointF(9.5, 1.5), QPointF(9.5, 4.5));
    p.drawLine(QPointF(9.5, 4.5), QPointF(12.5, 4.5));
}

// All shapes are laid out for a 16 x 16 canvas. A key without a branch draws nothing.
void drawGlyph(QPainter& p, const QString& key) {
    p.setRenderHint(QPainter::Antialiasing);
    const QColor dark(32, 32, 32), green(0, 150, 0), red(200, 0, 0), blue(0, 70, 170);
    if (key == QLatin1String("new")) {
        drawPage(p);
    } else if (key == QLatin1String("open")) {
        p.setPen(QColor(120, 90, 0));
        p.setBrush(QColor(240, 200, 80));
        p.drawRect(QRectF(1.5, 4.5, 12, 9));
        p.setBrush(QColor(255, 225, 120));
        p.drawPolygon(QPolygonF({{3.5, 7.5}, {15.5, 7.5}, {13.5, 13.5}, {1.5, 13.5}}));
    } else if (key == QLatin1String("save")) {
        p.setPen(dark);
        p.setBrush(blue);
        p.drawRect(QRectF(1.5, 1.5, 13, 13));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4.5, 1.5, 7, 5));
        p.setBrush(QColor(200, 200, 200));
        p.drawRect(QRectF(4.5, 9.5, 7, 5));
    } else if (key == QLatin1String("pause")) {
        p.setPen(Qt::NoPen);
        p.setBrush(dark);
        p.drawRect(QRectF(4, 3, 3, 10));
        p.drawRect(QRectF(9, 3, 3, 10));
    } else if (key == QLatin1String("loop")) {
        p.setPen(QPen(blue, 2));
        p.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. This
        // one runs from 30 to 330 degrees and leaves a 60 degree gap on the right, with the
        // arrowhead at its upper end.
        p.drawArc(QRectF(2, 3, 12, 10), 30 * 16, 300 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(blue);
        p.drawPolygon(QPolygonF({{10, 2}, {15, 4}, {11, 7.5}}));
    } else if (key == QLatin1String("hook")) {
        p.setPen(QPen(dark, 2));
        p.setBrush(Qt::NoBrush);
        QPainterPath hook;
        hook.moveTo(10, 2);
        hook.lineTo(10, 10);
        // The half circle starts at (10, 10), where the shank ends, and sweeps clockwise through
        // the bottom to (4, 10), where the barb line begins. Moving one of the three means moving
        // the others.
        hook.arcTo(QRectF(4, 7, 6, 6), 0, -180);
        p.drawPath(hook);
        p.drawLine(QPointF(4, 10), QPointF(6, 8));
    } else if (key == QLatin1String("play")) {
        p.setPen(QColor(0, 90, 0));
        p.setBrush(green);
        p.drawPolygon(QPolygonF({{4, 2}, {13, 8}, {4, 14}}));
    } else if (key == QLatin1String("stop")) {
        p.setPen(QColor(110, 0, 0));
        p.setBrush(red);
        p.drawRect(QRectF(3.5, 3.5, 9, 9));
    } else if (key == QLatin1String("export")) {
        drawPage(p);
        p.setPen(QPen(green, 2));
        p.drawLine(QPointF(6, 9), QPointF(14, 9));
        p.drawLine(QPointF(11, 6), QPointF(14, 9));
        p.drawLine(QPointF(11, 12), QPointF(14, 9));
    } else if (key == QLatin1String("help")) {
        p.setPen(QPen(blue, 1));
        p.setBrush(QColor(220, 230, 255));
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        QFont f(QStringLiteral("Arial"));
        // A pixel size keeps the question mark fitted to the 16 pixel canvas whatever the screen's
        // resolution; a point size would vary with it.
        f.setPixelSize(11);
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("?"));
    } else if (key == QLatin1String("lt")) {
        p.setPen(Qt::NoPen);
        p.setBrush(dark);
        p.drawPolygon(QPolygonF({{11, 3}, {5, 8}, {11, 13}}));
    }
}

} // namespace

// The image, and a faint grey form of it for a disabled button (the
// platform's own disabled form of a mostly white image looks enabled).
QIcon uPad::ToolbarIcon(const QString& key) {
    const QImage image = ToolbarImage(key);
    // The loop below needs 32-bit pixels with colour not multiplied by alpha, because it sets grey
    // and alpha independently. An unknown key gives a null image of height 0, so the loop is
    // skipped and the icon has no picture.
    QImage faint = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < faint.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(faint.scanLine(y));
        for (int x = 0; x < faint.width(); ++x) {
            // Grey is squeezed into 96 to 181 and alpha cut to two fifths: opaque white becomes
            // grey 181 with alpha 102, opaque black grey 96 with alpha 102. Transparent pixels
            // stay transparent.
            const int grey = 96 + qGray(line[x]) / 3;
            line[x] = qRgba(grey, grey, grey, qAlpha(line[x]) * 2 / 5);
        }
    }
    QIcon icon(QPixmap::fromImage(image));
    icon.addPixmap(QPixmap::fromImage(faint), QIcon::Disabled);
    return icon;
}

QImage uPad::ToolbarImage(const QString& key) {
    static const QStringList keys{"help", "save", "new", "open", "hook", "loop", "export", "pause", "stop", "play", "lt"};
    // The match is case sensitive, unlike ToolbarButton's. An unknown key returns a null image.
    if (!keys.contains(key)) return {};
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it must be cleared before the glyph is drawn over
    // it.
    image.fill(Qt::transparent);
    QPainter p(&image);
    drawGlyph(p, key);
    return image;
}

// Builds the actions from kToolbar. pnlButtonsInner must exist first, as it becomes the toolbar's
// parent and so its owner.
void uPad::makeToolbar() {
    toolbarMain = new QToolBar(pnlButtonsInner);
    toolbarMain->setObjectName(QStringLiteral("toolbarMain"));
    toolbarMain->setIconSize(QSize(16, 16));
    toolbarMain->setMovable(false);
    // Tight, so that every button fits the control's minimum width.
    toolbarMain->setStyleSheet(QStringLiteral("QToolBar { background: transparent; border: none; spacing: 0px; padding: 0px; }"
                                              "QToolButton { padding: 0px; margin: 0px; }"));
    toolbarMain->layout()->setContentsMargins(0, 0, 0, 0);
    toolbarMain->layout()->setSpacing(0);
    for (const ToolbarButtonDefinition& b : kToolbar) {
        if (*b.key == 0) {
            toolbarMain->addSeparator();
            continue;
        }
        const QString key = QLatin1String(b.key);
        QAction* action = toolbarMain->addAction(ToolbarIcon(key), QString());
        action->setObjectName(key);
        action->setToolTip(QLatin1String(b.toolTip));
        action->setCheckable(b.checkable);
        // The key is captured by value because the loop's copy is gone when the click arrives. Qt
        // emits triggered for a user's click but not for setChecked, so the commands can set check
        // marks without calling themselves again.
        connect(action, &QAction::triggered, this, [this, key] { ToolbarCommand(key); });
    }
}

QAction* uPad::ToolbarButton(const QString& key) const {
    // Separators are passed over because their object name is empty and an empty key would
    // otherwise match one.
    for (QAction* action : toolbarMain->actions())
        if (!action->isSeparator() && action->objectName().compare(key, Qt::CaseInsensitive) == 0) return action;
    return nullptr;
}

void uPad::ToolbarCommand(const QString& key) {
    QAction* button = ToolbarButton(key);
    // A disabled or hidden button gives no command.
    if (!button || !button->isEnabled() || !button->isVisible() || !toolbarMain->isEnabled()) return;
    // The lookup above ignores case, so the key is lowered to match the branches below.
    const QString k = key.toLower();
    if (k == QLatin1String("new")) {
        clearPad();
    } else if (k == QLatin1String("open")) {
        LoadList(QString());
    } else if (k == QLatin1String("save")) {
        saveList();
    } else if (k == QLatin1String("pause")) {
        // AppendCart takes the flag by reference, so it needs a variable rather than a literal.
        bool update = true;
        AppendCart(QStringLiteral("-1"), update);
    } else if (k == QLatin1String("loop")) {
        // The run holds the state and the button follows it. A click has already flipped the check
        // mark, a direct call has not; setting it from LoopMode makes both end the same.
        run_.LoopMode = !run_.LoopMode;
        button->setChecked(run_.LoopMode);
    } else if (k == QLatin1String("hook")) {
        run_.SetHooksOnly(!run_.HooksOnly());
        button->setChecked(run_.HooksOnly());
    } else if (k == QLatin1String("play")) {
        togglePlay();
    } else if (k == QLatin1String("export")) {
        run_.ExportRun();
    }
}

void uPad::clearPad() {
    // An empty or running pad is left alone without a question.
    if (run_.Count() == 0 || run_.Running()) return;
    if (platform::Ui().MsgBox(QStringLiteral("Clear the Pad?"), platform::mb::YesNo | platform::mb::Question) !=
        platform::mb::Yes)
        return;
    run_.Clear();   // loop and hooks off, the run emptied, lengths 0
    // The check marks are reset by hand to agree with the cleared run. setChecked does not emit
    // triggered, so this does not switch the modes back on.
    for (const char* key : {"loop", "hook"})
        if (QAction* a = ToolbarButton(QLatin1String(key))) a->setChecked(false);
    setScrollValue(0);
    lblPadTimeRemain->setText(QString());
    UpdateDisplay();
    platform::Ui().SetWaitCursor(false);
}

QVariant uPad::LoadList(const QString& fName) {
    QString name = fName;
    // Only a name from the dialog gets the default extension; one given by the caller is used
    // unchanged. A cancelled dialog leaves the pad as it was. The returned variant is empty on
    // every path, so it says nothing about success.
    if (name.isEmpty()) {
        const auto chosen = platform::Ui().OpenFile(QStringLiteral("Select the file to Load into the Pad"),
                                                    QString(), kListFilter);
        if (!chosen || chosen->isEmpty()) return {};
        name = withListExtension(*chosen);
    }
    run_.LoadList(name);
    return {};
}

void uPad::saveList() {
    // Checked before the dialog opens, so the user is not asked for a file name in vain.
    if (run_.Count() == 0) {
        platform::Ui().MsgBox(QStringLiteral("There is nothing on the pad to save"), platform::mb::Exclamation);
        return;
    }
    const auto chosen =
        platform::Ui().SaveFile(QStringLiteral("Select the file to Save Pad the into"), QString(), kListFilter);
    if (!chosen || chosen->isEmpty()) return;
    const QString name = withListExtension(*chosen);
    if (!run_.SaveList(name))
        platform::Ui().MsgBox(QStringLiteral("The Pad List could not be saved to ") + name, platform::mb::Exclamation);
}

void uPad::togglePlay() {
    // The choice rests on the run's own state, not on the image the button shows.
    if (run_.Running())
        run_.StopRun();
    else
        run_.StartRun();
}

// The start menu: "Start after" each offered player's cart, then "Ignore
// items in players".  The menu's tag holds the choice: n, 0, or -1 when it
// was dismissed.
int32_t uPad::chooseStart(const std::vector<int16_t>& offered) {
    cPlayers* players = run_.Players();
    // Without players there is nothing to offer, and the caller gets the same -1 as for a
    // dismissed menu.
    if (!players) return -1;
    const int16_t count = players->AudioSettings() ? int16_t(players->AudioSettings()->NumberPlayers) : 0;
    // The menu object is reused, so the items of the last showing are removed first.
    mnuPadStartPopup->clear();
    for (int16_t n = 1; n <= count; ++n) {
        auto player = players->Player(n);
        // A player is shown only if it was offered, exists and holds a cart. With three players, 1
        // and 3 offered and 3 empty, only item 1 is visible; 2 and 3 are added hidden. The caption
        // below reads the cart only when this is true, which keeps it off a null pointer.
        const bool shown = std::find(offered.begin(), offered.end(), n) != offered.end() && player && player->hdItem();
        QAction* item = mnuPadStartPopup->addAction(
            shown ? cPadRun::StartMenuCaption(n, player->hdItem()->ItemTitle) : QString());
        item->setObjectName(QStringLiteral("mnuPadStartPlayer%1").arg(n));
        item->setData(int32_t(n));
        item->setVisible(shown);
    }
    mnuPadStartPopup->addSeparator()->setObjectName(QStringLiteral("mnuPadStartupSep"));
    QAction* ignore = mnuPadStartPopup->addAction(QStringLiteral("Ignore items in players"));
    ignore->setObjectName(QStringLiteral("mnuPadStartPlayersIgnore"));
    // Player numbers start at 1, so 0 is free to mean "ignore".
    ignore->setData(0);
    // Set before the menu opens, so that a dismissed menu yields -1 and not the choice of an
    // earlier showing.
    mnuPadStartPopup->setProperty("Tag", QStringLiteral("-1"));
    QAction* chosen = PopupMenu ? PopupMenu(*mnuPadStartPopup) : mnuPadStartPopup->exec(QCursor::pos());
    // PopupMenu may return any action, so the result counts only if it is a visible item of this
    // menu. Membership is tested before the action's own state is read. Choosing player 2 stores
    // "2", which is returned as 2.
    if (chosen && mnuPadStartPopup->actions().contains(chosen) && chosen->isVisible() && !chosen->isSeparator())
        mnuPadStartPopup->setProperty("Tag", QString::number(chosen->data().toInt()));
    return mnuPadStartPopup->property("Tag").toString().toInt();
}

} // namespace orvale
