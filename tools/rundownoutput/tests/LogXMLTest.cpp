// The log XML document: a fixture hour written byte for byte, the reader's
// rules, and a round trip that loses nothing.
#include "tools/rundownoutput/XML.h"
#include "testsupport/MemoryCartStore.h"
#include "tools/common/frame/ToolFrame.h"
#include <gtest/gtest.h>
#include <algorithm>

namespace orvale {
namespace {

using XML::LogDocumentText;
using XML::ReadLogDocumentText;

// Day number counted from 30 December 1899, which makes 45413 1 May 2024. Times of day are kept
// apart from it as seconds since midnight, so 46800 is 13:00:00.
constexpr double k1May2024 = 45413;

// Puts an in-memory cart store behind the global Tool() for the length of one test. The writer is
// handed only a cart reference and finds the cart through that global, so a test that expects a
// filled hditem block must use this fixture. Tests that touch only names or the reader use plain
// TEST.
class LogXMLTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The fixture and Tool() share one store object: carts added through the member are the
        // ones the writer finds.
        store = std::make_shared<testing::MemoryCartStore>();
        Tool().ToolPlaySysAudio = store;
    }
    // Tool() outlives the test, so the store is taken out again to keep its carts from reaching
    // later tests.
    void TearDown() override { Tool().ToolPlaySysAudio.reset(); }

    // Builds an hour start and a song five seconds into it. The cart must be in the store before
    // the document is written, as the song holds only its reference. Several tests change these
    // entries afterwards, so each call makes new ones.
    std::vector<std::shared_ptr<cLogItem>> fixtureHour() {
        // Add hands back a reference to the cart inside the store, so the assignments below alter
        // the stored cart. The two numbers are the audio's end and the extro's start: 182.5 - 180
        // gives the Extro1 length of 2.5 in the expected text.
        cHardDiskItem& cart = store->Add(QStringLiteral("1234"), 182.5f, 180.0f);
        cart.ItemTitle = QStringLiteral("Title");
        cart.ItemType = hitSong;
        cart.SetArtistName(1, QStringLiteral("Artist"));
        cart.BackColour = 255;
        cart.Year = 1999;
        cart.EndType = cheFades;

        // The hour start leaves ReferenceTime and EstimatedLength at their defaults. That is why
        // the expected text gives it a midnight BaseDateTime, no EstimatedLength element, and an
        // EstimatedEnd equal to its start: the 3600 of ScheduledLength does not move the end.
        auto start = std::make_shared<cLogItem>();
        start->Reference = 8887.5;
        start->ItemType = litHourStart;
        start->ItemDate = k1May2024;
        start->EstimatedStartTime = 46800;
        start->ScheduledLength = 3600;

        auto song = std::make_shared<cLogItem>();
        song->Reference = 8887.50006;
        song->ItemType = litSong;
        // Without the rounding, 0.4 of a day would push BaseDateTime 9 hours 36 minutes past the
        // expected 13:00:05.
        song->ItemDate = k1May2024 + 0.4;  // rounded to the day
        song->ReferenceTime = 46805;
        // 46805 is 13:00:05; adding the 182 seconds of EstimatedLength gives the expected
        // EstimatedEnd of 13:03:07. The entry's own length counts here, not the cart's 182.5.
        song->EstimatedStartTime = 46805;
        song->EstimatedLength = 182;
        // The ampersand and angle brackets must come out as entities, or the document would no
        // longer parse.
        song->SetDescription(1, QStringLiteral("Song & <title>"));
        // Flags are written as words with a space between them, while each status word is followed
        // by a space, the last one too. Hence "good played " keeps its trailing space in the
        // expected text.
        song->ItemFlags = rfLocked | rfLockedByRAE;
        song->ItemStatus = enLogItemStatus(rstGood | rstPlayed);
        song->HDReference = cart.Reference;
        song->ItemEndingType = cheFades;
        song->ActualEndType = retSweep;
        song->ScheduledEndType = retStop;
        song->VolumeDuckStart = 1.5f;
        return {start, song};
    }

