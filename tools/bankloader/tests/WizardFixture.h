// The cart import wizard over a cart store in memory and a copy engine that
// only records what it is asked: the store numbers carts as the file store
// does and records each import, the engine hands out the formats a test sets
// and raises the progress events of a real copy.  A directory user who may
// edit carts 1 to 500 is logged in.
#pragma once
#include "cartbank/cAudioSettings.h"
#include "cartbank/cCartbank.h"
#include "components/directory/DirectoryObject.h"
#include "components/wizard/WizardManager.h"
#include "engine/core/iImportHandler.h"
#include "platform/FileSystem.h"
#include "platform/VbText.h"
#include "testsupport/MemoryCartStore.h"
#include "testsupport/TestRoot.h"
#include "tools/bankloader/CBLoader.h"
#include "tools/bankloader/ImportConverter.h"
#include "tools/bankloader/ImportListView.h"
#include "tools/bankloader/frmImportAudio.h"
#include "tools/common/frame/ToolFrame.h"
#include "tools/common/frame/frmSplash.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <map>

namespace orvale::testing {

// Replaces the cart store, the audio converter and the import handler, so that the import wizard
// runs without a real store or a real copy. FakeStore keeps carts in memory and logs imports and
// saves, FakeConverter logs copies and raises progress signals, and RecordingHandler logs the
// callbacks. ImportWizard puts store, directory and settings into Tool() before it creates the
// wizard, and its factory passes the fixture's results and hooks to each new converter. A test
// therefore sets these before the run starts, and calls Open before it moves between pages.
class FakeStore : public MemoryCartStore {
public:
    FakeStore() {
        cartbank->NumberCarts = 500;
        // Upper end of the searches for carts in this class. Tests lower it to get a store that is
        // quickly full.
        HighestCart = 500;
    }
    std::shared_ptr<cCartbank> cartbank = std::make_shared<cCartbank>();
    QStringList calls;             // "import 12 <file> link|copy info=<file>", "transport 12 <file>", "save 12"
    bool importResult = true;
    bool transportResult = true;
    // Any value but 0 is returned by SaveHDItem without saving.
    int32_t saveResult = 0;
    float importedLength = 60;

    std::shared_ptr<cCartbank> CartBank() const override { return cartbank; }
    int32_t Flags() const override { return 12383; }
    // Does not look whether the cart exists: it only raises the number to at least 1, so an empty
    // start gives "1" and "250" stays "250".
    QString GetFirstHDReference(const QString& start) override {
        return QString::number(std::max<qint64>(1, qint64(platform::vb::Val(start))));
    }
    // Searches upwards only, from the start to HighestCart, and answers "0" when nothing is free.
    // A cart with a negative TotalLength counts as empty. With HighestCart 6, carts 4 to 6 filled
    // and a start of 4, the answer is "0" even if 2 is free.
    QString GetFirstEmptyHDReference(const QString& start) override {
        qint64 n = qint64(platform::vb::Val(start));
        if (n == 0) n = 1;
        for (; n <= HighestCart; ++n) {
            enHDInfoLevel level = hiilBasic;
            const auto cart = MemoryCartStore::GetHDItem(QString::number(n), level);
            if (!cart || cart->TotalLength < 0) return QString::number(n);
        }
        return QStringLiteral("0");
    }
    // An empty text means either an invalid number or that the last cart is reached, so a walk
    // ends on it.
    QString GetNextHDReference(const QString& ref) override {
        if (!IsHDReferenceValid(ref)) return {};
        const qint64 n = qint64(platform::vb::Val(ref));
        return n >= HighestCart ? QString() : QString::number(n + 1);
    }
    // The number is padded to five digits: cart 12 gives d:\Carts\OVL00012.WAV.
    QString GetHDAudioFileName(const QString& ref, bool) override {
        return QStringLiteral("d:\\Carts\\OVL%1.WAV").arg(qint64(platform::vb::Val(ref)), 5, 10, QLatin1Char('0'));
    }
    bool ImportAudioFile(int32_t, const QString& ref, const QString& file, bool link, bool, bool*,
                         const QString& info, bool) override {
        // Logged before the result is looked at, so a refused import also appears in calls, but
        // adds no cart.
        calls << QStringLiteral("import %1 %2 %3 info=%4").arg(ref, file, link ? "link" : "copy", info);
        if (!importResult) return false;
        cHardDiskItem& cart = Add(ref, importedLength, importedLength);
        cart.SetIntroEnd(0);
        return true;
    }
    bool UpdateHDItemCartChunk(const QString&) override { return true; }
    bool ImportTransportFile(int32_t, const QString& ref, const QString& file, components::UnzipControl*,
                             const QString&, bool, QString*, bool) override {
        calls << QStringLiteral("transport %1 %2").arg(ref, file);
        if (transportResult) Add(ref, importedLength, importedLength);
        return transportResult;
    }
    int32_t SaveHDItem(const QString& ref, cHardDiskItem& item, enHDInfoLevel level, bool history,
                       bool chunk) override {
        calls << QStringLiteral("save %1").arg(ref);
        // Leaves before the store in memory is touched, so a failed save keeps the cart as it was.
        if (saveResult != 0) return saveResult;
        return MemoryCartStore::SaveHDItem(ref, item, level, history, chunk);
    }
};

// The fixture owns the containers behind formats and copies. Both pointers must be set before a
// file is asked for or copied, which the fixture's factory does.
class FakeConverter : public ImportConverter {
public:
    std::map<QString, FormatPtr>* formats = nullptr;
    QStringList* copies = nullptr;   // "<source> -> <destination> type rate channels"
    // Returned by CopyAudioFile. Only 0 makes it write the destination file.
    int32_t result = 0;
    bool normalise = false;
    float percentage = 0;
    std::function<void(FakeConverter&)> duringCopy;
    // Runs before the copy is logged and before normalise and result are read, so it can still
    // change either of them.
    std::function<void(FakeConverter&)> beforeCopy;

