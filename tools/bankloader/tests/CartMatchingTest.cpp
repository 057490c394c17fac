// The matching-cart rule and the search over the store.
#include "cartbank/cHardDiskItem.h"
#include "tools/bankloader/CartMatching.h"
#include "tools/bankloader/tests/WizardFixture.h"
#include <QCoreApplication>
#include <QTreeWidget>

using namespace orvale;
using namespace orvale::testing;

namespace {

// Fills the first artist and first description, the fields the rule table compares. Reference and
// TotalLength are left to the caller, which must set both before putting the cart into the store.
cHardDiskItem cart(const char* title, const char* artist = "", const char* description = "") {
    cHardDiskItem c;
    c.ItemTitle = title;
    c.SetArtistName(1, artist);
    c.SetDescription(1, description);
    return c;
}

// One matching field is enough. Titles match when the row's title begins with the cart's or the
// cart's contains the row's, which is why "Morning" is found for "Morning Show" and "Show" is not.
// Artist and description are each compared with both the cart's artist and its description. Empty
// texts on either side must not count as contained, or a blank row would match the whole store.
TEST(CartMatching, TheRuleTable) {
    const struct {
        const char* title;
        const char* artist;
        const char* description;
        cHardDiskItem cart;
        bool matches;
    } cases[] = {
        {"Morning Show", "", "", cart("Morning"), true},                    // the cart's title is the row's head
        {"Morning Show", "", "", cart("The Morning Show Extended"), true},  // holds the row's whole title
        {"Morning Show", "", "", cart("Show"), false},                      // only the second word
        {"morning show", "", "", cart("MORNING SHOW"), true},               // without regard to case
        {"Morning Show", "", "", cart(""), false},                          // an empty cart title holds nothing
        {"  ", "", "", cart("Anything"), false},                            // a blank title matches nothing
        {"", "Band", "", cart("Other", "The Band"), true},                  // artist against artist
        {"", "Band", "", cart("Other", "", "Band Live"), true},             // artist against description
        {"", "", "Live", cart("Other", "Live Crew"), true},                 // description against artist
        {"", "", "Live", cart("Other", "", "Live"), true},                  // description against description
        {"Song", "Band", "Live", cart("Other", "Solo", "Studio"), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ItemMatchesCart(c.title, c.artist, c.description, c.cart), c.matches)
            << c.title << "|" << c.artist << "|" << c.description << " / " << c.cart.ItemTitle.toStdString();
}

// Empty parts are left out together with their joining character, so a missing artist gives "T-D"
// and not "T--D", and a cart without a description ends after its artist with no comma.
TEST(CartMatching, NodeTexts) {
    EXPECT_EQ(MatchItemText("T", "", "D"), "T-D");
    EXPECT_EQ(MatchCartText("12", cart("T", "A")), "12 : T,A");
}

using Search = ImportWizard;

// The first file matches cart 3, whose title "Sunrise" begins its own, and cart 21, which contains
// its whole title. The second is split into "Other" and "Birds" and finds cart 3 through the
// artist. Cart 5 has a matching title too, but its length of -1 marks it empty and keeps it out of
// the tree.
TEST_F(Search, ShowsEachMatchingCartUnderItsItem) {
    // Both limits are raised so that the highest cart used here, 21, lies within the range
    // searched.
    fake->HighestCart = 30;
    fake->cartbank->NumberCarts = 30;
    fake->Put([] { cHardDiskItem c = cart("Sunrise", "Birds"); c.Reference = "3"; c.TotalLength = 10; return c; }());
    fake->Put([] { cHardDiskItem c = cart("Sunrise Song Remix"); c.Reference = "21"; c.TotalLength = 10; return c; }());
    fake->Put([] { cHardDiskItem c = cart("Sunrise"); c.Reference = "5"; c.TotalLength = -1; return c; }());   // empty
    ASSERT_TRUE(Open(2, "e:\\In\\Sunrise Song.wav|e:\\In\\Other - Birds.wav"));
    wizard->comboFilesTitleProcessing->setCurrentIndex(2);
    wizard->cmdSearchForMatches_Click(0);
    QTreeWidget* tree = wizard->treeMatches[0];
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), "Sunrise Song");
    // The count is asserted first because child() returns null for an index out of range. The
    // carts come in number order, 3 before 21, not in text order.
    ASSERT_EQ(tree->topLevelItem(0)->childCount(), 2);
    EXPECT_EQ(tree->topLevelItem(0)->child(0)->text(0), "3 : Sunrise,Birds");
    EXPECT_EQ(tree->topLevelItem(0)->child(1)->text(0), "21 : Sunrise Song Remix");
    EXPECT_EQ(tree->topLevelItem(1)->text(0), "Other-Birds");
    EXPECT_EQ(tree->topLevelItem(1)->childCount(), 1);
    // A search that ran to its end must hand the page back: flag cleared, Next and the search
    // button enabled, progress bar hidden.
    EXPECT_FALSE(wizard->bSearchRunning);
    EXPECT_TRUE(wizard->ctlWizard->NextEnabled());
    EXPECT_TRUE(wizard->cmdSearchForMatches[0]->isEnabled());
    // isVisibleTo tells whether the bar itself is hidden; isVisible would be false for it in a
    // window that is not shown, whatever its own state.
    EXPECT_FALSE(wizard->progScanForMatch[0]->isVisibleTo(wizard.get()));
}

