// The controls of the station settings dialog, page by page.
#include "cartbank/OleColour.h"
#include "cartbank/uListSettings.h"
#include "engine/controls/uPanel3.h"
#include "engine/stationdb/frmDatabaseSettings.h"
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QValidator>
#include <QVBoxLayout>

namespace orvale {
namespace {

// A null name leaves the label without an object name, so it can't be looked up by name. That does
// for captions which nothing needs to reach after the page is built.
QLabel* label(const QString& text, QWidget* parent, const char* name = nullptr) {
    auto* l = new QLabel(text, parent);
    if (name) l->setObjectName(QString::fromLatin1(name));
    return l;
}

// A label with a sunken border, its text centred or at the left.
QLabel* borderedLabel(QWidget* parent, const char* name, Qt::Alignment alignment) {
    // The label starts empty and gets its text later. A caller passes only the horizontal
    // alignment, since the vertical centring is added below for all of them.
    QLabel* l = label(QString(), parent, name);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setAlignment(alignment | Qt::AlignVCenter);
    return l;
}

QCheckBox* check(const QString& text, QWidget* parent, const char* name) {
    auto* c = new QCheckBox(text, parent);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

// The most characters that can be typed or pasted into a box.  Unlike the
// box's own maximum length it leaves a longer text that loading writes (the
// underrun minutes "1.5" in a two-character box) as it is.
class LengthLimit : public QValidator {
public:
    // The validator's parent is the box it limits, so the two are destroyed together.
    LengthLimit(int limit, QObject* parent) : QValidator(parent), limit_(limit) {}
    // Only the length counts: with a limit of 3, "120" passes and "1200" is Invalid, which makes
    // QLineEdit undo the edit. A paste that is too long is therefore dropped whole, where a
    // maximum length would cut it to fit. Letters pass as well, so a number box still needs its
    // content checked when the dialog is accepted.
    State validate(QString& input, int&) const override { return input.size() <= limit_ ? Acceptable : Invalid; }

private:
    int limit_;
};

// A text box of at most `limit` typed characters (0: no limit), as wide as
// that many digits when it is a short number box.
QLineEdit* box(QWidget* parent, const char* name, int limit, int widthInDigits = 0) {
    // The limit and the width are independent: a box may take any length and still be five digits
    // wide, or take two characters and be drawn wider so that it lines up with its neighbours.
    auto* b = new QLineEdit(parent);
    b->setObjectName(QString::fromLatin1(name));
    // With a limit of 0 no validator is set at all. A LengthLimit of 0 would refuse every
    // character instead of allowing any number of them.
    if (limit > 0) b->setValidator(new LengthLimit(limit, b));
    // The width is measured in the box's own font: 3 gives the width of "000" plus 16 pixels.
    // Without a width the box is left to its layout.
    if (widthInDigits > 0)
        b->setFixedWidth(b->fontMetrics().horizontalAdvance(QString(widthInDigits, QLatin1Char('0'))) + 16);
    return b;
}

QComboBox* dropDown(QWidget* parent, const char* name, bool editable = false) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(editable);
    // The lists that stay empty while the pages are built get their entries later. This policy
    // makes a list recompute its width whenever its entries change, where Qt's default settles the
    // width at the first showing.
    c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return c;
}

QPushButton* button(const QString& text, QWidget* parent, const char* name) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    // Push buttons in a dialog are auto-default unless told otherwise, and one that gets the focus
    // then takes over the Enter key. Turning that off leaves Enter with the dialog's default
    // button, OK.
    b->setAutoDefault(false);
    return b;
}

QGroupBox* group(const QString& caption, QWidget* parent, const char* name) {
    auto* g = new QGroupBox(caption, parent);
    g->setObjectName(QString::fromLatin1(name));
    return g;
}

QWidget* page(QTabWidget* tabs, const QString& caption) {
    // The page is created without a parent because addTab takes it over, and the tab widget owns
    // it from then on. Tabs are appended, so the order in which the build methods run fixes each
    // page's index and must follow the Page enum. The tab widget itself must exist before the
    // first of them runs.
    auto* w = new QWidget;
    w->setAutoFillBackground(true);
    tabs->addTab(w, caption);
    return w;
}

uListSettings* listSettings(QWidget* parent, const char* name, int minimumHeight) {
    auto* l = new uListSettings(parent);
    l->setObjectName(QString::fromLatin1(name));
    // The height is a floor only: the list may still grow when its layout has room to give.
    l->setMinimumHeight(minimumHeight);
    return l;
}

// A row of controls: the texts and boxes in order, then room to the right.
QHBoxLayout* row(std::initializer_list<QWidget*> widgets) {
    // The layout has no parent yet and is owned by nobody until the caller hands it to addLayout,
    // so a row that is made must also be added. The widgets keep the parent they were created
    // with, which must be the widget that the outer layout belongs to.
    auto* r = new QHBoxLayout;
    for (QWidget* w : widgets) r->addWidget(w);
    // The stretch takes all the spare width. Without it the captions and boxes would be pulled
    // apart across the row and no longer read as one sentence.
    r->addStretch();
    return r;
}

} // namespace

