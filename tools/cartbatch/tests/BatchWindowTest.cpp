#include "tools/cartbatch/tests/BatchStation.h"
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>

using namespace orvale;

namespace {

using orvale::testing::Ui;

// A tool whose rule records the carts it reaches and can press Stop, through
// the event queue as a click would arrive, when it reaches a chosen cart.
class RecordingTool : public BatchWindow {
public:
    explicit RecordingTool(bool compact)
        : BatchWindow({"frmRecording", "Recording", 3885, 2115, 0}), compact_(compact) {}
    QStringList seen;
    QString stopAt;            // the cart at which Stop is clicked
    bool closeAccepted = true;  // what a close request during the run got
    int32_t ended = -1;

protected:
    bool StartupChecks() override { return CanEditCarts(false); }
    QString Confirmation() const override { return "Go?"; }
    bool CompactWalk() const override { return compact_; }
    bool ProcessCart(const QString& reference, cHardDiskItem&) override {
        seen << reference;
        if (reference == stopAt) QMetaObject::invokeMethod(cmdStop, "click", Qt::QueuedConnection);
        QCloseEvent close;
        QCoreApplication::sendEvent(this, &close);
        closeAccepted = closeAccepted && close.isAccepted();
        return reference.toInt() % 2 == 1;   // odd carts count as changed
    }
    void EndMessage(int32_t processed) override { ended = processed; }

private:
    bool compact_;
};

class BatchWindowFrame : public orvale::testing::BatchStation {
protected:
    RecordingTool& Open(bool compact = false) {
        Start(BankCatalogApplication());
        window = std::make_unique<RecordingTool>(compact);
        EXPECT_TRUE(window->Load());
        return static_cast<RecordingTool&>(*window);
    }
    void Carts(int count) {
        for (int n = 1; n <= count; ++n) AddCart(n, QStringLiteral("Cart %1").arg(n), "", 5.0f);
    }
};

TEST_F(BatchWindowFrame, RangeDefaultsAndTheirLength) {
    cartbank_->NumberCarts = 9999;
    cartbank_->SaveProfile(orvale::testing::kProfile);
    ASSERT_TRUE(cartbank_->SaveCartbankSettings(cartbank_->AudioLocation(1)));
    Open();
    EXPECT_EQ(window->txtStart->text(), "1");
    EXPECT_EQ(window->txtEnd->text(), "9999");
    EXPECT_EQ(window->txtStart->maxLength(), 4);
    EXPECT_EQ(window->txtEnd->maxLength(), 4);
    EXPECT_EQ(window->lblNumberCarts->text(), "9999");
    EXPECT_FALSE(window->cmdStop->isEnabled());
}

TEST_F(BatchWindowFrame, RangeBoxesTakeDigitsOnly) {
    Open();
    window->txtStart->clear();
    for (const QChar c : QStringLiteral("1a-2")) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(window->txtStart, &press);
    }
    EXPECT_EQ(window->txtStart->text(), "12");
}

TEST_F(BatchWindowFrame, StartChecksInOrder) {
    RecordingTool& tool = Open();
    Carts(2);
    const struct { const char* start; const char* end; const char* message; } cases[] = {
        {" ", "5", "You must enter a start and end for the range to process"},
        {"0", "", "You must enter a start and end for the range to process"},
        {"0", "5", "The 'Start' of the range you have entered is invalid"},
        {"1", "2001", "The 'End' of the range you have entered is invalid"},
        {"1", "2", "Go?"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RunRange(c.start, c.end, platform::mb::No), QStringList{c.message}) << c.start << ".." << c.end;
        EXPECT_TRUE(window->cmdStart->isEnabled());
        EXPECT_TRUE(window->lblAction->text().isEmpty());
    }
    EXPECT_EQ(Ui().Shown().back().style, platform::mb::Question | platform::mb::YesNo | platform::mb::DefaultButton2);
    EXPECT_TRUE(tool.seen.isEmpty());
}

TEST_F(BatchWindowFrame, WalksTheRangeAndCountsTheChangedCarts) {
    RecordingTool& tool = Open();
    Carts(5);
    AddCart(3, "Empty", "", -1.0f);
    EXPECT_EQ(RunRange("2", "5"), QStringList{"Go?"});
    EXPECT_EQ(tool.seen, (QStringList{"2", "4", "5"}));   // the empty cart 3 is left alone
    EXPECT_EQ(window->lblProcessedCount->text(), "1");
    EXPECT_EQ(tool.ended, 1);
    EXPECT_EQ(window->lblAction->text(), " Done");
    EXPECT_TRUE(window->cmdStart->isEnabled());
    EXPECT_TRUE(window->txtStart->isEnabled());
    EXPECT_FALSE(window->cmdStop->isEnabled());
    EXPECT_FALSE(tool.closeAccepted);   // refused while running

    // The count stays until a new run changes a cart; a start above the end
    // walks nothing.
    tool.seen.clear();
    RunRange("5", "2");
    EXPECT_TRUE(tool.seen.isEmpty());
    EXPECT_EQ(window->lblProcessedCount->text(), "1");
    EXPECT_EQ(window->lblAction->text(), " Done");
    QCloseEvent close;
    QCoreApplication::sendEvent(window.get(), &close);
    EXPECT_TRUE(close.isAccepted());
}

TEST_F(BatchWindowFrame, StopIsSeenWhenMessagesAreLetThrough) {
    const struct { bool compact; const char* stopAt; int walked; } cases[] = {
        {false, "", 1},     // clicked during the backup: after the 1st cart
        {false, "2", 11},   // clicked during carts 2 to 11: after the 11th
        {false, "11", 21},   // seen at the 21st: the 11th let messages through before its rule
        {false, "12", 21},
        {true, "", 10},     // the compact walk lets messages through on its 10th cart
        {true, "10", 20},
    };
    Carts(25);
    for (const auto& c : cases) {
        window.reset();
        RecordingTool& tool = Open(c.compact);
        if (QString(c.stopAt).isEmpty()) QMetaObject::invokeMethod(window->cmdStop, "click", Qt::QueuedConnection);
        else tool.stopAt = c.stopAt;
        RunRange("1", "25");
        EXPECT_EQ(tool.seen.size(), c.walked) << c.compact << " " << c.stopAt;
        EXPECT_EQ(window->lblAction->text(), " Done");
        TerminateTool();
        directory->CloseDirectory();
    }
}

} // namespace