    std::shared_ptr<testing::MemoryCartStore> store;
};

TEST_F(LogXMLTest, WritesTheFixtureHourByteForByte) {
    const auto items = fixtureHour();
    // Starts at -1 so that the 0 checked below proves the writer set the count.
    int32_t failed = -1;
    const QByteArray text = LogDocumentText(items, true, &failed);
    EXPECT_EQ(failed, 0);
    // The reference text is taken from the entries, so this test pins where it appears and leaves
    // the number format to ReferenceString.
    const QString ref1 = items[0]->ReferenceString();
    const QString ref2 = items[1]->ReferenceString();
    const QString expected =
        "<log><logsection>"
        "<item estimatedstart=\"2024-05-01T13:00:00\" type=\"hourstart\">"
        "<Reference>" + ref1 + "</Reference>"
        "<BaseDateTime>2024-05-01T00:00:00</BaseDateTime>"
        "<EstimatedStart>2024-05-01T13:00:00</EstimatedStart>"
        "<EstimatedEnd>2024-05-01T13:00:00</EstimatedEnd>"
        "<ScheduledLength>3600</ScheduledLength>"
        "<ItemType>hourstart</ItemType>"
        "<ReferenceTime>2024-05-01T00:00:00</ReferenceTime>"
        "<actualendtype>auto</actualendtype><scheduledendtype>auto</scheduledendtype>"
        "</item>"
        "<item estimatedstart=\"2024-05-01T13:00:05\" type=\"song\">"
        "<Reference>" + ref2 + "</Reference>"
        "<BaseDateTime>2024-05-01T13:00:05</BaseDateTime>"
        "<EstimatedStart>2024-05-01T13:00:05</EstimatedStart>"
        "<EstimatedEnd>2024-05-01T13:03:07</EstimatedEnd>"
        "<EstimatedLength>182</EstimatedLength>"
        "<ItemType>song</ItemType>"
        "<ReferenceTime>2024-05-01T13:00:05</ReferenceTime>"
        "<Description1>Song &amp; &lt;title&gt;</Description1>"
        "<ItemFlags>locked lockedbyrae</ItemFlags>"
        "<ItemStatus>good played </ItemStatus>"
        "<hdreference>1234</hdreference>"
        "<hditem><Reference>1234</Reference><ItemType>song</ItemType><ItemTitle>Title</ItemTitle>"
        "<Artist1><Name>Artist</Name></Artist1>"
        "<Extro1><Start>180</Start><Length>2.5</Length></Extro1>"
        "<AudioLength>-1</AudioLength><EndType>fades</EndType>"
        "<BackColour>#0000ff</BackColour><Year>1999</Year><PictureCount>0</PictureCount></hditem>"
        "<volumeduckstart>1.5</volumeduckstart>"
        "<hdendingtype>fades</hdendingtype>"
        "<actualendtype>sweep</actualendtype><scheduledendtype>stop</scheduledendtype>"
        "</item>"
        "</logsection></log>";
    // The comparison covers element order, spelling and case, and the lack of any white space
    // between elements. A new element or a changed default in the writer shows up here first.
    EXPECT_EQ(QString::fromUtf8(text), expected);
}

TEST_F(LogXMLTest, LeavesOutTheCartBlockAndEndingByTheRules) {
    auto items = fixtureHour();
    // Asked without the cart block: the reference and ending stay.
    pugi::xml_node item = XML::LogItemToXML(*items[1], false);
    // The flag governs only the copy of the cart's details. The reference is what lets a reader
    // find the cart again, so it does not depend on the flag.
    EXPECT_TRUE(item.child("hdreference"));
    EXPECT_TRUE(item.child("hdendingtype"));
    EXPECT_FALSE(item.child("hditem"));
    // No cart at all: none of the three.
    items[1]->HDReference.clear();
    // The flag is true here, so it is the empty HDReference alone that removes the block. The
    // ending goes with it even though ItemEndingType is still set to cheFades.
    item = XML::LogItemToXML(*items[1], true);
    EXPECT_FALSE(item.child("hdreference"));
    EXPECT_FALSE(item.child("hdendingtype"));
    EXPECT_FALSE(item.child("hditem"));
    // An empty entry carries its type only as the attribute.
    item = XML::LogItemToXML(cLogItem(), true);
    EXPECT_STREQ(item.attribute("type").value(), "empty");
    EXPECT_FALSE(item.child("ItemType"));
    // A status with no bits set gives an empty text, and the element is then dropped rather than
    // written empty.
    EXPECT_FALSE(item.child("ItemStatus"));
}