// Qt moves the Tab key through widgets in the order of their creation unless told otherwise, so
// moving a creation line in these build methods also changes the keyboard order. The methods set
// captions, limits and places only; the stored values are filled in when the settings object is
// loaded.
void frmDatabaseSettings::buildGeneralPage() {
    QWidget* tab = page(tbsROTALINE, QStringLiteral("General "));
    fraGeneral = group(QStringLiteral("General Settings:"), tab, "fraGeneral");
    chkPlayAdvertsLoud = check(QStringLiteral("Play the adverts at the 'Sweeper Volume'"), fraGeneral, "chkPlayAdvertsLoud");
    chkJumpHomeWhenActivate =
        check(QStringLiteral("Jump \"Home\" before starting Automation"), fraGeneral, "chkJumpHomeWhenActivate");
    chkNewItemsStopAtEnd = check(QStringLiteral("Set new items to \"Stop\" in Live hours"), fraGeneral, "chkNewItemsStopAtEnd");
    lblSweeperStyle = label(QStringLiteral("Sweeper Style:"), fraGeneral, "lblSweeperStyle");
    listSweeperStyle = dropDown(fraGeneral, "listSweeperStyle");
    auto* general = new QVBoxLayout(fraGeneral);
    general->addWidget(chkPlayAdvertsLoud);
    general->addWidget(chkJumpHomeWhenActivate);
    general->addWidget(chkNewItemsStopAtEnd);
    general->addLayout(row({lblSweeperStyle, listSweeperStyle}));
    // The options list beside this group can make the grid row taller than the check boxes need.
    // The stretch keeps them together at the top.
    general->addStretch();

    fraOptions = group(QStringLiteral("Options:"), tab, "fraOptions");
    ctlOptions = listSettings(fraOptions, "ctlOptions", 110);
    (new QVBoxLayout(fraOptions))->addWidget(ctlOptions);

    fraSegue = group(QStringLiteral("Segue Editor/Voice Link Settings:"), tab, "fraSegue");
    chkSegueUpdateOnRecord = check(QStringLiteral("Update the Segue Display whilst recording new voice links"), fraSegue,
                                   "chkSegueUpdateOnRecord");
    // Three characters allow a preview of at most 999 seconds.
    txtSegPreviewLength = box(fraSegue, "txtSegPreviewLength", 3, 3);
    // Both cart number boxes take five characters, so 99999 is the highest number that can be
    // typed.
    txtVoiceLinkStartCart = box(fraSegue, "txtVoiceLinkStartCart", 5, 5);
    txtVoiceLinkEndcart = box(fraSegue, "txtVoiceLinkEndcart", 5, 5);
    chkVCLevelTrigger = check(QStringLiteral("Automatically start recording when the Audio Level rises above"), fraSegue,
                              "chkVCLevelTrigger");
    // Two characters end the range at 99: a level of 100 percent can't be typed.
    txtVCTriggerLevel = box(fraSegue, "txtVCTriggerLevel", 2, 2);
    lblLevelTriggerPercDesc = label(QStringLiteral("%"), fraSegue, "lblLevelTriggerPercDesc");
    lblAudioFormat = borderedLabel(fraSegue, "lblAudioFormat", Qt::AlignLeft);
    // The label is empty when it is built and would shrink to almost nothing, so the minimum width
    // keeps room for the description of the chosen format.
    lblAudioFormat->setMinimumWidth(260);
    cmdSelectAudioFormat = button(QStringLiteral("Choose"), fraSegue, "cmdSelectAudioFormat");
    auto* segue = new QVBoxLayout(fraSegue);
    segue->addWidget(chkSegueUpdateOnRecord);
    // The sentence is split round its box. The captions are created inside the braces, with the
    // group as parent, and nothing but their object names leads back to them. A caption that code
    // has to reach later needs a member, as the percent sign below has.
    segue->addLayout(row({label(QStringLiteral("When previewing the outgoing  track, play the previous"), fraSegue,
                                "lblSegPreviewLengthDesc"),
                          txtSegPreviewLength, label(QStringLiteral("seconds of the cart."), fraSegue,
                                                     "lblSegPreviewLengthSecs")}));
    segue->addLayout(row({label(QStringLiteral("The Segue Editor should stores new voice links between cart"), fraSegue,
                                "lblVoiceLinkStartCartDesc"),
                          txtVoiceLinkStartCart, label(QStringLiteral("and cart"), fraSegue, "lblVoiceLinkEndCartDesc"),
                          txtVoiceLinkEndcart}));
    segue->addLayout(row({chkVCLevelTrigger, txtVCTriggerLevel, lblLevelTriggerPercDesc}));
    segue->addLayout(row({label(QStringLiteral("Audio Format:"), fraSegue, "lblAudioFormatDesc"), lblAudioFormat,
                          cmdSelectAudioFormat}));

    fraMiscellaneous = group(QStringLiteral("Miscellaneous Settings:"), tab, "fraMiscellaneous");
    chkAutoRestart = check(QStringLiteral("If Orvale is shut down unexpectedly, automatically restart after"),
                           fraMiscellaneous, "chkAutoRestart");
    // The 0 means that any number of digits can be typed; the 5 sets only the visible width, and a
    // longer number scrolls inside the box.
    txtRestartSeconds = box(fraMiscellaneous, "txtRestartSeconds", 0, 5);
    (new QVBoxLayout(fraMiscellaneous))
        ->addLayout(row({chkAutoRestart, txtRestartSeconds,
                         label(QStringLiteral("seconds."), fraMiscellaneous, "lblRestartSecondsDesc")}));

    lblDatabaseLockingMode = borderedLabel(tab, "lblDatabaseLockingMode", Qt::AlignHCenter);
    // An empty label has next to no height of its own. One line of its font plus 8 pixels keeps
    // the strip at the same height before and after its text is set.
    lblDatabaseLockingMode->setMinimumHeight(lblDatabaseLockingMode->fontMetrics().height() + 8);

    // The grid has two columns: the general group and the options list share the first row, and
    // everything below spans both.
    auto* layout = new QGridLayout(tab);
    layout->addWidget(fraGeneral, 0, 0);
    layout->addWidget(fraOptions, 0, 1);
    layout->addWidget(fraSegue, 1, 0, 1, 2);
    layout->addWidget(fraMiscellaneous, 2, 0, 1, 2);
    layout->addWidget(lblDatabaseLockingMode, 3, 0, 1, 2);
    // Row 4 holds no widget and takes all the spare height. The tab widget makes every page as
    // tall as the tallest one, and without this row the groups would be stretched to fill the
    // difference.
    layout->setRowStretch(4, 1);
}

