// The file list page: adding files and folders, removing rows, the row of
// one file with what is known of it, and the title lines of the rows.
#include "tools/bankloader/frmImportAudio.h"
#include "components/helpers/FileHelper.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/UiService.h"
#include "platform/VbText.h"
#include "tools/bankloader/FileInformation.h"
#include "tools/bankloader/FileTitles.h"
#include "tools/bankloader/ImportListView.h"
#include "tools/common/frame/ToolFrame.h"
#include <QApplication>
#include <QComboBox>
#include <QProgressBar>
#include <QToolButton>
#include <cmath>

namespace orvale {
namespace {

// Descriptions and patterns alternate here, parted by "|", and qtFilter relies on that order, so
// an entry has to be added as a pair.
const QString kFilter = QStringLiteral(
    "All Audio Files (*.ogg;*.mp2;*.mp3;*.wav;*.wma)|*.ogg;*.mp2;*.mp3;*.wav;*.wma|"
    "Ogg/Vorbis Files (*.ogg)|*.ogg|MPEG 2 Files (*.mp2)|*.mp2|mp3 Files (*.mp3)|*.mp3|"
    "Microsoft WAV Files (*.wav)|*.wav|Windows Media Files (*.wma)|*.wma|Transport Files (*.zip)|*.zip|"
    "All files (*.*)|*.*");

// The filter in the form the Qt dialogs read: one "description (patterns)"
// line per pair, the patterns separated by blanks.
QString qtFilter() {
    const QStringList parts = kFilter.split(QLatin1Char('|'));
    QStringList lines;
    // The patterns in brackets are cut from the description because they are added again in Qt's
    // form: the first pair ends as "All Audio Files (*.ogg *.mp2 *.mp3 *.wav *.wma)". A last part
    // without a partner is left out.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i];
        const int bracket = description.indexOf(QLatin1Char('('));
        if (bracket > 0) description = description.left(bracket).trimmed();
        lines << description + QStringLiteral(" (") + QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')) +
                     QLatin1Char(')');
    }
    return lines.join(QStringLiteral(";;"));
}

// Sorts out the files when a whole folder is added; files picked in the dialog are not tested. The
// extension is lowered first, so "JINGLE.WAV" passes.
bool isListedKind(const QString& name) {
    static const QStringList kinds{QStringLiteral("wav"), QStringLiteral("zip"), QStringLiteral("mp2"),
                                   QStringLiteral("mp3"), QStringLiteral("wma"), QStringLiteral("ogg")};
    return kinds.contains(helpers::Files().FileExtension(name).toLower());
}

} // namespace

// Adds the row, reads the file, stores the result as the row's data and then has SplitFileTitles
// build the title lines. The data must be set before that call, because the split works from it
// and not from the reading.
void frmImportAudio::AddFileToList(const QString& FileName) {
    if (FileName.isEmpty()) return;
    const QString name = helpers::Files().FileNamePart(FileName);
    QTreeWidgetItem* row = lvwFiles->AddRow(QStringLiteral("f") + FileName, tyFileInformation{FileName}.Text());
    if (!row) {
        platform::Ui().MsgBox(QStringLiteral("The file '") + name +
                                  QStringLiteral("' could not be added to the list as there is already a file that has "
                                                 "the same name even though it may be in another directory.") +
                                  QStringLiteral("\n\nIf you need to import it, finish this import, then re-run the "
                                                 "Import Audio Wizard."),
                              platform::mb::Information | platform::mb::OKOnly, ToolApplication().Title);
        return;
    }
    for (const char* key : {"FILENAME", "TITLE", "ARTIST", "DESC", "LENGTH", "INTROSTART", "INTROEND", "EXTRO"})
        lvwFiles->SetSubItem(row, QLatin1String(key), QString());
    lvwFiles->SetSubItem(row, QStringLiteral("FILENAME"), name);

    const tyFileReading reading = ReadFileInformation(FileName);
    if (reading.Kind == ifkTransport) {
        lvwFiles->SetSubItem(row, QStringLiteral("LENGTH"), QStringLiteral("..."));
        lvwFiles->SetSubItemToolTip(row, QStringLiteral("LENGTH"), QStringLiteral("This will be read when the file is imported"));
    } else if (reading.LengthKnown) {
        lvwFiles->SetSubItem(row, QStringLiteral("LENGTH"), LengthText(reading.LengthSeconds));
    }
    // An intro end is taken over only when it lies inside the audio: 12.5 in a file of 180 seconds
    // is kept, 0 or 180 is not.
    if (reading.IntroEnd > 0 && reading.IntroEnd < reading.LengthSeconds)
        lvwFiles->SetSubItem(row, QStringLiteral("INTROEND"), platform::vb::CStrDouble(reading.IntroEnd));
    lvwFiles->SetText(row, reading.Info.Text());
    ImportListView::SetRowData(row, QVariant::fromValue(reading.Info));
    lvwFiles->SetChecked(row, true);
    // SplitFileTitles wants a row number counted from 1, so the new row is searched by its
    // pointer. Passing 0 would redo the whole list for each file added.
    for (int i = 1; i <= lvwFiles->RowCount(); ++i)
        if (lvwFiles->Row(i) == row) SplitFileTitles(int16_t(i));
    // Lets the window repaint between files, but waiting clicks run here too and may change the
    // list, so the row pointer must not be used after this.
    QApplication::processEvents();
}

