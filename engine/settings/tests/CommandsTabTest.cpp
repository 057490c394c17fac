// The settings dialog's commands: the rows of the command files, add, edit
// (a new name leaves the old file) and delete, and the command details
// dialog's checks and the record it returns.
#include "SettingsDialogs.h"
#include "engine/core/controlsfn/CommandFiles.h"
#include "engine/settings/frmCommandDetails.h"
#include "testsupport/TestRoot.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>

using namespace orvale;
using orvale::testing::OnNextDialog;
using orvale::testing::Ui;
namespace mb = orvale::platform::mb;

namespace {

// The folder the settings dialog reads in these tests; the first test checks it against the path
// label.
const QString kCommands = QStringLiteral("d:\\Orvale\\Commands");

// Fills the record by position, so the order must match the members of tyCommandInfo. The two
// flags are both bool: swapping them would compile and only show up as wrong Yes and No columns.
tyCommandInfo command(enCommandType type, const QString& name, bool leave, bool existing, const QString& settings,
                      const QString& text) {
    return {type, name, leave, existing, settings, text};
}

// Gives one string per row: name, icon key, type, leave-active and use-existing, as in
// "Bravo|serial|Serial|Yes|No". The icon key is read from the item data of column 1, as an icon
// itself cannot be compared as text.
QStringList rows(const QTreeWidget* list) {
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = list->topLevelItem(i);
        out << QStringList{row->text(0), row->data(1, Qt::UserRole).toString(), row->text(1), row->text(2), row->text(3)}.join('|');
    }
    return out;
}

// Clears first so that exactly one row ends up selected. The row must exist, since topLevelItem
// gives null for an index out of range.
void select(QTreeWidget* list, int row) {
    list->clearSelection();
    list->topLevelItem(row)->setSelected(true);
}

class CommandsTab : public orvale::testing::SettingsTab {
protected:
    void SetUp() override {
        SettingsTab::SetUp();
        // Commands are not written into a folder that does not exist, so it has to be there before
        // a test saves one.
        platform::fs::MakeFolder(kCommands);
    }
};

// Yes and No appear only for serial and TCP/IP commands; the engine and external ones show n/a
// although their flags are set. A file with the unknown type 9 is still listed, with a question
// icon and no type text.
TEST_F(CommandsTab, RowsShowTypeAndFlagsAndUnknownFiles) {
    ASSERT_TRUE(WriteCommandFile(kCommands, command(ectOrvaleCommand, "Alpha", true, true, "", "LOG START")));
    ASSERT_TRUE(WriteCommandFile(kCommands, command(ectSerial, "Bravo", true, false, "Settings=9600,n,8,1 ComPort=2", "x")));
    ASSERT_TRUE(WriteCommandFile(kCommands, command(ectTCPIP, "Charlie", false, true, "IPAddress=h IPPort=1", "y")));
    ASSERT_TRUE(WriteCommandFile(kCommands, command(ectExternal, "Delta", true, true, "WindowStyle=1", "run")));
    ASSERT_TRUE(orvale::testing::WriteFile(kCommands + "\\Echo.cm3", "CommandType=9 LeaveActive=1\r\n"));
    auto form = open();
    EXPECT_EQ(form->lblCommandsPath->text(), " d:\\Orvale\\Commands");
    EXPECT_EQ(rows(form->lvwCommands), (QStringList{"Alpha|orvale|Orvale Command|n/a|n/a", "Bravo|serial|Serial|Yes|No",
                                                    "Charlie|tcp|TCP/IP|No|Yes", "Delta|external|External|n/a|n/a",
                                                    "Echo|question||n/a|n/a"}));
    EXPECT_TRUE(form->cmdAddCommand->isEnabled());
    EXPECT_FALSE(form->cmdEditCommand->isEnabled());

    // Without a data location there is no commands folder either: the path goes blank and the list
    // and Add are disabled.
    form->txtDataLocation->setText("");
    form->RefreshDataLocation();
    EXPECT_EQ(form->lblCommandsPath->text(), "");
    EXPECT_FALSE(form->lvwCommands->isEnabled());
    EXPECT_FALSE(form->cmdAddCommand->isEnabled());
}