void frmDatabaseSettings::buildRAEPage() {
    QWidget* tab = page(tbsROTALINE, QStringLiteral("R-AE"));
    fraRAE = group(QStringLiteral("The following settings determine how the R Audio Engine plays audio, and controls segues:"),
                   tab, "fraRAE");
    // The limit counts characters and not digits, so in these time boxes a decimal point uses up
    // one of the five: "12.25" fits and "120.25" does not.
    txtPrecueTime = box(fraRAE, "txtPrecueTime", 5, 5);
    txtRAECalcRemainTime = box(fraRAE, "txtRAECalcRemainTime", 5, 5);
    chkFadeCartsAfterNext =
        check(QStringLiteral("Fade the current item after 'Go' is pressed, and take"), fraRAE, "chkFadeCartsAfterNext");
    txtGoFadeTime = box(fraRAE, "txtGoFadeTime", 5, 5);
    txtCartFadeTime = box(fraRAE, "txtCartFadeTime", 5, 5);
    comboFadeRules = dropDown(fraRAE, "comboFadeRules");
    comboFadeRules->setToolTip(
        QStringLiteral("Only songs that have a \"Fade\" ending type, and are marked as \"Fadeable\" will be faded early."));
    ctlRAEOptions = listSettings(fraRAE, "ctlRAEOptions", 170);
    // The two fade buttons exclude each other only because both have fraRAE as their parent: Qt
    // treats radio buttons with a common parent as one group. Moving one into a container of its
    // own would let both be chosen at once, and another radio button added to fraRAE would join
    // this pair.
    optFadeLast = new QRadioButton(QStringLiteral("Always Fade"), fraRAE);
    optFadeLast->setObjectName(QStringLiteral("optFadeLast"));
    txtMaxFadeTime = box(fraRAE, "txtMaxFadeTime", 5, 5);
    // This caption and the one for the other option are kept in members, unlike the captions made
    // inside the rows, so that code outside this method can reach them along with their boxes.
    lblMaxFadeTimeDesc = label(QStringLiteral("seconds off of the last fadeable track before fading others as well."),
                               fraRAE, "lblMaxFadeTimeDesc");
    optFadeEach = new QRadioButton(QStringLiteral("Fade at most"), fraRAE);
    optFadeEach->setObjectName(QStringLiteral("optFadeEach"));
    txtFadeEachTime = box(fraRAE, "txtFadeEachTime", 5, 5);
    lblFadeEachTimeDesc = label(
        QStringLiteral("seconds of each fadeable track, then fade the remainer of the last fadeable track."), fraRAE,
        "lblFadeEachTimeDesc");

    auto* rae = new QVBoxLayout(fraRAE);
    rae->addLayout(row({label(QStringLiteral("Cue the next item when there is less than"), fraRAE, "lblPrecueTimeDesc"),
                        txtPrecueTime,
                        label(QStringLiteral("seconds remaining on the current item"), fraRAE, "lblPrecueTimeSecs")}));
    rae->addLayout(row({label(QStringLiteral("Only recalculate timing if there is at least"), fraRAE,
                              "lblRAECalcRemainTimeDesc"),
                        txtRAECalcRemainTime,
                        label(QStringLiteral("seconds remaining on the current item"), fraRAE,
                              "lblRAECalcRemainTimeSecs")}));
    rae->addLayout(row({chkFadeCartsAfterNext, txtGoFadeTime, label(QStringLiteral("seconds"), fraRAE, "lblGoFadeTimeSecs")}));
    rae->addLayout(row({label(QStringLiteral("Take"), fraRAE, "lblCartFadeTimeDesc"), txtCartFadeTime,
                        label(QStringLiteral("seconds to completely fade out each track when using AutoFade or ForceFade"),
                              fraRAE, "lblCartFadeTimeSecs")}));
    rae->addLayout(row({label(QStringLiteral("Fading Rules:"), fraRAE, "lblFadeRulesDesc"), comboFadeRules}));
    // This line is not made with row(), whose closing stretch would compete with the list for the
    // width. Here the list has the only stretch factor and takes all that the caption leaves,
    // while the caption stays level with the top of the list.
    auto* options = new QHBoxLayout;
    options->addWidget(label(QStringLiteral("Options:"), fraRAE, "lblRAEOptionsDesc"), 0, Qt::AlignTop);
    options->addWidget(ctlRAEOptions, 1);
    rae->addLayout(options);
    rae->addLayout(row({optFadeLast, txtMaxFadeTime, lblMaxFadeTimeDesc}));
    rae->addLayout(row({optFadeEach, txtFadeEachTime, lblFadeEachTimeDesc}));

    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(fraRAE);
    layout->addStretch();
}