TEST_F(LogXMLTest, CartBlockColoursExtroAndAudioFile) {
    // The extro starts at 100 in audio that ends at 100, leaving no length to write.
    cHardDiskItem& cart = store->Add(QStringLiteral("77"), 100.0f, 100.0f);
    cart.BackColour = int32_t(0x80000015);  // index 21: no name
    // The path must not exist: the missing file is what leaves out UNCFilename and FileLength.
    cart.AudioFileName = QStringLiteral("/no/such/file.wav");
    pugi::xml_document doc;
    XML::CartToXML(doc, cart.Reference);
    const pugi::xml_node hd = doc.child("hditem");
    ASSERT_TRUE(hd.child("BackColour"));
    // A colour that was set but has no name still gets its element, with empty text. A colour left
    // at its default, such as TextColour below, gets none.
    EXPECT_STREQ(hd.child("BackColour").child_value(), "");
    EXPECT_FALSE(hd.child("TextColour"));
    EXPECT_STREQ(hd.child("AudioLength").child_value(), "-1");
    EXPECT_FALSE(hd.child("UNCFilename"));
    EXPECT_FALSE(hd.child("FileLength"));
    EXPECT_FALSE(hd.child("Extro1"));  // extro at the end and no hardware number
    // An unknown cart still gives the (empty) block.
    pugi::xml_document empty;
    // An unknown reference is not an error to the writer. The caller gets an hditem without
    // children, so the presence of the element does not prove that the cart was found.
    XML::CartToXML(empty, QStringLiteral("999999"));
    EXPECT_TRUE(empty.child("hditem"));
    EXPECT_FALSE(empty.child("hditem").first_child());
}

TEST(LogXMLNames, FlagsAndStatusBothWays) {
    EXPECT_EQ(XML::ItemFlagsToText(8192), "lockedbyrae");
    EXPECT_EQ(XML::ItemFlagsToText(12288), "locked lockedbyrae");
    // Words match in any case, doubled spaces are harmless and an unknown word is skipped: 4096
    // for locked plus 8192 for lockedbyrae gives 12288.
    EXPECT_EQ(XML::TextToItemFlags("LOCKED  lockedbyrae other"), 12288);
    EXPECT_EQ(XML::ItemStatusToText(10), "good played ");
    EXPECT_EQ(XML::ItemStatusToText(0), "");
    EXPECT_EQ(XML::TextToItemStatus(" Good Played "), 10);
    EXPECT_EQ(XML::NameToItemType(" SONG "), litSong);
    // An unknown name gives the same value as a real empty entry, so a caller cannot tell the two
    // apart by the result.
    EXPECT_EQ(XML::NameToItemType("nosuch"), litEmpty);
    // The number is written as plain six-digit hexadecimal without swapping bytes, so 255 ends up
    // in the last pair. With the high bit set, as in the next line, the low part is an index into
    // the system colours and the name is written instead.
    EXPECT_EQ(XML::ColourText(255), "#0000ff");
    EXPECT_EQ(XML::ColourText(int32_t(0x8000000F)), "COLOR_BTNFACE");
}

