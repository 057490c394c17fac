// The profile management dialog.
#include "engine/settings/frmProfileManagement.h"
#include "cartbank/OleColour.h"
#include "components/helpers/ModuleName.h"
#include "components/helpers/RegistryHelper.h"
#include "engine/core/ChooserIcons.h"
#include "engine/core/frmProfiles.h"
#include "engine/core/modGoodInputBox.h"
#include "platform/Registry.h"
#include "platform/UiService.h"
#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace orvale {
namespace {

namespace mb = platform::mb;
using helpers::HKEY_LOCAL_MACHINE;

constexpr int kDescriptionColumn = 0;
constexpr int kNameColumn = 1;
// The limit applies to the text typed for a new profile, spaces included, because that text also
// becomes the description.
constexpr int kMaxNameLength = 20;
// Widths given in twips are turned into pixels at 96 dots per inch: 1440 twips to the inch divided
// by 96 is 15.
constexpr int kTwipsPerPixel = 15;
const QString kDescriptionValue = QStringLiteral("ProfileDescription");

// The name is joined on unchecked. Callers that write or delete under a name taken from a row must
// test it with usableName first.
QString profileKey(const QString& name) { return frmProfileManagement::ProfileListKey() + QStringLiteral("\\") + name; }

// A profile name is a registry key name of letters and digits only; a name
// with anything else is refused whole (an empty result).
QString lettersAndDigits(const QString& text) {
    // Being below 128 limits the test to plain ASCII, so an accented letter is refused although
    // isLetter() accepts it. One bad character rejects the name instead of being dropped, which
    // would create a profile under a name nobody typed.
    for (QChar c : text)
        if (!(c.isDigit() && c.unicode() < 128) && !(c.isLetter() && c.unicode() < 128)) return {};
    return text;
}

// A name that can be part of a key path without reaching above the
// profile's own key: not empty, no separator.
bool usableName(const QString& name) {
    return !name.trimmed().isEmpty() && !name.contains(QLatin1Char('\\')) && !name.contains(QLatin1Char('/'));
}

// The hidden UserRole data keeps the description last accepted, while the cell's text may already
// hold a new one. Comparing the two shows whether an edit took place.
QString storedDescription(const QTreeWidgetItem* row) { return row->data(kDescriptionColumn, Qt::UserRole).toString(); }

} // namespace

QString frmProfileManagement::ProfileListKey() { return QStringLiteral("SOFTWARE\\Halvern") + QStringLiteral("\\Profiles"); }