void frmDatabaseSettings::buildLogEntriesPage() {
    QWidget* tab = page(tbsROTALINE, QStringLiteral("Log Entries "));
    fraPlayers = group(QStringLiteral("Player Assignments and Log Colours:"), tab, "fraPlayers");
    auto* grid = new QGridLayout(fraPlayers);
    grid->setVerticalSpacing(2);
    const QString tip = QStringLiteral("Play Instant Carts using this player");

    // One row of the grid: a coloured panel across the row, the captions and
    // player lists on it and the row's colour button at its right.
    int gridRow = 0;
    // The members are passed by address so that one lambda can fill them, and a null pointer
    // leaves that part out of the row. The two lists go together: only `first` is tested, so a row
    // that passes it must pass `last` and both names as well. Likewise a panel needs its name.
    auto addRow = [&](const QString& caption, const char* name, QComboBox** first, const char* firstName,
                      QComboBox** last, const char* lastName, QFrame** panel, const char* panelName,
                      QPushButton** colour, const char* colourName) {
        // every row stands on a panel, so that the lists line up; the rows
        // with a colour fill theirs, the Seg Editing row has none
        auto* rowPanel = new QFrame(fraPlayers);
        rowPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
        if (panel) {
            *panel = rowPanel;
            rowPanel->setObjectName(QString::fromLatin1(panelName));
            // A frame normally lets its parent's background show through. Filling its own is what
            // makes a colour set in its palette visible across the row.
            rowPanel->setAutoFillBackground(true);
        }
        auto* line = new QHBoxLayout(rowPanel);
        line->setContentsMargins(4, 2, 4, 2);
        QLabel* text = label(caption, rowPanel, name);
        text->setToolTip(tip);
        // The caption has the row's only stretch factor and pushes the lists and the button to the
        // right edge. Each row is a layout of its own, so the lists form columns only while they
        // are equally wide from row to row and each row ends in a button of the same width.
        line->addWidget(text, 1);
        if (first) {
            *first = dropDown(rowPanel, firstName);
            *last = dropDown(rowPanel, lastName);
            QLabel* finish = label(QStringLiteral("and finish with"), rowPanel);
            finish->setToolTip(tip);
            line->addWidget(*first);
            line->addWidget(finish);
            line->addWidget(*last);
        }
        // The button is created even for a row without a colour, because its width is needed
        // there. Such a row has no name for it, and the empty string stands in so that a null
        // never reaches fromLatin1.
        QPushButton* change = button(QStringLiteral("Change Colour"), rowPanel, colourName ? colourName : "");
        line->addWidget(change);
        if (colour) {
            *colour = change;
        } else {
            // the row keeps the button's room, so its lists line up with the others
            QSizePolicy keep = change->sizePolicy();
            // A layout normally gives a hidden widget no room. Without this flag the Seg Editing
            // lists would slide to the right by the width of a button, out of line with the rows
            // above.
            keep.setRetainSizeWhenHidden(true);
            change->setSizePolicy(keep);
            // Hiding the button explicitly also keeps it hidden when the dialog is shown, since
            // showing a parent does not show children that were hidden this way.
            change->hide();
        }
        // The counter is captured by reference and moves on with each call, so the rows stand in
        // the order of the calls below: carts in row 0, Seg Editing in row 6.
        grid->addWidget(rowPanel, gridRow++, 0);
    };
    addRow(QStringLiteral("Carts/Links start with"), "lblCartsPlayers", &listCartsFirstPlayerOrder,
           "listCartsFirstPlayerOrder", &listCartsLastPlayerOrder, "listCartsLastPlayerOrder", &pnlCarts, "pnlCarts",
           &cmdCartsColour, "cmdCartsColour");
    addRow(QStringLiteral("Songs start with"), "lblSongsPlayers", &listSongsFirstPlayerOrder, "listSongsFirstPlayerOrder",
           &listSongsLastPlayerOrder, "listSongsLastPlayerOrder", &pnlSongs, "pnlSongs", &cmdSongsColour,
           "cmdSongsColour");
    addRow(QStringLiteral("Voice Links start with"), "lblVoiceLinksPlayers", &listVoiceLinksFirstPlayerOrder,
           "listVoiceLinksFirstPlayerOrder", &listVoiceLinksLastPlayerOrder, "listVoiceLinksLastPlayerOrder", &pnlLinks,
           "pnlLinks", &cmdVoiceLinksColour, "cmdVoiceLinksColour");
    addRow(QStringLiteral("Adverts start with"), "lblAdvertsPlayers", &listAdvertsFirstPlayerOrder,
           "listAdvertsFirstPlayerOrder", &listAdvertsLastPlayerOrder, "listAdvertsLastPlayerOrder", &pnlAdverts,
           "pnlAdverts", &cmdAdvertsColour, "cmdAdvertsColour");
    // This row and the next have a colour but no players, so the four list arguments are null and
    // only the caption and the button are made.
    addRow(QStringLiteral("\"Hour Starts\" and \"Formats\" log colour:"), "lblHourStartsColour", nullptr, nullptr,
           nullptr, nullptr, &pnlHourStarts, "pnlHourStarts", &cmdHourStartsColour, "cmdHourStartsColour");
    addRow(QStringLiteral("\"Commands\", \"Hardware\", \"Absolute Times\" and other entries log colour:"),
           "lblCommandsColour", nullptr, nullptr, nullptr, nullptr, &pnlCommands, "pnlCommands", &cmdCommandsColour,
           "cmdCommandsColour");
    // This row is the opposite case: it has players but no colour. Its panel is still created to
    // line up with the others, but no member refers to it.
    addRow(QStringLiteral("Seg Editing starts with"), "lblSegEditsPlayers", &listSegEditsFirstPlayerOrder,
           "listSegEditsFirstPlayerOrder", &listSegEditsLastPlayerOrder, "listSegEditsLastPlayerOrder", nullptr, nullptr,
           nullptr, nullptr);
    chkUseColoursFromCarts = check(
        QStringLiteral("Use the colours assigned to each carts rather than those above when displaying the log"),
        fraPlayers, "chkUseColoursFromCarts");
    // The counter stands at 7 after the seven rows, so the check box comes directly below the last
    // of them.
    grid->addWidget(chkUseColoursFromCarts, gridRow++, 0);
    // The pointers are copied, so this must stay below the addRow calls that set them; earlier it
    // would store nulls. Each kind takes two places, the first player at an even index and the
    // last player right after it: songs have 2 and 3, Seg Editing 8 and 9. Code that walks the
    // array depends on this order.
    playerLists_ = {listCartsFirstPlayerOrder,      listCartsLastPlayerOrder,      listSongsFirstPlayerOrder,
                    listSongsLastPlayerOrder,       listVoiceLinksFirstPlayerOrder, listVoiceLinksLastPlayerOrder,
                    listAdvertsFirstPlayerOrder,    listAdvertsLastPlayerOrder,    listSegEditsFirstPlayerOrder,
                    listSegEditsLastPlayerOrder};

    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(fraPlayers);
    layout->addStretch();
}