TEST_F(CommandsTab, AddWithoutACommandsFolderWritesNothingAndSaysNothing) {
    // A missing folder differs from a missing data location: the list and Add stay enabled, and
    // the command is lost without a message.
    platform::fs::RemoveFolder(kCommands);
    auto form = open();
    EXPECT_TRUE(form->lvwCommands->isEnabled());
    EXPECT_TRUE(form->cmdAddCommand->isEnabled());
    // The handler is set before the click because the click opens the details dialog, and the
    // checks after it need that dialog to be finished.
    OnNextDialog<frmCommandDetails>([](frmCommandDetails& d) {
        d.txtCommandName->setText("Lights");
        d.txtExternalCommand->setText("lights on");
        d.cmdOK_Click();
    });
    form->cmdAddCommand_Click();
    EXPECT_FALSE(platform::fs::FolderExists(kCommands));
    EXPECT_TRUE(Ui().Prompts().isEmpty());
    EXPECT_TRUE(form->cmdOK->isEnabled());
}

TEST_F(CommandsTab, AddEditAndDeleteWriteAtOnce) {
    auto form = open();
    OnNextDialog<frmCommandDetails>([](frmCommandDetails& d) { d.cmdCancel_Click(); });
    form->cmdAddCommand_Click();
    // One entry is expected although no command has been saved, so a count of 1 here stands for an
    // empty folder.
    EXPECT_EQ(GetCommandFileNames(kCommands).size(), 1);
    // A cancelled dialog is no change, so the OK button of the settings dialog stays disabled.
    EXPECT_FALSE(form->cmdOK->isEnabled());

    OnNextDialog<frmCommandDetails>([](frmCommandDetails& d) {
        // The spaces must go from both fields: the file is looked for as Backup.cm3 and the
        // command is compared without them.
        d.txtCommandName->setText(" Backup ");
        d.txtExternalCommand->setText(" /usr/bin/backup ");
        d.cmdOK_Click();
    });
    form->cmdAddCommand_Click();
    const tyCommandInfo added = ReadCommandFile(kCommands + "\\Backup.cm3");
    EXPECT_EQ(added.CommandType, ectExternal);
    EXPECT_EQ(added.Information, "/usr/bin/backup");
    EXPECT_EQ(added.AdditionalSettings.trimmed(), "WindowStyle=1");
    EXPECT_EQ(rows(form->lvwCommands), QStringList{"Backup|external|External|n/a|n/a"});

    // a new name writes a new file and leaves the old one
    select(form->lvwCommands, 0);
    OnNextDialog<frmCommandDetails>([](frmCommandDetails& d) {
        EXPECT_EQ(d.txtExternalCommand->text(), "/usr/bin/backup");
        d.txtCommandName->setText("Backup2");
        d.cmdOK_Click();
    });
    form->cmdEditCommand_Click();
    EXPECT_EQ(form->lvwCommands->topLevelItemCount(), 2);

    // The list has been filled again since the edit; row 0 must be Backup, listed before Backup2,
    // for the file checks below to hold.
    select(form->lvwCommands, 0);
    // Answers are queued before the click that asks the question. No leaves the file in place.
    Ui().QueueResult(mb::No);
    form->cmdDeleteCommand_Click();
    EXPECT_TRUE(platform::fs::FileExists(kCommands + "\\Backup.cm3"));
    Ui().QueueResult(mb::Yes);
    form->cmdDeleteCommand_Click();
    // Index 0 holds the question answered with No; this is the second one. value() gives an empty
    // string when there is none, so a missing prompt fails the comparison and does not stop the
    // program.
    EXPECT_EQ(Ui().Prompts().value(1), "Are you sure you want to delete this command?");
    EXPECT_FALSE(platform::fs::FileExists(kCommands + "\\Backup.cm3"));
    EXPECT_EQ(rows(form->lvwCommands), QStringList{"Backup2|external|External|n/a|n/a"});

    // a file gone meanwhile: reported, and the list stays as it was
    select(form->lvwCommands, 0);
    platform::fs::RemoveFile(kCommands + "\\Backup2.cm3");
    // Starts the prompt list afresh, so that index 0 is the question and index 1 the report of the
    // failed deletion.
    Ui().Clear();
    Ui().QueueResult(mb::Yes);
    form->cmdDeleteCommand_Click();
    EXPECT_TRUE(Ui().Prompts().value(1).startsWith("There was a problem deleting the command"));
    EXPECT_EQ(form->lvwCommands->topLevelItemCount(), 1);
}