// Rebuilds the title lines from the stored file information, so it can run again whenever the mode
// or a separator changes; text already in those columns is overwritten. With five rows, RowIndex 3
// handles row 3 alone, while 0 handles rows 1 to 5.
void frmImportAudio::SplitFileTitles(int16_t RowIndex) {
    const int mode = comboFilesTitleProcessing->currentIndex();
    const QString separator1 = comboFileNameSeparator[1]->currentText();
    const QString separator2 = comboFileNameSeparator[2]->currentText();
    const int first = RowIndex >= 1 ? RowIndex : 1;
    const int last = RowIndex >= 1 ? RowIndex : lvwFiles->RowCount();
    for (int i = first; i <= last; ++i) {
        QTreeWidgetItem* row = lvwFiles->Row(i);
        if (!row) continue;
        const auto info = ImportListView::RowData(row).value<tyFileInformation>();
        const auto lines = MakeFileTitles(info, mode, separator1, separator2);
        if (!lines) continue;
        lvwFiles->SetSubItem(row, QStringLiteral("TITLE"), lines->Title);
        lvwFiles->SetSubItem(row, QStringLiteral("ARTIST"), lines->Artist);
        lvwFiles->SetSubItem(row, QStringLiteral("DESC"), lines->Description);
    }
    RefreshFileButtons();
}

void frmImportAudio::cmdFilesAddFiles_Click() {
    const std::optional<QString> chosen =
        platform::Ui().OpenFiles(QStringLiteral("Select the files to import..."), GetLastImportFolder(), qtFilter());
    if (!chosen || chosen->isEmpty() || chosen->contains(QLatin1Char('*'))) return;
    platform::Ui().SetWaitCursor(true);
    // Several files arrive as one string, the folder first and then the bare names, parted by null
    // characters. Without a null character the string is the path of a single file.
    if (chosen->contains(QChar(0))) {
        QStringList parts = chosen->split(QChar(0));
        SaveLastImportFolder(parts.takeFirst());
        const QString folder = GetLastImportFolder();
        for (const QString& name : parts)
            if (!name.trimmed().isEmpty()) AddFileToList(platform::paths::Join(folder, name));
    } else {
        SaveLastImportFolder(helpers::Files().FolderPart(*chosen));
        AddFileToList(*chosen);
    }
    platform::Ui().SetWaitCursor(false);
}

void frmImportAudio::cmdFilesAddFolder_Click() {
    const std::optional<QString> folder =
        platform::Ui().ChooseFolder(QStringLiteral("Select the directory to import files from.."), GetLastImportFolder());
    if (!folder || folder->isEmpty()) return;
    SaveLastImportFolder(*folder);
    QProgressBar* bar = progScanForMatch[0];
    bar->setValue(0);
    bar->show();
    bar->raise();
    platform::Ui().SetWaitCursor(true);
    const QString last = GetLastImportFolder();
    QStringList names;
    for (const QString& name : platform::paths::ListDirectory(last, QStringLiteral("*")))
        if (isListedKind(name)) names << name;
    int n = 0;
    for (const QString& name : names) {
        ++n;
        // Moves the bar on the 1st, 11th, 21st file and so on: with 25 files it shows 4, 44 and 84
        // percent.
        if (n % 10 == 1) {
            bar->setValue(std::clamp(int(std::nearbyint(double(n) / names.size() * 100.0)), 0, 100));
            QApplication::processEvents();
        }
        AddFileToList(platform::paths::Join(last, name));
    }
    bar->hide();
    bar->setValue(0);
    platform::Ui().SetWaitCursor(false);
}

void frmImportAudio::cmdFileRemove_Click() {
    if (lvwFiles->selectedItems().isEmpty()) return;
    // Runs from the last row to the first, since a removal renumbers the rows after it. With rows
    // 2 and 4 selected, row 4 goes first and row 2 keeps its number.
    for (int i = lvwFiles->RowCount(); i >= 1; --i)
        if (lvwFiles->Row(i)->isSelected()) lvwFiles->RemoveRow(lvwFiles->Row(i));
    RefreshFileButtons();
}

// Works out both states afresh from the list, so it may be called at any time and any number of
// times. Removing goes by the selected rows, not by the check marks.
void frmImportAudio::RefreshFileButtons() {
    cmdSearchForMatches[0]->setEnabled(lvwFiles->RowCount() > 0);
    cmdFileRemove->setEnabled(!lvwFiles->selectedItems().isEmpty());
}

} // namespace orvale