void frmDatabaseSettings::buildLogLayoutPage() {
    QWidget* tab = page(tbsROTALINE, QStringLiteral("Log Layout "));
    pnlLogOuter = new uPanel3(tab);
    pnlLogOuter->setObjectName(QStringLiteral("pnlLogOuter"));
    pnlLogInner = new uPanel3(pnlLogOuter);
    pnlLogInner->setObjectName(QStringLiteral("pnlLogInner"));
    picLog = new LogPreviewPicture(pnlLogInner);
    picLog->setObjectName(QStringLiteral("picLog"));
    // The size is fixed, so the drawing made for the picture has a known area of 560 by 120 pixels
    // that no layout changes.
    picLog->setFixedSize(560, 120);
    // The four buttons are children of the picture and belong to no layout. Nothing places them
    // automatically, so their positions have to be set by hand to match what is drawn around them.
    cmdSelectLogFont = button(QStringLiteral("Font"), picLog, "cmdSelectLogFont");
    cmdLogTextColour = button(QStringLiteral("Text Colour"), picLog, "cmdLogTextColour");
    // This button and the next belong to the highlighted entry. Two of the four buttons read "Text
    // Colour", so only their place on the picture tells the user which text each one changes.
    cmdLogHighlightBackColour = button(QStringLiteral("Back Colour"), picLog, "cmdLogHighlightBackColour");
    cmdLogHighlightTextColour = button(QStringLiteral("Text Colour"), picLog, "cmdLogHighlightTextColour");
    // Outside a layout a button does not take the size its caption asks for, so the width is set
    // here: the size hint plus 8 pixels.
    for (QPushButton* b : {cmdSelectLogFont, cmdLogTextColour, cmdLogHighlightBackColour, cmdLogHighlightTextColour})
        b->setFixedWidth(b->sizeHint().width() + 8);
    auto* inner = new QVBoxLayout(pnlLogInner);
    // The margins leave 3 pixels of the inner panel and 6 of the outer one visible round the
    // picture, which would otherwise cover both.
    inner->setContentsMargins(3, 3, 3, 3);
    inner->addWidget(picLog);
    auto* outer = new QVBoxLayout(pnlLogOuter);
    outer->setContentsMargins(6, 6, 6, 6);
    outer->addWidget(pnlLogInner);

    pnlLogInfo = new uPanel3(tab);
    pnlLogInfo->setObjectName(QStringLiteral("pnlLogInfo"));
    QFont infoFont(QStringLiteral("Arial"));
    infoFont.setPointSize(12);
    infoFont.setBold(true);
    pnlLogInfo->SetFont(infoFont);
    pnlLogInfo->SetCaption(QStringLiteral("Currently Playing Information"));
    pnlLogInfo->setMinimumHeight(44);
    cmdLogInfoFore = button(QStringLiteral("Change Text Colour"), pnlLogInfo, "cmdLogInfoFore");
    auto* info = new QHBoxLayout(pnlLogInfo);
    info->setContentsMargins(6, 6, 6, 6);
    // The caption belongs to the panel and is not an item of this layout. The stretch holds the
    // button at the right edge and leaves the rest of the panel for the caption.
    info->addStretch();
    info->addWidget(cmdLogInfoFore);

    fraLogLayoutOptions = group(QStringLiteral("Log Layout Options:"), tab, "fraLogLayoutOptions");
    ctlLogLayoutOptions = listSettings(fraLogLayoutOptions, "ctlLogLayoutOptions", 60);
    ctlLogLayoutOptions->setMaximumHeight(80);
    // The list's height is held between 60 and 80 pixels. The Maximum policy also stops the group
    // round it from growing past its size hint, so spare height goes to the stretch at the foot of
    // the page.
    fraLogLayoutOptions->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    (new QVBoxLayout(fraLogLayoutOptions))->addWidget(ctlLogLayoutOptions);

    auto* layout = new QVBoxLayout(tab);
    // The alignment keeps the outer panel at its own size in the middle of the page. Without it
    // the panel would spread over the full width while the picture inside stayed 560 pixels wide.
    layout->addWidget(pnlLogOuter, 0, Qt::AlignHCenter);
    layout->addWidget(pnlLogInfo);
    layout->addWidget(fraLogLayoutOptions);
    layout->addStretch();
}