// Each element in this document breaks one habit of the writer: case, padding, bad numbers,
// unknown names, repeats and strangers. None of them may stop the reading or cost an entry.
TEST(LogXMLReader, ReadsNamesInAnyCaseAndTrimmedTexts) {
    const QByteArray text =
        "<LOG><LogSection><Item>"
        "<ITEMTYPE>  Song </ITEMTYPE>"
        "<ReferenceTime>13:05</ReferenceTime>"
        "<EstimatedStart>2024-05-01T13:00:05</EstimatedStart>"
        "<estimatedlength> 1.5e2xyz</estimatedlength>"
        "<playatsweepervolume>2.5</playatsweepervolume>"
        "<scheduledlength>abc</scheduledlength>"
        "<actualendtype>STOP</actualendtype>"
        "<scheduledendtype>nosuch</scheduledendtype>"
        "<hditem><Reference>5</Reference></hditem>"
        "<Description1>first</Description1><Description1>second</Description1>"
        "<unknown>x</unknown><!-- note -->"
        "</Item><other/></LogSection>"
        "<logsection><item><itemtype>advert</itemtype></item></logsection></LOG>";
    bool loaded = false;
    const auto items = ReadLogDocumentText(text, &loaded);
    EXPECT_TRUE(loaded);
    // Both log sections count, in document order, and the element called other is passed over.
    ASSERT_EQ(items.size(), 2u);
    const cLogItem& e = *items[0];
    EXPECT_EQ(e.ItemType, litSong);
    // A bare time is accepted: 13 * 3600 + 5 * 60 = 47100.
    EXPECT_FLOAT_EQ(e.ReferenceTime, 47100);
    // ReferenceTime carries no date here, so the day can only come from EstimatedStart.
    EXPECT_DOUBLE_EQ(e.ItemDate, k1May2024);
    EXPECT_FLOAT_EQ(e.EstimatedStartTime, 46805);
    // Numbers are read as far as they make sense: 1.5e2 is taken as 150 and the letters after it
    // are dropped. A text with no number at the front, as in scheduledlength, gives 0.
    EXPECT_FLOAT_EQ(e.EstimatedLength, 150);
    // Cutting 2.5 and rounding it half to even both give 2, so this value does not show which of
    // them the reader uses.
    EXPECT_EQ(e.PlayAtSweeperVolume, 2);
    EXPECT_FLOAT_EQ(e.ScheduledLength, 0);
    EXPECT_EQ(e.ActualEndType, retStop);
    // An unknown ending name falls back to auto rather than failing the entry.
    EXPECT_EQ(e.ScheduledEndType, retAuto);
    // The Reference inside hditem belongs to the cart. It must not be taken for the entry's
    // hdreference, nor for the entry's own Reference.
    EXPECT_TRUE(e.HDReference.isEmpty());
    // When an element is repeated the last one wins.
    EXPECT_EQ(e.Description(1), "second");
    // An absent element leaves the value of a new entry, here -1, which differs from the 0 that an
    // unreadable number gives.
    EXPECT_FLOAT_EQ(e.VolumeDuckStart, -1);
    EXPECT_EQ(items[1]->ItemType, litAdvert);
}

// Even well-formed XML is turned down when a declaration or a comment stands before the log
// element. The result is then an empty list, not an exception or a partial one.
TEST(LogXMLReader, RefusesADocumentThatDoesNotBeginWithLog) {
    for (const char* text : {"<?xml version=\"1.0\"?><log><logsection><item/></logsection></log>",
                             "<!-- c --><log><logsection><item/></logsection></log>",
                             "<logsection><item/></logsection>", "not xml at all <"}) {
        EXPECT_TRUE(ReadLogDocumentText(QByteArray(text)).empty()) << text;
    }
    // The control case: the same body without a prefix is read, and an item with no content still
    // counts as an entry.
    EXPECT_EQ(ReadLogDocumentText("<log><logsection><item/></logsection></log>").size(), 1u);
}