// The constructor builds and connects the controls and loads the single/multiple choice, but it
// does not fill the list. The opener sets DataLocationRegKey if it needs another key and then
// calls UpdateDisplay, as addRow reads that key for each row.
frmProfileManagement::frmProfileManagement(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmProfileManagement"));
    setWindowTitle(QStringLiteral("Profile Management"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    optSingleProfiles = new QRadioButton(QStringLiteral("Only allow one set of configuration information ('Profile')"), this);
    optSingleProfiles->setObjectName(QStringLiteral("optSingleProfiles"));
    optAllowMultipleProfiles = new QRadioButton(
        QStringLiteral("Allow Halvern Applications to use different configuration sets ('Profiles')"), this);
    optAllowMultipleProfiles->setObjectName(QStringLiteral("optAllowMultipleProfiles"));
    fraMultipleProfiles = new QGroupBox(this);
    fraMultipleProfiles->setObjectName(QStringLiteral("fraMultipleProfiles"));
    lvwProfiles = new QTreeWidget(fraMultipleProfiles);
    lvwProfiles->setObjectName(QStringLiteral("lvwProfiles"));
    lvwProfiles->setRootIsDecorated(false);
    lvwProfiles->setEditTriggers(QAbstractItemView::EditKeyPressed);   // F2; a double click does nothing
    lvwProfiles->setContextMenuPolicy(Qt::NoContextMenu);
    lvwProfiles->setIconSize(QSize(16, 16));
    lvwProfiles->setMinimumSize(440, 180);
    // Both filters are needed: mouse presses arrive at the viewport, key presses at the list
    // itself. eventFilter tells them apart by the watched object.
    lvwProfiles->viewport()->installEventFilter(this);
    lvwProfiles->installEventFilter(this);
    cmdAddProfile = new QPushButton(QStringLiteral("Add a new Profile"), fraMultipleProfiles);
    cmdRename = new QPushButton(QStringLiteral("Change the Description of the selected Profile"), fraMultipleProfiles);
    cmdDeleteProfile = new QPushButton(QStringLiteral("Delete the selected Profile"), fraMultipleProfiles);
    auto* listButtons = new QVBoxLayout;
    for (QPushButton* b : {cmdAddProfile, cmdRename, cmdDeleteProfile}) {
        // Push buttons in a dialog are auto-default unless told otherwise, and one with the focus
        // would take Enter away from OK.
        b->setAutoDefault(false);
        b->setEnabled(false);
        // room for the caption and the style's margins on both sides
        b->setMinimumWidth(b->fontMetrics().horizontalAdvance(b->text()) +
                           4 * b->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b));
        listButtons->addWidget(b);
    }
    listButtons->addStretch();
    auto* multiple = new QHBoxLayout(fraMultipleProfiles);
    multiple->addWidget(lvwProfiles, 1);
    multiple->addLayout(listButtons);
    fraMultipleProfiles->setEnabled(false);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(optSingleProfiles);
    layout->addWidget(optAllowMultipleProfiles);
    layout->addWidget(fraMultipleProfiles);
    layout->addLayout(buttons);
    // The layout alone decides the size, so the user cannot resize the dialog.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdOK, &QPushButton::clicked, this, &frmProfileManagement::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdAddProfile, &QPushButton::clicked, this, &frmProfileManagement::cmdAddProfile_Click);
    connect(cmdRename, &QPushButton::clicked, this, &frmProfileManagement::cmdRename_Click);
    connect(cmdDeleteProfile, &QPushButton::clicked, this, &frmProfileManagement::cmdDeleteProfile_Click);
    connect(lvwProfiles, &QTreeWidget::itemSelectionChanged, this, &frmProfileManagement::selectionChanged);
    // itemChanged is also sent for changes made by the program, so code that fills or corrects
    // rows sets filling_ to keep descriptionEdited out.
    connect(lvwProfiles, &QTreeWidget::itemChanged, this, &frmProfileManagement::descriptionEdited);
    // A switch toggles both buttons and so runs the handler twice. That does no harm, because it
    // sets everything from the current state instead of flipping it.
    for (QRadioButton* choice : {optSingleProfiles, optAllowMultipleProfiles})
        connect(choice, &QRadioButton::toggled, this, &frmProfileManagement::optProfiles_Click);

    // loading
    DataLocationRegKey = ProfileListKey();
    lvwProfiles->setHeaderLabels({QStringLiteral("Description"), QStringLiteral("Name")});
    // The widths are (1500 + 225 + 90) / 15 = 121 and 440 - 121 = 319 pixels for the description,
    // with 100 for the name. The 21 pixels left over keep both columns within the list's minimum
    // width.
    lvwProfiles->setColumnWidth(kDescriptionColumn, lvwProfiles->minimumWidth() - (1500 + 225 + 90) / kTwipsPerPixel);
    lvwProfiles->setColumnWidth(kNameColumn, 1500 / kTwipsPerPixel);
    // The default of 0 means that a machine without this value starts with the single profile
    // choice.
    const bool several =
        helpers::Registry().ReadRegistryNumber(HKEY_LOCAL_MACHINE, ProfileListKey(), QStringLiteral("EnableMultipleProfiles"), 0) != 0;
    (several ? optAllowMultipleProfiles : optSingleProfiles)->setChecked(true);
    optProfiles_Click();
}

// Upper and lower case are treated as equal because Windows registry keys are: "News" and "news"
// would be the same key. Row pointers do not survive UpdateDisplay, so rows are looked up again by
// name.
QTreeWidgetItem* frmProfileManagement::ProfileRow(const QString& name) const {
    for (int i = 0; i < lvwProfiles->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = lvwProfiles->topLevelItem(i);
        if (row->text(kNameColumn).compare(name, Qt::CaseInsensitive) == 0) return row;
    }
    return nullptr;
}

void frmProfileManagement::UpdateDisplay() {
    // Setting the text of a row already in the list sends itemChanged, and without this flag each
    // filled row would be handled as a user's edit.
    filling_ = true;
    lvwProfiles->clear();
    // The key names come as one text separated by "|". Splitting an empty text still gives one
    // empty entry, so the empties have to go before the list is tested for being empty.
    QStringList names = helpers::Registry().RegistrySubKeys(HKEY_LOCAL_MACHINE, ProfileListKey()).split(QLatin1Char('|'));
    names.removeIf([](const QString& name) { return name.isEmpty(); });
    // A machine without profiles gets a first one, written to the registry and not just shown, so
    // the list has at least one row after every fill.
    if (names.isEmpty()) {
        helpers::Registry().WriteRegistryString(HKEY_LOCAL_MACHINE, profileKey(QStringLiteral("Profile1")), kDescriptionValue,
                                                QStringLiteral("Standard Profile"));
        names = QStringList{QStringLiteral("Profile1")};
    }
    for (const QString& name : names) addRow(name);
    filling_ = false;
    // The rebuilt list has no selected row, so the buttons that need one are brought into line
    // here.
    selectionChanged();
}

void frmProfileManagement::addRow(const QString& name) {
    QString description =
        helpers::Registry().ReadRegistryString(HKEY_LOCAL_MACHINE, profileKey(name), kDescriptionValue, {}).trimmed();
    // The substitute, such as "News Profile" for "News", is only displayed. It is also kept as the
    // stored description below, so closing the editor without a change writes nothing.
    if (description.isEmpty()) description = name + QStringLiteral(" Profile");
    // Descriptions come from the shared profile list, but the data location is read under
    // DataLocationRegKey, which the opener may point at another application's profiles. It serves
    // here only to pick the row's icon.
    const QString data = helpers::Registry()
                             .ReadRegistryString(HKEY_LOCAL_MACHINE,
                                                 DataLocationRegKey + QStringLiteral("\\") + name + QStringLiteral("\\FileLocations"),
                                                 QStringLiteral("Data"), {})
                             .trimmed();
    const QString icon = frmProfiles::IconKeyFor(data);
    auto* row = new QTreeWidgetItem(lvwProfiles);
    row->setText(kDescriptionColumn, description);
    row->setData(kDescriptionColumn, Qt::UserRole, description);
    row->setData(kDescriptionColumn, Qt::UserRole + 1, icon);
    row->setIcon(kDescriptionColumn, QIcon(ChooserIcon(icon)));
    row->setText(kNameColumn, name);
    row->setToolTip(kDescriptionColumn, QStringLiteral("Profile Name : ") + name);
    row->setToolTip(kNameColumn, QStringLiteral("Profile Name : ") + name);
    // Tree items are not editable by default, and editItem would open no editor without this flag.
    row->setFlags(row->flags() | Qt::ItemIsEditable);
}

void frmProfileManagement::optProfiles_Click() {
    const bool several = optAllowMultipleProfiles->isChecked();
    fraMultipleProfiles->setEnabled(several);
    lvwProfiles->setEnabled(several);
    cmdAddProfile->setEnabled(several);
    SetFieldBackColour(lvwProfiles, several ? kColourWindowBackground : kColourButtonFace);
    // The selection is dropped with each switch, so a disabled list shows no chosen row. The
    // current item is cleared as well, since Qt tracks it separately from the selection.
    lvwProfiles->clearSelection();
    lvwProfiles->setCurrentItem(nullptr);
    // clearSelection() sends no signal when nothing was selected, so the buttons are updated by a
    // direct call.
    selectionChanged();
}

void frmProfileManagement::selectionChanged() {
    const bool selected = !lvwProfiles->selectedItems().isEmpty();
    cmdDeleteProfile->setEnabled(selected);
    cmdRename->setEnabled(selected);
}

bool frmProfileManagement::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lvwProfiles->viewport() && event->type() == QEvent::MouseButtonPress) {
        // a press on no row leaves no row selected
        const auto* press = static_cast<QMouseEvent*>(event);
        // The event comes from the viewport, so its position is already in the coordinates
        // itemAt() expects. The press is then passed on, and a click on a row selects it as usual.
        if (!lvwProfiles->itemAt(press->position().toPoint())) {
            lvwProfiles->clearSelection();
            lvwProfiles->setCurrentItem(nullptr);
        }
    }
    if (watched == lvwProfiles && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2) {
        // F2 is taken over so that the description is edited whichever column is current.
        // Returning true stops the list from starting its own edit as well.
        cmdRename_Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmProfileManagement::cmdAddProfile_Click() {
    QString typed;
    // A true result ends the command before anything is created.
    if (GoodInputBox(QStringLiteral("What is the name for the new Profile?"), QStringLiteral("Create New Profile"), QString(),
                     kMaxNameLength, typed, this, QString(), true, kColourButtonFace))
        return;
    // The typed text serves twice: without its spaces it is the key name, unchanged it is the
    // description. "Late Show 2" gives the name "LateShow2", while "Rock&Roll" is refused for its
    // "&".
    QString name = typed;
    name.remove(QLatin1Char(' '));
    name = lettersAndDigits(name);
    if (name.isEmpty()) {
        platform::Ui().MsgBox(QStringLiteral("You can only use letters and numbers in the name for a Profile"),
                              mb::Exclamation | mb::OKOnly, helpers::ModuleName());
        return;
    }
    const int answer = platform::Ui().MsgBox(QStringLiteral("This will create a new Profile called '") + name +
                                                 QStringLiteral("' with the Description '") + typed +
                                                 QStringLiteral("'\n\nDo you want this Profile created?"),
                                             mb::Question | mb::YesNo, helpers::ModuleName());
    if (answer != mb::Yes) return;
    // This must come before the write, which would otherwise replace the existing profile's
    // description. The search ignores case, so "news" is refused when "News" exists.
    if (ProfileRow(name)) {
        platform::Ui().MsgBox(QStringLiteral("There is already a Profile with that name"), mb::Exclamation | mb::OKOnly,
                              helpers::ModuleName());
        return;
    }
    helpers::Registry().WriteRegistryString(HKEY_LOCAL_MACHINE, profileKey(name), kDescriptionValue, typed);
    // The list is rebuilt from the registry, so the new row appears where the key listing puts it
    // and has to be found by name.
    UpdateDisplay();
    if (QTreeWidgetItem* row = ProfileRow(name)) {
        lvwProfiles->setCurrentItem(row);
        row->setSelected(true);
    }
    // The pointer turns null if the dialog is destroyed while events are processed, and after that
    // no member may be touched.
    const QPointer<frmProfileManagement> self(this);
    // Waiting events are handled first so that they cannot disturb the editor about to be opened.
    QApplication::processEvents();
    // the events may have closed the dialog or rebuilt the list: find the row again
    if (!self) return;
    QTreeWidgetItem* row = ProfileRow(name);
    // The new row goes straight into editing, so the description taken from the typed name can be
    // improved at once.
    if (row && lvwProfiles->isVisible()) lvwProfiles->editItem(row, kDescriptionColumn);
}

void frmProfileManagement::cmdRename_Click() {
    // The focus moves from the button to the list before the editor opens. The finished edit comes
    // back through itemChanged to descriptionEdited, which does the saving.
    lvwProfiles->setFocus();
    const QList<QTreeWidgetItem*> selected = lvwProfiles->selectedItems();
    if (selected.isEmpty()) return;
    lvwProfiles->editItem(selected.first(), kDescriptionColumn);
}

void frmProfileManagement::descriptionEdited(QTreeWidgetItem* row, int column) {
    // The flag stops this method from being entered again by its own setText and setData calls,
    // which also send itemChanged.
    if (filling_ || column != kDescriptionColumn) return;
    const QString text = row->text(kDescriptionColumn);
    // Changes to the row that leave the description alone, and edits that end with the same text,
    // write nothing.
    if (text == storedDescription(row)) return;
    filling_ = true;
    if (text.isEmpty()) {
        row->setText(kDescriptionColumn, storedDescription(row));   // an emptied description keeps the old one
    } else {
        const QString name = row->text(kNameColumn).trimmed();
        // The description is saved at once, not when OK is pressed. A name that could lead to
        // another key is skipped.
        if (usableName(name))
            helpers::Registry().WriteRegistryString(HKEY_LOCAL_MACHINE, profileKey(name), kDescriptionValue, text);
        // The new text becomes the one to compare with and to fall back on at the next edit.
        row->setData(kDescriptionColumn, Qt::UserRole, text);
    }
    filling_ = false;
}

void frmProfileManagement::cmdDeleteProfile_Click() {
    const QList<QTreeWidgetItem*> selected = lvwProfiles->selectedItems();
    if (selected.isEmpty()) return;
    // At least one profile has to remain, so the last one is refused before the question is asked.
    if (lvwProfiles->topLevelItemCount() == 1) {
        platform::Ui().MsgBox(QStringLiteral("You cannot delete the last Profile"), mb::Information | mb::OKOnly,
                              helpers::ModuleName());
        return;
    }
    const QTreeWidgetItem* row = selected.first();
    const int answer = platform::Ui().MsgBox(QStringLiteral("Are you sure you want to delete the '") +
                                                 row->text(kDescriptionColumn) +
                                                 QStringLiteral("' Profile?\n\nNote: This will be deleted immediately"),
                                             mb::Question | mb::YesNo | mb::DefaultButton2, helpers::ModuleName());
    if (answer != mb::Yes) return;
    // The name is copied out of the row because UpdateDisplay deletes the row objects.
    const QString name = row->text(kNameColumn);
    // an empty name would name the parent key, and with it every profile
    if (usableName(name)) {
        auto& store = platform::RegistryStore::Machine();
        // The name is used under three parents, the profile list and two application keys, so each
        // has to be cleared; otherwise a later profile of the same name would find old settings
        // there.
        for (const char* parent : {"SOFTWARE\\Halvern\\Profiles\\", "SOFTWARE\\Halvern\\Cartbank\\Profiles\\",
                                   "SOFTWARE\\Halvern\\Orvale v3\\Profiles\\"})
            store.DeleteKey(platform::RegRoot::LocalMachine, QLatin1String(parent) + name);
    }
    UpdateDisplay();
}

// Only the single/multiple choice waits for OK. Added, renamed and deleted profiles are already in
// the registry by then, so Cancel does not undo them. Answering No keeps the dialog open.
void frmProfileManagement::cmdOK_Click() {
    const int answer = platform::Ui().MsgBox(
        QStringLiteral("These changes will be saved immediately, and will take effect from the next time you start this "
                       "program\n\nAre you sure you want to continue?"),
        mb::Question | mb::YesNo, helpers::ModuleName());
    if (answer != mb::Yes) return;
    // Stored as 1 or 0; the constructor reads any value other than 0 as several profiles.
    helpers::Registry().WriteRegistryNumber(HKEY_LOCAL_MACHINE, ProfileListKey(), QStringLiteral("EnableMultipleProfiles"),
                                            optAllowMultipleProfiles->isChecked() ? 1 : 0);
    accept();
}

} // namespace orvale