void frmDatabaseSettings::buildHooksPage() {
    QWidget* tab = page(tbsROTALINE, QStringLiteral("Hooks"));
    fraHooks = group(QStringLiteral("Hook Options:"), tab, "fraHooks");
    txtHookStartCart = box(fraHooks, "txtHookStartCart", 5, 5);
    txtHookSeparatorCart = box(fraHooks, "txtHookSeparatorCart", 5, 5);
    txtHookEndCart = box(fraHooks, "txtHookEndCart", 5, 5);
    // Two characters allow at most 99 items. The box is still drawn five digits wide, like the
    // cart number boxes above it.
    txtHookNumberItems = box(fraHooks, "txtHookNumberItems", 2, 5);
    auto* grid = new QGridLayout(fraHooks);
    // The table copies the pointers, so the four boxes must already exist here. A new hook field
    // needs its creation above and an entry in this table, whose order is the order on the page.
    const std::pair<const char*, QLineEdit*> rows[] = {{"Hook Player Start Cart:", txtHookStartCart},
                                                       {"Hook Player Separator Cart:", txtHookSeparatorCart},
                                                       {"Hook Player End Cart:", txtHookEndCart},
                                                       {"Hook Player Number items:", txtHookNumberItems}};
    int r = 0;
    for (const auto& [caption, field] : rows) {
        grid->addWidget(label(QString::fromLatin1(caption), fraHooks), r, 0);
        // The row number moves on only here, after the caption has used it, so a caption and its
        // box share a row.
        grid->addWidget(field, r++, 1);
    }
    // Column 2 is empty and takes the spare width, which keeps the boxes next to their captions.
    grid->setColumnStretch(2, 1);
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(fraHooks);
    layout->addStretch();
}