// The fields the document has no element for are not carried: a round trip
// keeps every carried field and gives the others a new entry's values.
TEST_F(LogXMLTest, RoundTripKeepsEveryCarriedFieldAndLosesTheRest) {
    auto items = fixtureHour();
    cLogItem& song = *items[1];
    // These four are carried by the document, so they are set before the copy below is taken. The
    // padding in Notes shows the trimming.
    song.PlayAtSweeperVolume = 1;
    song.AutoFadeLength = 2.5f;
    song.Notes = QStringLiteral("  notes  ");
    song.SetDescription(3, QStringLiteral("third"));
    // This copies the pointers only, so both lists would still share one song. The next line gives
    // carried its own copy, and it must stand before the setters that follow, or the fields that
    // get lost would be expected back.
    auto carried = items;
    carried[1] = std::make_shared<cLogItem>(song);
    // From here on, only fields without an element are set. They are in what is written but not in
    // carried, so they must come back as a new entry's values.
    song.SetDescription(4, QStringLiteral("fourth"));
    song.SetInformation(2, 7.25f);
    song.SetInformationString(3, QStringLiteral("info"));
    song.SetHardwareEndNumber(1, 12);
    song.SetHardwareEndState(2, -1);
    song.VoiceHDReference = QStringLiteral("88");
    song.SweeperRIndex = 4;
    const auto back = ReadLogDocumentText(LogDocumentText(items, true));
    ASSERT_EQ(back.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        cLogItem expected = *carried[i];
        // The song was written with 0.4 of a day in its date, and only the whole day comes back.
        expected.ItemDate = k1May2024;
        expected.Notes = expected.Notes.trimmed();  // texts are trimmed on reading
        // The reader fills in the reference but attaches no cart, so a cart held by the expected
        // entry would make the two differ.
        expected.hdItem.reset();
        // Comparing the serialised forms checks the fields together, so a new field in
        // Serialisation is covered here without a line of its own.
        EXPECT_EQ(back[i]->Serialisation(false), expected.Serialisation(false)) << i;
    }
}