// Tests the details dialog on its own, without the settings dialog or a commands folder.
class CommandDetails : public ::testing::Test {
protected:
    // Hands the record in, sets the fields, presses OK: true when the dialog closed.
    bool accept(const tyCommandInfo& info, const std::function<void(frmCommandDetails&)>& edit = {}) {
        // Each call replaces the dialog of the call before, so form afterwards means the one last
        // handed to accept, open or closed.
        form = std::make_unique<frmCommandDetails>();
        form->SetCommandInfo(info);
        // The result is read from isVisible, so the dialog must be shown before OK; otherwise
        // every call would count as accepted.
        form->show();
        if (edit) edit(*form);
        form->cmdOK_Click();
        return !form->isVisible();
    }
    std::unique_ptr<frmCommandDetails> form;
};

// An empty field has its own message. Two commas or four are refused alike, and the outer spaces
// of a good value are dropped before it is saved.
TEST_F(CommandDetails, SerialSettingsNeedThreeCommas) {
    const struct {
        const char* settings;
        const char* message;   // empty: accepted
    } cases[] = {
        {"", "You must enter Settings for the Serial Port (such as 9600,n,8,1)"},
        {"9600,n,8", "The Serial Port Settings that you have entered are invalid"},
        {"9600,n,8,1,x", "The Serial Port Settings that you have entered are invalid"},
        {"  9600,e,7,2  ", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings);
        Ui().Clear();
        const bool closed = accept(command(ectSerial, "Desk", false, false, "", "ON"),
                                   [&](frmCommandDetails& d) { d.txtSerialSettings->setText(c.settings); });
        EXPECT_EQ(closed, !*c.message);
        // With no prompt value(0) is an empty string, which equals the empty message of the
        // accepted case.
        EXPECT_EQ(Ui().Prompts().value(0), QString::fromLatin1(c.message));
        // The port and handshaking were not handed in, so ComPort=1 and Handshaking=0 are what the
        // dialog falls back on.
        if (closed) EXPECT_EQ(form->CommandInfo().AdditionalSettings.trimmed(), "Settings=9600,e,7,2 ComPort=1 Handshaking=0");
    }
}

// "80x" passes because it begins with a number above zero, and it is saved as typed, not cut to
// 80. "abc" and an empty field are refused like 0.
TEST_F(CommandDetails, TcpPortMustBeANumberAboveZero) {
    const struct {
        const char* port;
        bool accepted;
    } cases[] = {{"0", false}, {"", false}, {"abc", false}, {"80x", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.port);
        Ui().Clear();
        const bool closed = accept(command(ectTCPIP, "Rds", true, false, "IPAddress=host", "RT"),
                                   [&](frmCommandDetails& d) { d.txtTCPIPPort->setText(c.port); });
        EXPECT_EQ(closed, c.accepted);
        if (!c.accepted) EXPECT_EQ(Ui().Prompts(), QStringList{"You must enter an IP Port to connect to"});
        if (closed) EXPECT_EQ(form->CommandInfo().AdditionalSettings.trimmed(), "IPAddress=host IPPort=80x IPProtocol=0");
    }
}