void frmDatabaseSettings::buildBeaconRelayPage() {
    QWidget* tab = page(tbsROTALINE, QStringLiteral("Beacon/Relay"));
    fraOnAir = group(QStringLiteral("Beacon / Relay On-Air Control Options:"), tab, "fraOnAir");
    comboOnAirControl = dropDown(fraOnAir, "comboOnAirControl");
    // The entries have the indexes 0 for no computer, 1 for Beacon and 2 for Relay. Code that goes
    // by the index relies on this order, so a further kind belongs at the end.
    comboOnAirControl->addItems({QStringLiteral("There is no computer to connect to."),
                                 QStringLiteral("The computer is running Halvern Beacon."),
                                 QStringLiteral("The computer is running Orvale Relay.")});
    lblOnAirControlComputer = label(QStringLiteral("Computer Name/TCP-IP Address:"), fraOnAir, "lblOnAirControlComputer");
    // A computer name or address may be of any length, so the box has no limit, only a minimum
    // width.
    txtOnAirControlComputer = box(fraOnAir, "txtOnAirControlComputer", 0);
    txtOnAirControlComputer->setMinimumWidth(220);
    lblOnAirControlPort = label(QStringLiteral("Connect using:"), fraOnAir, "lblOnAirControlPort");
    comboOnAirControlPort = dropDown(fraOnAir, "comboOnAirControlPort");
    lblOnAirShowNextItemsCount =
        label(QStringLiteral("Number \"Next\" items to send:"), fraOnAir, "lblOnAirShowNextItemsCount");
    txtOnAirShowNextItemsCount = box(fraOnAir, "txtOnAirShowNextItemsCount", 0, 5);
    lblOnAirOptionsDesc = label(QStringLiteral("Other On-Air/Relay Options:"), fraOnAir, "lblOnAirOptionsDesc");
    // The minimum of 360 pixels affects more than this page: the tab widget is sized for its
    // largest page, so a tall list here makes the whole dialog taller.
    ctlOnAirOptions = listSettings(fraOnAir, "ctlOnAirOptions", 360);
    auto* grid = new QGridLayout(fraOnAir);
    grid->addWidget(label(QStringLiteral("What type of On-Air Controller are you using:"), fraOnAir,
                          "lblOnAirControlDesc"),
                    0, 0);
    // Column 1 takes the spare width, and a widget without an alignment would fill it. The left
    // alignment keeps the lists and boxes at their natural width; the options list is added
    // without one and does fill the column.
    grid->addWidget(comboOnAirControl, 0, 1, Qt::AlignLeft);
    grid->addWidget(lblOnAirControlComputer, 1, 0);
    grid->addWidget(txtOnAirControlComputer, 1, 1, Qt::AlignLeft);
    grid->addWidget(lblOnAirControlPort, 2, 0);
    grid->addWidget(comboOnAirControlPort, 2, 1, Qt::AlignLeft);
    grid->addWidget(lblOnAirShowNextItemsCount, 3, 0);
    grid->addWidget(txtOnAirShowNextItemsCount, 3, 1, Qt::AlignLeft);
    grid->addWidget(lblOnAirOptionsDesc, 4, 0, Qt::AlignTop);
    grid->addWidget(ctlOnAirOptions, 4, 1);
    grid->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(fraOnAir);
    layout->addStretch();
}