// Every entry type, with every field away from its default: the item holds
// only the document's own elements, in the document's order, and the cart
// block only the cart elements in theirs.
TEST_F(LogXMLTest, EveryEntryTypeWritesOnlyTheDocumentsElementsInItsOrder) {
    // Names are compared by exact spelling and case, hdreference beside Reference for instance, so
    // a name tidied up in this list stops matching the writer. A new element must be entered at
    // the place where it is written.
    const std::vector<std::string> itemOrder = {
        "Reference", "BaseDateTime", "EstimatedStart", "EstimatedEnd", "EstimatedLength", "ScheduledLength",
        "ItemType", "ReferenceTime", "Description1", "Description2", "Description3", "ItemFlags", "ItemStatus",
        "ItemReference", "SchedulerReference", "hdreference", "hditem", "voicestartoffset", "volumeduckstart",
        "volumeduckend", "playatsweepervolume", "studionotes", "webtext", "dabtext", "rdstext", "precueoverride",
        "extrooverride", "earlyfadestart", "earlyfadelength", "autofadestart", "autofadelength", "hdendingtype",
        "actualendtype", "scheduledendtype"};
    const std::vector<std::string> cartOrder = {
        "Reference", "Version", "ItemType", "ItemTitle", "Artist1", "Artist2", "Artist3", "Description1",
        "Description2", "Description3", "AirStart", "AirEnd", "AudioStart1", "Intro1", "Hook", "Loop", "Extro1",
        "AudioEnd1", "AudioLength", "EndType", "UNCFilename", "FileLength", "Created", "BackColour", "TextColour",
        "ProducerAppName", "ProducerAppVersion", "Category", "SchedulerRef", "URL", "Year", "StudioNotes",
        "StudioNotesFilename", "DABNotes", "Webnotes", "PictureCount", "Picture1", "Copyright", "Origin",
        "OnlineStoreReference", "RightsMangementRef", "LastPlay1", "LastPlay2", "LastPlay3", "LastPlay4",
        "LastPlay5"};
    // Walks the children once and looks for each name only behind the place of the one before. A
    // name that is unknown, repeated or too early is therefore not found: after BaseDateTime the
    // search starts at index 2, and a second Reference at index 0 is out of reach. Gaps are
    // allowed, so callers that need every element compare the returned names too.
    auto checkOrder = [](pugi::xml_node parent, const std::vector<std::string>& order,
                         const std::string& what) -> std::vector<std::string> {
        size_t next = 0;
        std::vector<std::string> names;
        for (pugi::xml_node child : parent.children()) {
            names.push_back(child.name());
            const auto at = std::find(order.begin() + std::ptrdiff_t(next), order.end(), child.name());
            if (at == order.end()) {
                // A fatal assertion cannot be used in a lambda that returns a value, so the
                // failure is recorded and the loop left by hand. One misplaced element is reported
                // once and not again for its followers.
                ADD_FAILURE() << what << ": " << child.name() << " is not in its place";
                break;
            }
            next = size_t(at - order.begin()) + 1;
        }
        return names;
    };

    // The extro starts 10 seconds before the end of the audio, so unlike cart 77 this one gets an
    // Extro1.
    cHardDiskItem& cart = store->Add(QStringLiteral("4321"), 200.0f, 190.0f);
    cart.ItemTitle = QStringLiteral("T");
    cart.Version = 3;
    // Only the second artist is given a name, yet expectedCart lists Artist1 as well; ArtistURL is
    // the only other artist field set here.
    cart.SetArtistName(2, QStringLiteral("Second"));
    cart.ArtistURL = QStringLiteral("u");
    cart.HookStart = 10;
    cart.LoopStart = 1;
    cart.PictureCount = 1;
    cart.CopyrightCode = QStringLiteral("c");
    cart.Originator = QStringLiteral("o");
    cart.Category = QStringLiteral("cat");
    cart.OnlineStoreReference = QStringLiteral("s");
    cart.RightsManagementReference = QStringLiteral("r");
    cart.TextColour = 0x123456;

    // Pairs each type with the word expected in the type attribute. Only the types in this table
    // are tested, so a new one needs its own row.
    const struct {
        enLogItemTypes type;
        const char* name;
    } types[] = {{litEmpty, "empty"},       {litAbsoluteTime, "time"}, {litCart, "cart"},
                 {litLink, "link"},         {litAdvert, "advert"},     {litHardware, "hardware"},
                 {litShowRules, "showrules"}, {litSong, "song"},       {litText, "text"},
                 {litVoiceLink, "voicelink"}, {litCommand, "command"}, {litSplitCart, "splitcart"},
                 {litSplitCartGroup, "splitcartgroup"}, {litSplitAdvert, "splitadvert"},
                 {litAutoHook, "autohook"}, {litHourEnd, "hourend"},   {litHourStart, "hourstart"}};
    for (const auto& t : types) {
        SCOPED_TRACE(t.name);
        cLogItem e;
        e.Reference = 9000.25;
        e.ItemType = t.type;
        e.ItemDate = k1May2024;
        e.ReferenceTime = 3600;
        e.EstimatedStartTime = 3600;
        e.EstimatedLength = 1;
        e.ScheduledLength = 2;
        // The fourth description has no element, and the exact comparison of names below would
        // show it if it were written.
        for (int16_t i = 1; i <= 4; ++i) e.SetDescription(i, QStringLiteral("d%1").arg(i));
        e.ItemFlags = rfNotDroppable | rfLocked | 0x100;   // a bit without a word too
        e.ItemStatus = rstGood;
        e.ItemReference = QStringLiteral("ir");
        e.SchedulerReference = QStringLiteral("sr");
        e.HDReference = cart.Reference;
        e.VoiceStartOffset = 1;
        e.VolumeDuckStart = 2;
        e.VolumeDuckEnd = 3;
        e.PlayAtSweeperVolume = 1;
        e.Notes = QStringLiteral("n");
        e.WebText = QStringLiteral("w");
        e.DABText = QStringLiteral("d");
        e.RDSText = QStringLiteral("r");
        e.PreCueOverride = e.ExtroOverride = e.EarlyFadeStart = e.EarlyFadeLength = 1;
        e.AutoFadeStart = e.AutoFadeLength = 1;
        e.ItemEndingType = cheEnd;
        e.ActualEndType = retStop;
        e.ScheduledEndType = retSweep;
        // The fields from here to the end of the setters have no element either. They are set so
        // that one leaking into the document is caught.
        e.OriginalItemFlags = 3;
        e.VoiceHDReference = QStringLiteral("v");
        e.VoiceReference = 5;
        e.SweeperRIndex = 6;
        e.RAEType = 7;
        for (int16_t i = 1; i <= 4; ++i) {
            e.SetInformation(i, 1.5f);
            e.SetInformationString(i, QStringLiteral("x"));
        }
        for (int16_t i = 1; i <= 2; ++i) {
            e.SetHardwareEndNumber(i, 1);
            e.SetHardwareEndState(i, 1);
        }
        const pugi::xml_node item = XML::LogItemToXML(e, true);
        ASSERT_TRUE(item);
        EXPECT_STREQ(item.attribute("type").value(), t.name);
        EXPECT_STREQ(item.attribute("estimatedstart").value(), "2024-05-01T01:00:00");
        const auto names = checkOrder(item, itemOrder, "item");
        // every field here is away from its default, so only the type of an
        // empty entry is left out
        std::vector<std::string> expected = itemOrder;
        // An attribute already says that the entry is empty. The name must be in the list for this
        // to work, as erasing at the end of a vector is undefined.
        if (t.type == litEmpty) expected.erase(std::find(expected.begin(), expected.end(), "ItemType"));
        // checkOrder accepts gaps; this comparison also catches an element that is missing.
        EXPECT_EQ(names, expected);
        EXPECT_STREQ(item.child("ItemFlags").child_value(), "notdroppable locked");
        // The cart leaves many fields at their defaults, so only the order is checked here. Its
        // exact elements are compared once after the loop, since they do not depend on the entry
        // type.
        checkOrder(item.child("hditem"), cartOrder, "hditem");
    }
    // the cart block of this cart, element by element
    pugi::xml_document doc;
    XML::CartToXML(doc, cart.Reference);
    std::vector<std::string> cartNames;
    for (pugi::xml_node child : doc.child("hditem").children()) cartNames.push_back(child.name());
    const std::vector<std::string> expectedCart = {
        "Reference", "Version", "ItemTitle", "Artist1", "Artist2", "Hook", "Loop", "Extro1", "AudioLength",
        "TextColour", "Category", "PictureCount", "Copyright", "Origin", "OnlineStoreReference",
        "RightsMangementRef"};
    EXPECT_EQ(cartNames, expectedCart);
    EXPECT_STREQ(doc.child("hditem").child("TextColour").child_value(), "#123456");
    EXPECT_FALSE(doc.child("hditem").child("Picture1"));   // no file name for it in the store
}

