// Cart numbering in sequence and from file names, as the summary shows it.
#include "tools/bankloader/CartNumbering.h"
#include "tools/bankloader/tests/WizardFixture.h"

using namespace orvale;
using namespace orvale::testing;

namespace {

// Checks which cart number the import summary proposes for each file, first through
// FileNameCartNumber alone and then through the wizard's list and summary. The wizard tests fill
// the file list, set the numbering options and only then call BuildImportSummary, because that
// call makes the rows that Dests reads. Carts added to the fake store beforehand are the ones the
// numbering has to pass over or, with overwriting ticked, may use.
TEST(CartNumbering, TheLeadingDigitsOfTheName) {
    const struct {
        const char* name;
        // The number comes without leading zeros, and "0" means that the name does not begin with
        // a digit.
        const char* cart;
    } cases[] = {{"0042 Jingle", "42"}, {"Jingle 42", "0"}, {"42", "42"}, {"7-Up", "7"}, {"", "0"}};
    for (const auto& c : cases) EXPECT_EQ(FileNameCartNumber(c.name, true), c.cart) << c.name;
    EXPECT_EQ(FileNameCartNumber("Jingle 42", false), "Jingle 42");
}

class Numbering : public ImportWizard {
protected:
    // Returns void because ASSERT_TRUE leaves the function without a value when it fails.
    void Files(std::initializer_list<const char*> names) {
        ASSERT_TRUE(Open(2));
        for (const char* name : names) wizard->AddFileToList(QStringLiteral("e:\\In\\") + name);
    }
};

TEST_F(Numbering, InSequenceThePositionSkipsCartsWithAudio) {
    fake->Add("3", 5, 5);
    Files({"a.wav", "b.wav", "c.wav"});
    wizard->lvwFiles->SetChecked(wizard->lvwFiles->Row(2), false);
    wizard->AddFileToList("e:\\In\\d.wav");
    // With b.wav unticked, a, c and d remain: a takes 2, cart 3 is passed over because it holds
    // audio, c takes 4 and d takes 5.
    wizard->txtInitialHDRef->setText("2");
    wizard->BuildImportSummary();
    EXPECT_EQ(Dests(), (QStringList{"2", "4", "5"}));
    EXPECT_EQ(ImportListView::Text(wizard->lvwSummary->Row(2)), "c.wav");   // unticked rows are left out
    EXPECT_EQ(ImportListView::Key(wizard->lvwSummary->Row(2)), "fe:\\In\\c.wav");
}

TEST_F(Numbering, AFirstCartThatIsNoNumberStartsAtCartOne) {
    Files({"a.wav"});
    wizard->txtInitialHDRef->setText("abc");
    wizard->BuildImportSummary();
    EXPECT_EQ(Dests(), QStringList{"1"});
}

TEST_F(Numbering, OverwritingNeverWrapsToCartOneAfterTheLast) {
    fake->Add("499", 5, 5);
    Files({"a.wav", "b.wav", "c.wav"});
    wizard->chkOverwriteHDItems->setChecked(true);
    wizard->txtInitialHDRef->setText("499");
    wizard->BuildImportSummary();
    // Cart 499 is taken although it holds audio, 500 is the last, and the third file gets no
    // number.
    EXPECT_EQ(Dests(), (QStringList{"499", "500", ""}));
}

// The numbering never turns back to empty carts before the first one.
TEST_F(Numbering, AFullStoreGivesZeroAndEarlierEmptyCartsAreNotTaken) {
    fake->HighestCart = 6;
    for (const char* c : {"1", "2", "3", "4", "5", "6"}) fake->Add(c, 1, 1);
    Files({"a.wav", "b.wav"});
    wizard->txtInitialHDRef->setText("1");
    wizard->BuildImportSummary();
    // The first file shows the store's "0" for no empty cart, and the second stays blank.
    EXPECT_EQ(Dests(), (QStringList{"0", ""}));

    fake->DeleteHDItem("2", false, true);
    fake->DeleteHDItem("3", false, true);
    wizard->txtInitialHDRef->setText("4");
    wizard->BuildImportSummary();
    EXPECT_EQ(Dests(), (QStringList{"0", ""}));
}

TEST_F(Numbering, FromTheFileNames) {
    fake->Add("42", 5, 5);
    Files({"0042 Jingle.wav", "Jingle 42.wav", "17.wav", "0017 Again.wav"});
    wizard->optReadHDRefs->setChecked(true);
    EXPECT_FALSE(wizard->txtInitialHDRef->isEnabled());
    wizard->BuildImportSummary();
    // Cart 42 holds audio and overwriting is off, so its file gets no number. Two files named 17
    // both keep it.
    EXPECT_EQ(Dests(), (QStringList{"", "0", "17", "17"}));
    EXPECT_EQ(wizard->lvwSummary->Row(1)->foreground(wizard->lvwSummary->ColumnOf("DEST")).color(), QColor(Qt::red));
    EXPECT_TRUE(wizard->lvwSummary->Row(1)->font(wizard->lvwSummary->ColumnOf("DEST")).bold());

    wizard->chkOverwriteHDItems->setChecked(true);
    wizard->BuildImportSummary();
    EXPECT_EQ(Dest(1), "42");
}

TEST_F(Numbering, TheSummaryCopiesTheRowsLines) {
    Files({"Song - Band.wav"});
    // The mode is chosen after the file is in the list, yet the summary shows the split title and
    // artist.
    wizard->comboFilesTitleProcessing->setCurrentIndex(2);
    wizard->BuildImportSummary();
    QTreeWidgetItem* row = wizard->lvwSummary->Row(1);
    EXPECT_EQ(ImportListView::SubItem(row, "TITLE"), "Song");
    EXPECT_EQ(ImportListView::SubItem(row, "ARTIST"), "Band");
    EXPECT_EQ(ImportListView::SubItem(row, "LENGTH"), "0:00.0");   // a WAV file whose format cannot be read
}

} // namespace