TEST_F(CommandDetails, NamesThatReachOutsideTheFolderAreRefusedEvenWhenPasted) {
    // setText goes past the filter on typed keys, so these names reach the check made on OK. Two
    // dots are refused even inside a name, as in "x..y".
    for (const char* name : {"a\\b", "a/b", "..", "x..y", "c:x", "a*b", "a?b", "a\"b", "a<b", "a>b", "a|b", "a\tb"}) {
        SCOPED_TRACE(name);
        Ui().Clear();
        // An engine command may have an empty text, so only the name can keep this dialog open.
        EXPECT_FALSE(accept(command(ectOrvaleCommand, "x", false, false, "", ""),
                            [&](frmCommandDetails& d) { d.txtCommandName->setText(name); }));
        EXPECT_EQ(Ui().Prompts(), QStringList{"A Command name cannot hold \\ / : * ? \" < > |, a control character or \"..\""});
    }
    Ui().Clear();
    EXPECT_FALSE(accept(command(ectOrvaleCommand, "  ", false, false, "", "")));
    EXPECT_EQ(Ui().Prompts(), QStringList{"You must enter a name for this Command"});
    // and typed: the characters a name cannot hold do not reach the box
    form->txtCommandName->clear();
    for (const char* typed : {"A", "/", ":", "*", "b"}) {
        // The key code is 0 and only the text is set, so the filter has to judge the character
        // itself.
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromLatin1(typed));
        QApplication::sendEvent(form->txtCommandName, &key);
    }
    EXPECT_EQ(form->txtCommandName->text(), "Ab");
}

TEST_F(CommandDetails, EmptyCommandsAndCancel) {
    // an engine command may be empty without a question
    EXPECT_TRUE(accept(command(ectOrvaleCommand, "Quiet", true, true, "", "")));
    EXPECT_TRUE(Ui().Prompts().isEmpty());
    // the flags of engine and external commands come back as handed in
    EXPECT_TRUE(form->CommandInfo().LeaveActive);
    EXPECT_TRUE(form->CommandInfo().UseExisting);

    Ui().QueueResult(mb::No);
    // An empty serial command is a question, not an error: No keeps the dialog open, and pressing
    // OK again with Yes closes it.
    EXPECT_FALSE(accept(command(ectSerial, "Desk", false, false, "Settings=9600,n,8,1", "")));
    EXPECT_EQ(Ui().Prompts(), QStringList{"You have not entered a command to send. Is this OK?"});
    EXPECT_EQ(Ui().Shown()[0].style & mb::DefaultButton2, 0);   // Yes is the default
    Ui().QueueResult(mb::Yes);
    form->cmdOK_Click();
    EXPECT_FALSE(form->isVisible());

    // An external command holding only a space counts as empty and is refused outright, with no
    // question to answer. last() is used because the earlier prompts are still in the list.
    EXPECT_FALSE(accept(command(ectExternal, "Run", false, false, "", " ")));
    EXPECT_EQ(Ui().Prompts().last(), "You must enter an external command to execute");
    form->txtExternalCommand->setText("anything");
    form->cmdCancel_Click();
    // Cancel discards what was typed: the record returned has type ectNone and no name.
    EXPECT_EQ(form->CommandInfo().CommandType, ectNone);
    EXPECT_EQ(form->CommandInfo().CommandName, "");
}

TEST_F(CommandDetails, HandingInFillsTheTypesFrameAndDisablesOK) {
    frmCommandDetails details;
    // a new command: external, OK enabled only by a change
    details.SetCommandInfo(command(ectExternal, "", false, false, "", ""));
    // Filling the fields from the record must not count as a change; only the edit below enables
    // OK.
    EXPECT_FALSE(details.cmdOK->isEnabled());
    EXPECT_EQ(details.stkTypes->currentWidget(), details.fraExternal);
    EXPECT_FALSE(details.fraCommon->isEnabled());
    details.txtCommandName->setText("N");
    EXPECT_TRUE(details.cmdOK->isEnabled());

    frmCommandDetails serial;
    // Chosen beforehand so that an untouched selection can be seen: index 4 is Com Port 5, and it
    // stays because the record's port matches no entry.
    serial.comboSerialPort->setCurrentIndex(4);
    serial.SetCommandInfo(command(ectSerial, "Desk", true, false, "Settings=4800,n,8,1 ComPort=0 Handshaking=2", "X"));
    EXPECT_EQ(serial.stkTypes->currentWidget(), serial.fraSerialCommand);
    EXPECT_TRUE(serial.chkLeaveOpen->isEnabled());
    EXPECT_EQ(serial.comboSerialPort->currentText(), "Com Port 5");   // ComPort=0 names no entry
    EXPECT_EQ(serial.comboSerialHandshaking->currentText(), "RTS/CTS handshaking");
    EXPECT_EQ(serial.txtSerialSettings->text(), "4800,n,8,1");
    EXPECT_EQ(serial.txtSerialCommand->toPlainText(), "X");
    EXPECT_FALSE(serial.cmdOK->isEnabled());
}