// Characters XML 1.0 cannot carry (a scheduler's control characters) are
// left out of the texts and counted; tab, line feed and carriage return stay,
// and so do letters beyond the basic plane.
TEST_F(LogXMLTest, CharactersXmlCannotCarryAreLeftOutAndCounted) {
    // The last rows show the edges: half a surrogate pair and U+FFFE are dropped, a complete pair
    // stays, and a text of one null character counts as one left out instead of being taken for an
    // empty text.
    const struct {
        QString text, kept;
        int32_t leftOut;
    } cases[] = {
        {QStringLiteral("a\u0001b"), QStringLiteral("ab"), 1},
        {QStringLiteral("line\vfeed\fend\u001f"), QStringLiteral("linefeedend"), 3},
        {QStringLiteral("tab\tlf\ncr\r"), QStringLiteral("tab\tlf\ncr\r"), 0},
        {QString::fromUtf8("caf\xc3\xa9 \xf0\x9f\x8e\xb5"), QString::fromUtf8("caf\xc3\xa9 \xf0\x9f\x8e\xb5"), 0},
        {QString(QChar(0xD800)) + QStringLiteral("x") + QChar(0xFFFE), QStringLiteral("x"), 2},
        {QStringLiteral("\u0000"), QString(), 1},
    };
    for (const auto& c : cases) {
        int32_t leftOut = 0;
        EXPECT_EQ(XML::XmlCarriableText(c.text, leftOut), c.kept);
        EXPECT_EQ(leftOut, c.leftOut);
    }

    auto items = fixtureHour();
    items[1]->SetDescription(1, QStringLiteral("Title\u0001 with\v a form\ffeed"));
    items[1]->Notes = QStringLiteral("\u0002");   // nothing left: the element is left out
    // Starting at -1 shows that the writer sets the count afresh: adding to it would give 3. The
    // expected 4 is three characters from the description and one from the notes.
    int32_t leftOut = -1;
    const QByteArray text = LogDocumentText(items, true, nullptr, &leftOut);
    EXPECT_EQ(leftOut, 4);
    // Line feeds and tabs would fail here too, so this also holds the document to having no
    // indentation. The cast matters where char is signed, as bytes above 0x7F would otherwise be
    // negative and count as below 0x20.
    for (char byte : text) EXPECT_FALSE(uchar(byte) < 0x20) << int(byte);
    // XML 1.0 forbids these characters even as numeric references, so escaping them would still
    // give a document that strict parsers reject.
    EXPECT_FALSE(text.contains("&#"));
    const auto back = ReadLogDocumentText(text);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1]->Description(1), QStringLiteral("Title with a formfeed"));
    EXPECT_TRUE(back[1]->Notes.isEmpty());
    EXPECT_FALSE(text.contains("studionotes"));
}

