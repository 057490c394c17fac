// The database file commands of the chooser: new, copy, change title, change
// file name and delete.  Each asks and confirms with its own texts, works on
// the selected database of the chooser's folder, lists the folder again so
// that the changed database is selected, and tells the caller's report
// handler (called by method name; one that lacks the method is not told).
#include "components/helpers/FileHelper.h"
#include "engine/controls/uPanel3.h"
#include "engine/core/DatabaseFileInUse.h"
#include "engine/core/frmChooseDatabase.h"
#include "Common/General/ProblemReport.h"
#include "engine/core/modGoodInputBox.h"
#include "engine/stationdb/DAO_DatabaseFunctions.h"
#include "platform/FileSystem.h"
#include "platform/UiService.h"
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>

namespace orvale {
namespace {

namespace mb = platform::mb;

// Run-time error numbers the commands report.
constexpr int32_t kFileNotFound = 53;
constexpr int32_t kFileAlreadyExists = 58;
// Reported when a database is in use, and also when a file cannot be deleted.
constexpr int32_t kPermissionDenied = 70;
// Reported when a copy or a rename was tried and failed.
constexpr int32_t kPathFileAccessError = 75;

// The files the database engine keeps beside a database while it is open,
// or after a program ended without closing it: they belong to the database.
const QStringList kSideFiles = {QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")};

// An empty answer counts as a cancellation, so the callers stop without a message in both cases.
// The text is handed back through answer.
bool ask(const QString& prompt, QWidget* owner, QString& answer, const QString& title, const QString& defaultText) {
    const bool cancelled =
        GoodInputBox(prompt, title, defaultText, 0, answer, owner, QString(), true, kButtonFaceColour);
    return !cancelled && !answer.isEmpty();
}

// Compares the whole name without regard to case: "BACKUP" is reserved, "Backup1" is not. The
// extension must be removed beforehand.
bool isReservedName(const QString& name) {
    const QString lower = name.toLower();
    return lower == QStringLiteral("backup");
}

// A name that stays inside the chooser's folder.
bool staysInFolder(const QString& name) {
    // Two dots are refused anywhere in the name, so "a..b" fails as well as "..".
    return !name.contains(QLatin1Char('\\')) && !name.contains(QLatin1Char('/')) && !name.contains(QStringLiteral(".."));
}

void refuse(const QString& text, int icon) { platform::Ui().MsgBox(text, icon); }

} // namespace

// The label shows the file name without its extension, so the commands add one themselves. With
// nothing selected the label is null and the result is empty.
QString frmChooseDatabase::selectedStem() const {
    const uPanel3* label = pnlDatabaseFileName(SelectedPanel());
    return label ? label->Caption() : QString();
}

QString frmChooseDatabase::selectedTitle() const {
    const uPanel3* panel = pnlDatabase(SelectedPanel());
    return panel ? panel->Caption() : QString();
}

QString frmChooseDatabase::folderFile(const QString& name) const { return path_ + QStringLiteral("\\") + name; }

void frmChooseDatabase::tellHandler(const char* method, const QString& first, const QString& second) {
    // The pointer is null when the caller gave no handler or when the handler has since been
    // destroyed.
    if (!reportHandler_) return;
    // Tests for null, not for empty: the default argument is a null string and chooses the form
    // with one string. The handler's method must take an int and one or two QStrings to match, and
    // it runs to its end before the command goes on.
    if (second.isNull())
        QMetaObject::invokeMethod(reportHandler_.data(), method, Qt::DirectConnection, Q_ARG(int, databaseType_),
                                  Q_ARG(QString, first));
    else
        QMetaObject::invokeMethod(reportHandler_.data(), method, Qt::DirectConnection, Q_ARG(int, databaseType_),
                                  Q_ARG(QString, first), Q_ARG(QString, second));
}

// Asks for a name, checks it and has it confirmed before anything is written. Each refusal returns
// an empty name, which callers take as "stop". The answer "News" becomes "News.mdb".
QString frmChooseDatabase::NewDatabase(bool create) {
    QString answer;
    if (!ask(QStringLiteral("What is the filename for the new Database?"), this, answer, QStringLiteral("New Database"),
             QString()))
        return {};
    // Any dot is refused here, because the extension is always added below.
    if (answer.contains(QLatin1Char('.')) || !staysInFolder(answer) || answer.trimmed().isEmpty()) {
        refuse(QStringLiteral("You must specify a valid reference name"), mb::Exclamation);
        return {};
    }
    if (isReservedName(answer)) {
        refuse(QStringLiteral("The name 'Backup' is reserved and cannot be used!"), mb::Exclamation);
        return {};
    }
    const QString fileName = answer + QStringLiteral(".mdb");
    // A length of 0 counts as existing, so an empty file also blocks the name.
    if (platform::fs::FileLength(folderFile(fileName)) >= 0) {
        refuse(QStringLiteral("A database with this name already exists"), mb::Information);
        return {};
    }
    if (platform::Ui().MsgBox(QStringLiteral("Are you sure you want to create a new ") + typeText_ +
                                  QStringLiteral(" in: ") + QStringLiteral("\n") + fileName,
                              mb::Question | mb::YesNo | mb::DefaultButton1) != mb::Yes)
        return {};
    // The copy command stops here: it wants only a checked name and makes the file itself.
    if (!create) return fileName;

    QString description;
    // On failure the selection and the list are left as they were.
    if (ValidateDatabase(folderFile(fileName), databaseType_, false, description, QString()) != 0) return {};
    // Set before the folder is listed, because ListDatabases presses the panel whose file name
    // matches.
    chosenFileName_ = fileName;
    ListDatabases();
    return fileName;
}

void frmChooseDatabase::cmdNew_Click() { NewDatabase(true); }

// Calls come in pairs: each way out of the copy command must call this with false, or OK and
// Cancel would stay disabled.
void frmChooseDatabase::showCopyStatus(bool copying) {
    cmdOK->setEnabled(!copying);
    cmdCancel->setEnabled(!copying);
    if (copying) {
        lblFirstLine->setText(QStringLiteral("Copying Database..."));
        lblSecondLine->setText(QStringLiteral("Creating new database..."));
        pnlStatus->show();
        pnlStatus->raise();
    } else {
        pnlStatus->hide();
    }
}

// Gets a new name first, then copies the file and its side files, and only then changes the title
// in the copy. The source is never written to.
void frmChooseDatabase::mnuCopyDatabase_Click() {
    if (SelectedPanel() == 0) return;
    const QString stem = selectedStem();
    const QString source = folderFile(stem + QStringLiteral(".MDB"));
    showCopyStatus(true);
    const QString newName = NewDatabase(false);
    if (newName.isEmpty()) {
        showCopyStatus(false);
        return;
    }
    lblSecondLine->setText(QStringLiteral("Copying Database Contents..."));
    const QString target = folderFile(newName);

    // A database another program has open may be half-way through a write:
    // its copy would not be a sound database.
    if (DatabaseFileInUse(source)) {
        ReportError(QStringLiteral("copying : ") + stem, kPermissionDenied, false);
        showCopyStatus(false);
        return;
    }
    const auto& files = helpers::Files();
    // Any result other than 0 is treated as a failed copy.
    if (files.CopyFileWithProgress(source, target, QStringLiteral("Copying Database..."), intptr_t(winId()), false,
                                   false) != 0) {
        ReportError(QStringLiteral("copying : ") + stem, kPathFileAccessError, false);
        showCopyStatus(false);
        return;
    }
    // Changes not yet written back into the file itself travel with it.
    bool copied = true;
    // Each side file is named after the whole database file name, so "News.mdb-wal" has to arrive
    // under the target's name. The "-shm" file is left out, since SQLite rebuilds it from the
    // "-wal" file.
    for (const QString& side : {QStringLiteral("-wal"), QStringLiteral("-journal")})
        if (platform::fs::FileExists(source + side) && !platform::fs::CopyFile(source + side, target + side))
            copied = false;
    if (!copied) {
        // A database without all its side files could lack recent changes, so the whole copy is
        // taken away again rather than left incomplete.
        for (const QString& side : kSideFiles) platform::fs::RemoveFile(target + side);
        platform::fs::RemoveFile(target);
        ReportError(QStringLiteral("copying : ") + stem, kPathFileAccessError, false);
        showCopyStatus(false);
        return;
    }

    tyDatabaseInfo info;
    const bool read = ReadDatabaseInformation(target, info, false, QString()) == 0;
    // Nothing is written if the copy could not be read. A database titled "News" gives a copy
    // titled "Copy of News".
    const bool retitled = read && WriteDatabaseDescription(target, QStringLiteral("Copy of ") + info.Description);
    // The handler hears of the copy only when it was both read and given its new title; the list
    // is refreshed in either case.
    if (read && retitled) tellHandler("DatabaseCopied", source, target);

    chosenFileName_ = newName;
    ListDatabases();
    showCopyStatus(false);
}

void frmChooseDatabase::mnuChangeTitle_Click() {
    if (SelectedPanel() == 0) return;
    const QString file = folderFile(selectedStem() + QStringLiteral(".MDB"));
    tyDatabaseInfo info;
    // The title is read afresh from the file to serve as the suggested answer; if that fails the
    // command ends quietly.
    if (ReadDatabaseInformation(file, info, true, QString()) != 0) return;
    QString answer;
    if (!ask(QStringLiteral("What is the new Title for this database?"), this, answer,
             QStringLiteral("Change database Title"), info.Description))
        return;
    WriteDatabaseDescription(file, answer);   // it reports its own failure
    pnlDatabase(SelectedPanel())->SetCaption(answer);
}

void frmChooseDatabase::mnuChangeFilename_Click() {
    if (SelectedPanel() == 0) return;
    const QString stem = selectedStem();
    QString answer;
    if (!ask(QStringLiteral("What is the new filename for this database?"), this, answer,
             QStringLiteral("Change database Filename"), stem))
        return;
    // The new name is checked as a new database's is, and may not lead out
    // of the folder.
    if (!staysInFolder(answer) || answer.trimmed().isEmpty()) {
        refuse(QStringLiteral("You must specify a valid reference name"), mb::Exclamation);
        return;
    }
    QString newName = answer;
    // An extension typed by the user is kept: "News" becomes "News.MDB", while "News.mdb" stays as
    // it is.
    if (!newName.contains(QLatin1Char('.'))) newName += QStringLiteral(".MDB");
    // The extension is removed first, so that "Backup.MDB" is caught as well as "Backup".
    if (isReservedName(platform::fs::RemoveExtension(newName))) {
        refuse(QStringLiteral("The name 'Backup' is reserved and cannot be used!"), mb::Exclamation);
        return;
    }
    const QString target = folderFile(newName);
    // Only a file with content is refused here. An empty one gets past this test and is stopped
    // below with error 58.
    if (platform::fs::FileLength(target) > 0) {
        refuse(QStringLiteral("A database with that name already exists"), mb::Information);
        return;
    }

    const QString source = folderFile(stem + QStringLiteral(".mdb"));
    // The first check that fails sets the error and skips the rest, so the rename is tried only
    // when the source exists, the target does not and the database is not in use.
    int32_t error = 0;
    if (!platform::fs::FileExists(source)) error = kFileNotFound;
    else if (platform::fs::FileExists(target)) error = kFileAlreadyExists;   // never replace a file
    else if (DatabaseFileInUse(source)) error = kPermissionDenied;          // its side files would be lost
    else if (!platform::fs::RenameFile(source, target)) error = kPathFileAccessError;
    if (error != 0) {
        ReportError(QStringLiteral("renaming : ") + stem, error, false);
        return;
    }
    // The side files are found by the database's full name, so they must follow it: "News.mdb-wal"
    // becomes "Late.MDB-wal" when the new name is "Late".
    for (const QString& side : {QStringLiteral("-wal"), QStringLiteral("-journal")})
        if (platform::fs::FileExists(source + side)) platform::fs::RenameFile(source + side, target + side);

    chosenFileName_ = newName;
    ListDatabases();
    // The old path is passed without its extension, the new one with it.
    tellHandler("DatabaseRenamed", folderFile(stem), target);
}

void frmChooseDatabase::mnuDeleteDatabase_Click() {
    if (SelectedPanel() == 0) return;
    const QString title = selectedTitle();
    // Both questions must be answered Yes, and No is the default button, so pressing Enter twice
    // deletes nothing.
    for (const QString& question : {QStringLiteral("Are you sure that you want to delete '"),
                                    QStringLiteral("Are you really sure that you want to delete '")})
        if (platform::Ui().MsgBox(question + title + QStringLiteral("'?"),
                                  mb::Question | mb::YesNo | mb::DefaultButton2) != mb::Yes)
            return;

    // Kept without an extension because the side files are named in two ways: "News.MDB-wal" adds
    // to the full name, while "News.LDB" replaces the extension.
    const QString base = folderFile(selectedStem());
    const QString file = base + QStringLiteral(".MDB");
    int32_t error = 0;
    if (DatabaseFileInUse(file)) {
        error = kPermissionDenied;
    } else {
        // The database itself goes first: its side files are only removed
        // once it is gone, so a failure never leaves it without them.
        if (platform::fs::FileLength(file) >= 0 && !platform::fs::RemoveFile(file)) error = kPermissionDenied;
        if (error == 0)
            for (const QString& side : kSideFiles + QStringList{QStringLiteral(".LDB")}) {
                const QString sideFile = side.startsWith(QLatin1Char('-')) ? file + side : base + side;
                // A missing side file is not an error. After a failure the loop still tries the
                // others, and the error is reported once at the end.
                if (platform::fs::FileLength(sideFile) >= 0 && !platform::fs::RemoveFile(sideFile))
                    error = kPermissionDenied;
            }
    }
    if (error != 0) {
        ReportError(QStringLiteral("deleting : ") + base, error, false);
        return;
    }
    // The deleted name must not be looked for again; with it cleared, ListDatabases presses the
    // first panel that is left.
    chosenFileName_.clear();
    ListDatabases();
    tellHandler("DatabaseDeleted", file);
}

} // namespace orvale