TEST_F(Search, NeedsATickedRow) {
    ASSERT_TRUE(Open(2, "e:\\In\\a.wav"));
    // The row is unticked by hand, since the prompt depends on ticks and not on the list having
    // rows.
    wizard->lvwFiles->SetChecked(wizard->lvwFiles->Row(1), false);
    const int height = wizard->lvwFiles->height();
    wizard->cmdSearchForMatches_Click(0);
    EXPECT_EQ(Ui().Prompts(), QStringList{"You must select at least 1 item to be imported before you can search for "
                                          "existing matching items on the Cartbank"});
    // The refusal has to come before the page is rearranged for the results, so the list keeps its
    // height and the tree stays hidden.
    EXPECT_EQ(wizard->lvwFiles->height(), height);
    EXPECT_FALSE(wizard->treeMatches[0]->isVisibleTo(wizard.get()));
}

// A stop click and a closing window are both handled in the pause of a
// tenth cart; the search ends right after it.
TEST_F(Search, StopsAtItsNextPause) {
    fake->HighestCart = 50;
    fake->cartbank->NumberCarts = 50;
    ASSERT_TRUE(Open(2, "e:\\In\\a.wav"));
    int reads = 0;
    // The search runs inside the click call below, so this zero timer can fire only when the
    // search lets events through. The handler then calls the same method again while the first
    // call is still on the stack.
    QTimer::singleShot(0, wizard.get(), [&] {
        reads = int(fake->Reads().size());
        wizard->cmdSearchForMatches_Click(0);   // the second click: stop
        EXPECT_FALSE(wizard->cmdSearchForMatches[0]->isEnabled());
    });
    // Drops the reads made while the wizard was opened, so that the counts below belong to the
    // search alone.
    fake->ClearReads();
    wizard->cmdSearchForMatches_Click(0);
    EXPECT_EQ(reads, 0);                                  // handled in the pause before cart 1 is read
    EXPECT_EQ(fake->Reads().size(), 0u);
    // The stopping click left the button disabled; the outer call enables it again as it ends,
    // ready for a new search.
    EXPECT_TRUE(wizard->cmdSearchForMatches[0]->isEnabled());
    EXPECT_FALSE(wizard->bSearchRunning);
}

// Unlike a stop by click, a close must make the search return without its usual tidying up, which
// the unchanged tool tip shows.
TEST_F(Search, ClosingTheWindowEndsItWithoutTouchingTheControls) {
    fake->HighestCart = 50;
    fake->cartbank->NumberCarts = 50;
    ASSERT_TRUE(Open(2, "e:\\In\\a.wav"));
    wizard->show();
    QTimer::singleShot(0, wizard.get(), [&] { wizard->close(); });
    fake->ClearReads();
    wizard->cmdSearchForMatches_Click(0);
    EXPECT_TRUE(fake->Reads().empty());
    EXPECT_EQ(wizard->cmdSearchForMatches[0]->toolTip(), "Stop Searching");   // left as it was
    // Lets the pending close finish before the window's visibility is checked.
    QCoreApplication::processEvents();
    EXPECT_FALSE(wizard->isVisible());   // closed once the search had returned
}

} // namespace