TEST(LogXMLReader, AnInputThatIsNotUtf8IsRefusedAtItsByte) {
    const QByteArray head = "<log><logsection><item><Description1>";
    const struct {
        QByteArray body;
        // The offset is that of the first byte of the broken sequence, not of the byte where it
        // goes wrong: e2 82 followed by x is reported at 0, not at 2.
        qsizetype bad;   // from the start of the body, -1 when it is UTF-8
    } cases[] = {
        {"Caf\xe9", 3},                  // Latin-1
        {"ok \xc3\xa9 \xf0\x9f\x8e\xb5", -1},
        {"\xc0\x80", 0},                // overlong
        {"\xe0\x80\x80", 0},
        {"\xed\xa0\x80", 0},            // a surrogate
        {"x\xf4\x90\x80\x80", 1},        // above U+10FFFF
        {"ab\x80", 2},                   // a stray continuation byte
        {"\xe2\x82", 0},                 // cut short at the end
        {"\xe2\x82x", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body.toHex().toStdString());
        const QByteArray text = head + c.body;
        // Offsets count from the start of the whole input. The head is 37 bytes long, so the
        // Latin-1 row is reported at 37 + 3 = 40.
        EXPECT_EQ(XML::FirstNonUtf8Byte(text), c.bad < 0 ? -1 : head.size() + c.bad);
        // The checks below expect a refusal, so the valid row ends here.
        if (c.bad < 0) continue;
        // Starts as true so that the false below proves the reader reported the failure.
        bool loaded = true;
        QString refusal;
        EXPECT_TRUE(ReadLogDocumentText(text + "</Description1></item></logsection></log>", &loaded, &refusal).empty());
        EXPECT_FALSE(loaded);
        EXPECT_EQ(refusal, QStringLiteral("not UTF-8 at byte offset %1").arg(head.size() + c.bad));
    }
    // a UTF-8 byte-order mark and a UTF-16 document with its mark are read
    const QByteArray doc = "<log><logsection><item><ItemType>song</ItemType></item></logsection></log>";
    // The mark is the one thing allowed in front of the log element.
    EXPECT_EQ(ReadLogDocumentText("\xef\xbb\xbf" + doc).size(), 1u);
    // The bytes ff fe are not valid UTF-8, so the reader has to recognise the mark before it
    // applies the UTF-8 check.
    QByteArray utf16("\xff\xfe");
    const QString wide = QString::fromUtf8(doc);
    // The length is given in bytes, two for each UTF-16 unit, because the zero byte in each ASCII
    // letter would end a plain C string. The units are in the machine's own byte order, which
    // agrees with the ff fe mark on a little-endian machine.
    utf16.append(reinterpret_cast<const char*>(wide.utf16()), wide.size() * 2);
    EXPECT_EQ(ReadLogDocumentText(utf16).size(), 1u);
}

} // namespace
} // namespace orvale