TEST_F(CommandDetails, AnUnknownTypeIsReportedAndSavedAsExternal) {
    const tyCommandInfo odd = command(static_cast<enCommandType>(7), "Odd", false, false, "", "");
    // Two prompts follow: the first when the record is handed in, the second from OK because the
    // type became External and has no command. Hence value(0) for the report on the type.
    EXPECT_FALSE(accept(odd));   // no command text yet
    EXPECT_EQ(Ui().Prompts().value(0), "The command type (7) was not recognised. Please contact Halvern Ltd.");
    EXPECT_EQ(form->txtCommandName->text(), "Odd");
    EXPECT_EQ(form->comboCommandType->currentText(), "External");
    form->txtExternalCommand->setText("run");
    form->cmdOK_Click();
    EXPECT_EQ(form->CommandInfo().CommandType, ectExternal);
    // the close box is refused
    form->show();
    form->close();
    EXPECT_TRUE(form->isVisible());
}

// A command file that cannot be written (a full disk) is shown with its path
// and the system's reason; a new command leaves no file, an edited one keeps
// its old file, and no temporary file stays.
TEST_F(CommandsTab, AFailedWriteIsShownWithThePathAndTheReasonAndKeepsTheOldFile) {
    ASSERT_TRUE(WriteCommandFile(kCommands, command(ectExternal, "Alpha", true, true, "WindowStyle=1", "old")));
    const QByteArray alpha = orvale::testing::ReadFile(kCommands + "\\Alpha.cm3");
    auto form = open();
    struct Case { const char* name; bool edit; };
    // The first round adds a command under a new name. The second edits Alpha and keeps its name,
    // so the write is aimed at the file that already exists.
    for (const Case c : {Case{"Lights", false}, Case{"Alpha", true}}) {
        Ui().Clear();
        OnNextDialog<frmCommandDetails>([&](frmCommandDetails& d) {
            d.txtCommandName->setText(c.name);
            // At 39 characters this text alone is past the limit of 16 bytes set below.
            d.txtExternalCommand->setText("a command longer than the file may grow");
            d.cmdOK_Click();
        });
        {
            // Lives in a block of its own, so it is gone before the folder and the files are
            // checked.
            orvale::testing::FileSizeLimit full(16);
            if (c.edit) {
                select(form->lvwCommands, 0);
                form->cmdEditCommand_Click();
            } else {
                form->cmdAddCommand_Click();
            }
        }
        const QString file = orvale::testing::NativePath(kCommands + "\\" + c.name + ".cm3");
        // An ASSERT, because the next line indexes the first prompt.
        ASSERT_EQ(Ui().Prompts().size(), 1) << c.name;
        EXPECT_TRUE(Ui().Prompts()[0].contains(file + ": File too large")) << Ui().Prompts()[0].toStdString();
        // Hidden files are listed too, so a leftover temporary file whose name starts with a dot
        // would be found.
        EXPECT_EQ(QDir(orvale::testing::NativePath(kCommands)).entryList(QDir::Files | QDir::Hidden),
                  QStringList{"Alpha.cm3"});
    }
    EXPECT_EQ(orvale::testing::ReadFile(kCommands + "\\Alpha.cm3"), alpha);
    EXPECT_EQ(rows(form->lvwCommands), QStringList{"Alpha|external|External|n/a|n/a"});
}

} // namespace