    bool autoTop = false;
    // Stays at -1 until a threshold is set, which lets a test tell whether that happened.
    float autoTopThreshold = -1;
    void SetNormalise(bool value) override { normalise = value; }
    void SetAutoTop(bool value) override { autoTop = value; }
    void SetAutoTopThreshold(float value) override { autoTopThreshold = value; }
    void SetNormalisePercentage(float value) override { percentage = value; }
    // A name that is not in the map, or has a null entry, stands for a file whose format cannot be
    // read. The caller gets a copy, so changing it leaves the test's map as it was.
    FormatPtr FileFormat(const QString& name) const override {
        const auto found = formats->find(name);
        if (found == formats->end() || !found->second) return nullptr;
        return std::make_shared<components::AudioFormatObject>(*found->second);
    }
    // The log takes the folder part of the destination. The end signal comes even when result is a
    // failure, so progress runs to its end either way.
    int32_t CopyAudioFile(const QString& source, const QString& destination, FormatPtr& format) override {
        if (beforeCopy) beforeCopy(*this);
        *copies << QStringLiteral("%1 -> %2 %3 %4 %5")
                       .arg(source, platform::fs::FolderPart(destination))
                       .arg(format->Type)
                       .arg(format->SampleRate)
                       .arg(format->Channels);
        // The scan signals come before the add signals, and only when normalising is on.
        if (normalise) {
            emit ScanAudioStart();
            emit ScanAudioProgress(50);
            emit ScanAudioEnd();
        }
        emit AddAudioStart();
        emit AddAudioProgress(50);
        if (duringCopy) duringCopy(*this);
        emit AddAudioEnd();
        if (result == 0) WriteFile(destination, "RIFF");
        return result;
    }
    QString GetLastErrorDescription() const override { return ErrorText(result); }
    // Only -5 has a text of its own; other codes, 0 included, give "No problem".
    static QString ErrorText(int32_t code) { return code == -5 ? "The source file could not be opened" : "No problem"; }
};

struct RecordingHandler : iImportHandler {
    bool pre = true;
    bool imported = true;
    QStringList seen;
    bool PreImportAudio() override {
        seen << "pre";
        return pre;
    }
    bool AudioImported(const QString& file, const QString& cart) override {
        seen << file + " -> " + cart;
        return imported;
    }
};

// The tag counts only for aftWave; other types get 0 whatever is passed.
inline std::shared_ptr<components::AudioFormatObject> Format(int type, int rate, int channels, int tag = 1) {
    auto f = std::make_shared<components::AudioFormatObject>();
    f->Type = type;
    f->SampleRate = rate;
    f->Channels = channels;
    f->FormatTag = type == components::aftWave ? tag : 0;
    return f;
}

class ImportWizard : public ::testing::Test {
public:
    void SetUp() override {
        // Starts from an empty tool state, so nothing an earlier test left in Tool() is used.
        Tool() = tyToolState{};
        SetToolApplication(BankLoaderApplication());
        qputenv("ORVALE_USERNAME", "editor");
        directory = std::make_shared<components::DirectoryObject>();
        ASSERT_EQ(directory->OpenDirectoryFile(QStringLiteral("c:\\Dir\\Directory.db")), 0);
        // The user is added only if the directory file does not hold it already.
        if (!directory->FindUser("editor")) {
            ASSERT_TRUE(directory->AddUser("editor", "pw", cartRight, "1-500", false));
        }
        ASSERT_TRUE(platform::fs::MakeFolder(QStringLiteral("d:\\Carts")));
        ASSERT_EQ(directory->Login(2, QStringLiteral("Test"), true), 0);
        Tool().ToolDirectory = directory;
        Tool().ToolPlaySysAudio = fake;
        Tool().ToolAudioSettings = std::make_shared<cAudioSettings>();
        // Created after Tool() holds the directory, the store and the settings.
        wizard = std::make_unique<frmImportAudio>();
        // Reads the fixture's members when a converter is made, so a test can set copyResult and
        // the hooks after SetUp. Later changes of these do not reach a converter that exists,
        // while formats and copies are shared through pointers.
        wizard->ConverterFactory = [this] {
            auto converter = std::make_unique<FakeConverter>();
            converter->formats = &formats;
            converter->copies = &copies;
            converter->result = copyResult;
            converter->duringCopy = duringCopy;
            converter->beforeCopy = beforeCopy;
            lastConverter = converter.get();
            return std::unique_ptr<ImportConverter>(std::move(converter));
        };
        Ui().Clear();
    }
    void TearDown() override {
        // The wizard goes first, while Tool() still holds the store and the directory.
        wizard.reset();
        directory->CloseDirectory();
        Tool() = tyToolState{};
        qunsetenv("ORVALE_USERNAME");
    }