void frmDatabaseSettings::buildLogImportPage() {
    QWidget* tab = page(tbsROTALINE, QStringLiteral("Log Import"));
    // These are suggestions, since the lists that show them can be edited and another pattern
    // typed in. For 3 February 2021 they give 210203, 210302, 030221 and 020321 in this order, so
    // the same file name can be read as different dates when the wrong one is chosen.
    const QStringList formats{QStringLiteral("yymmdd"), QStringLiteral("yyddmm"), QStringLiteral("ddmmyy"),
                              QStringLiteral("mmddyy")};

    // The rows both log kinds have, in a grid of the group.
    auto logGroup = [&](QGroupBox* g, QLabel*& lastSent, const char* lastSentName, QLineEdit*& path,
                        const char* pathName, QPushButton*& browse, const char* browseName, QLineEdit*& prefix,
                        const char* prefixName, QComboBox*& format, const char* formatName, QLabel*& sample,
                        const char* sampleName, QLineEdit*& offset, const char* offsetName) {
        // The widgets are returned through references to the dialog's members, so one lambda
        // serves both groups. Each reference is followed by its object name. The compiler can't
        // notice two names that have changed places, so the pairs need care when the argument list
        // changes.
        lastSent = borderedLabel(g, lastSentName, Qt::AlignLeft);
        lastSent->setMinimumHeight(lastSent->fontMetrics().height() + 6);
        path = box(g, pathName, 0);
        browse = button(QStringLiteral("Browse"), g, browseName);
        prefix = box(g, prefixName, 0, 8);
        // The list is created editable, unlike the others in the dialog, so its text may be a
        // pattern that is not among its entries. Code that reads it has to take the text and not
        // the index.
        format = dropDown(g, formatName, true);
        format->addItems(formats);
        format->setMinimumWidth(110);
        sample = borderedLabel(g, sampleName, Qt::AlignHCenter);
        sample->setMinimumWidth(160);
        // The limit of eight counts every character, so a minus sign would leave room for seven
        // digits.
        offset = box(g, offsetName, 8, 8);
        auto* grid = new QGridLayout(g);
        grid->addWidget(label(QStringLiteral("Logs last sent:"), g), 0, 0);
        grid->addWidget(lastSent, 0, 1, 1, 4);
        grid->addWidget(label(QStringLiteral("Logs Directory:"), g), 1, 0);
        grid->addWidget(path, 1, 1, 1, 3);
        grid->addWidget(browse, 1, 4);
        grid->addWidget(label(QStringLiteral("Log Filename Prefix:"), g), 2, 0);
        grid->addWidget(prefix, 2, 1, Qt::AlignLeft);
        grid->addWidget(label(QStringLiteral("Filename Date Format:"), g), 3, 0);
        grid->addWidget(format, 3, 1, Qt::AlignLeft);
        // The sample stands beside both the prefix and the date format, spanning rows 2 and 3,
        // because the name it shows is put together from the two.
        grid->addWidget(label(QStringLiteral("Sample:"), g), 2, 2, 2, 1, Qt::AlignRight);
        grid->addWidget(sample, 2, 3, 2, 2);
        grid->addWidget(label(QStringLiteral("Amount to add to Cart Numbers:"), g), 4, 0);
        grid->addWidget(offset, 4, 1, Qt::AlignLeft);
        grid->setColumnStretch(3, 1);
        // The grid already belongs to the group. It is returned so that the caller can add rows of
        // its own, which must start at 5 because rows 0 to 4 are taken.
        return grid;
    };

    fraMusic = group(QStringLiteral("Song/Jingle Log Files ('Music'):"), tab, "fraMusic");
    QGridLayout* music = logGroup(fraMusic, lblMusicLastSent, "lblMusicLastSent", txtMusicLogPath, "txtMusicLogPath",
                                  cmdBrowseMusicLogsPath, "cmdBrowseMusicLogsPath", txtMusicFilenamePrefix,
                                  "txtMusicFilenamePrefix", comboMusicFilenameFormat, "comboMusicFilenameFormat",
                                  lblMusicSampleFilename, "lblMusicSampleFilename", txtMusicCartOffset,
                                  "txtMusicCartOffset");
    chkUseCartRanges =
        check(QStringLiteral("Use the Rundown Intake Cart Ranges when adding carts."), fraMusic, "chkUseCartRanges");
    music->addWidget(chkUseCartRanges, 5, 0, 1, 5);
    music->addWidget(label(QStringLiteral("NOTE: You do not need to use these settings if you are using Segweaver."),
                           fraMusic, "lblMusicNote"),
                     6, 0, 1, 5);

    fraAdverts = group(QStringLiteral("Advert Log Files ('Adverts'):"), tab, "fraAdverts");
    QGridLayout* adverts = logGroup(fraAdverts, lblAdvertsLastSent, "lblAdvertsLastSent", txtAdvertLogsPath,
                                    "txtAdvertLogsPath", cmdBrowseAdvertsLogPath, "cmdBrowseAdvertsLogPath",
                                    txtAdvertFilenamePrefix, "txtAdvertFilenamePrefix", comboAdvertFilenameFormat,
                                    "comboAdvertFilenameFormat", lblAdvertSampleFilename, "lblAdvertSampleFilename",
                                    txtAdvertCartOffset, "txtAdvertCartOffset");
    txtAdvertFileTXChain = box(fraAdverts, "txtAdvertFileTXChain", 4, 5);
    adverts->addWidget(label(QStringLiteral("Only use adverts marked for Transmitter Chain:"), fraAdverts), 5, 0, 1, 2);
    // The caption spans the first two columns, so the box starts in column 2 and not under the
    // boxes above.
    adverts->addWidget(txtAdvertFileTXChain, 5, 2, 1, 2, Qt::AlignLeft);

    fraOtherIntake = group(QStringLiteral("Other Rundown Intake Settings:"), tab, "fraOtherIntake");
    chkRemoveLogEntriesDays = check(QStringLiteral("Remove Old Log Entries after:"), fraOtherIntake, "chkRemoveLogEntriesDays");
    // Two characters end the range at 99 days.
    txtRemoveLogEntriesDays = box(fraOtherIntake, "txtRemoveLogEntriesDays", 2, 3);
    // The box is three digits wide although only two characters can be typed, so a longer loaded
    // value such as "1.5" is still shown in full.
    txtReportUnderrunMins = box(fraOtherIntake, "txtReportUnderrunMins", 2, 3);
    auto* other = new QGridLayout(fraOtherIntake);
    other->addWidget(chkRemoveLogEntriesDays, 0, 0);
    other->addWidget(txtRemoveLogEntriesDays, 0, 1);
    other->addWidget(label(QStringLiteral("days"), fraOtherIntake), 0, 2);
    other->addWidget(label(QStringLiteral("Report Hours that are less than:"), fraOtherIntake), 1, 0);
    other->addWidget(txtReportUnderrunMins, 1, 1);
    other->addWidget(label(QStringLiteral("minutes"), fraOtherIntake), 1, 2);
    other->setColumnStretch(3, 1);

    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(fraMusic);
    layout->addWidget(fraAdverts);
    layout->addWidget(fraOtherIntake);
    layout->addStretch();
}

void frmDatabaseSettings::buildButtons() {
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // Enter presses OK from the fields of every page. The page buttons and Cancel are not
    // auto-default, so none of them takes this role over when it gets the focus.
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    // This installs the dialog's own layout, and a widget can have only one, so the method may run
    // only once. The tab widget must have been created by then.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tbsROTALINE);
    layout->addLayout(buttons);
    // The dialog is held at its size hint: the user can't resize it, and it is resized by itself
    // when its contents ask for more or less room, for instance when a list gets wider entries.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

} // namespace orvale