    // Takes the files before the first cart, the other way round from PrepareWizard. It drops the
    // prompts of the opening, so a test of those calls PrepareWizard itself.
    bool Open(int type = 0, const QString& files = {}, const QString& first = {}) {
        const bool opened = wizard->PrepareWizard(type, first, files, &handler);
        Ui().Clear();
        return opened;
    }
    int Page() const { return wizard->ctlWizard->CurrentPageNumber(); }
    // Next from the current page; the prompts it showed.
    QStringList Next() {
        Ui().Clear();
        wizard->ctlWizard->PressNext();
        return Ui().Prompts();
    }
    QStringList Back() {
        Ui().Clear();
        wizard->ctlWizard->PressBack();
        return Ui().Prompts();
    }
    // Presses neither Next nor Back, so a test can reach a page that Next would refuse to lead to.
    void GoTo(int page) {
        wizard->ctlWizard->SetCurrentPage(wizard->ctlWizard->FindPage(QString(), page));
    }
    QString Dest(int row) const {
        return ImportListView::SubItem(wizard->lvwSummary->Row(row), QStringLiteral("DEST"));
    }
    // The results text, line by line.
    QStringList Lines() const {
        QStringList lines = wizard->ResultsText().split("\r\n");
        // The text ends in a line break, which leaves one empty entry after the split. Only that
        // one is removed; empty lines further up stay.
        if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
        return lines;
    }
    std::shared_ptr<cHardDiskItem> Cart(const QString& n) {
        enHDInfoLevel level = hiilBasic;
        return fake->GetHDItem(n, level);
    }
    QStringList Dests() const {
        QStringList out;
        for (int i = 1; i <= wizard->lvwSummary->RowCount(); ++i) out << Dest(i);
        return out;
    }

    // Read in SetUp when the user is added, so a change in the body of a test comes too late.
    int32_t cartRight = 1;
    std::shared_ptr<FakeStore> fake = std::make_shared<FakeStore>();
    std::shared_ptr<components::DirectoryObject> directory;
    std::unique_ptr<frmImportAudio> wizard;
    std::map<QString, ImportConverter::FormatPtr> formats;
    QStringList copies;
    int32_t copyResult = 0;
    std::function<void(FakeConverter&)> duringCopy;
    std::function<void(FakeConverter&)> beforeCopy;
    // Not owned: it is valid only as long as the wizard keeps the converter.
    FakeConverter* lastConverter = nullptr;
    RecordingHandler handler;
};

} // namespace orvale::testing
