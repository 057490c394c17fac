// The log XML document: a fixture hour written byte for byte, the reader's
// rules, and a round trip that loses nothing.
#include "tools/rundownoutput/XML.h"
#include "testsupport/MemoryCartStore.h"
#include "tools/common/frame/ToolFrame.h"
#include <gtest/gtest.h>

namespace orvale {
namespace {

using XML::LogDocumentText;
using XML::ReadLogDocumentText;

constexpr double k1May2024 = 45413;

class LogXMLTest : public ::testing::Test {
protected:
    void SetUp() override {
        store = std::make_shared<testing::MemoryCartStore>();
        Tool().ToolPlaySysAudio = store;
    }
    void TearDown() override { Tool().ToolPlaySysAudio.reset(); }

    std::vector<std::shared_ptr<cLogItem>> fixtureHour() {
        cHardDiskItem& cart = store->Add(QStringLiteral("1234"), 182.5f, 180.0f);
        cart.ItemTitle = QStringLiteral("Title");
        cart.ItemType = hitSong;
        cart.SetArtistName(1, QStringLiteral("Artist"));
        cart.BackColour = 255;
        cart.Year = 1999;
        cart.EndType = cheFades;

        auto start = std::make_shared<cLogItem>();
        start->Reference = 8887.5;
        start->ItemType = litHourStart;
        start->ItemDate = k1May2024;
        start->EstimatedStartTime = 46800;
        start->ScheduledLength = 3600;

        auto song = std::make_shared<cLogItem>();
        song->Reference = 8887.50006;
        song->ItemType = litSong;
        song->ItemDate = k1May2024 + 0.4;  // rounded to the day
        song->ReferenceTime = 46805;
        song->EstimatedStartTime = 46805;
        song->EstimatedLength = 182;
        song->SetDescription(1, QStringLiteral("Song & <title>"));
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
    int32_t failed = -1;
    const QByteArray text = LogDocumentText(items, true, &failed);
    EXPECT_EQ(failed, 0);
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
    EXPECT_EQ(QString::fromUtf8(text), expected);
}

TEST_F(LogXMLTest, LeavesOutTheCartBlockAndEndingByTheRules) {
    auto items = fixtureHour();
    // Asked without the cart block: the reference and ending stay.
    pugi::xml_node item = XML::LogItemToXML(*items[1], false);
    EXPECT_TRUE(item.child("hdreference"));
    EXPECT_TRUE(item.child("hdendingtype"));
    EXPECT_FALSE(item.child("hditem"));
    // No cart at all: none of the three.
    items[1]->HDReference.clear();
    item = XML::LogItemToXML(*items[1], true);
    EXPECT_FALSE(item.child("hdreference"));
    EXPECT_FALSE(item.child("hdendingtype"));
    EXPECT_FALSE(item.child("hditem"));
    // An empty entry carries its type only as the attribute.
    item = XML::LogItemToXML(cLogItem(), true);
    EXPECT_STREQ(item.attribute("type").value(), "empty");
    EXPECT_FALSE(item.child("ItemType"));
    EXPECT_FALSE(item.child("ItemStatus"));
}

TEST_F(LogXMLTest, CartBlockColoursExtroAndAudioFile) {
    cHardDiskItem& cart = store->Add(QStringLiteral("77"), 100.0f, 100.0f);
    cart.BackColour = int32_t(0x80000015);  // index 21: no name
    cart.AudioFileName = QStringLiteral("/no/such/file.wav");
    pugi::xml_document doc;
    XML::CartToXML(doc, cart.Reference);
    const pugi::xml_node hd = doc.child("hditem");
    ASSERT_TRUE(hd.child("BackColour"));
    EXPECT_STREQ(hd.child("BackColour").child_value(), "");
    EXPECT_FALSE(hd.child("TextColour"));
    EXPECT_STREQ(hd.child("AudioLength").child_value(), "-1");
    EXPECT_FALSE(hd.child("UNCFilename"));
    EXPECT_FALSE(hd.child("FileLength"));
    EXPECT_FALSE(hd.child("Extro1"));  // extro at the end and no hardware number
    // An unknown cart still gives the (empty) block.
    pugi::xml_document empty;
    XML::CartToXML(empty, QStringLiteral("999999"));
    EXPECT_TRUE(empty.child("hditem"));
    EXPECT_FALSE(empty.child("hditem").first_child());
}

TEST(LogXMLNames, FlagsAndStatusBothWays) {
    EXPECT_EQ(XML::ItemFlagsToText(8192), "lockedbyrae");
    EXPECT_EQ(XML::ItemFlagsToText(12288), "locked lockedbyrae");
    EXPECT_EQ(XML::TextToItemFlags("LOCKED  lockedbyrae other"), 12288);
    EXPECT_EQ(XML::ItemStatusToText(10), "good played ");
    EXPECT_EQ(XML::ItemStatusToText(0), "");
    EXPECT_EQ(XML::TextToItemStatus(" Good Played "), 10);
    EXPECT_EQ(XML::NameToItemType(" SONG "), litSong);
    EXPECT_EQ(XML::NameToItemType("nosuch"), litEmpty);
    EXPECT_EQ(XML::ColourText(255), "#0000ff");
    EXPECT_EQ(XML::ColourText(int32_t(0x8000000F)), "COLOR_BTNFACE");
}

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
    ASSERT_EQ(items.size(), 2u);
    const cLogItem& e = *items[0];
    EXPECT_EQ(e.ItemType, litSong);
    EXPECT_FLOAT_EQ(e.ReferenceTime, 47100);
    EXPECT_DOUBLE_EQ(e.ItemDate, k1May2024);
    EXPECT_FLOAT_EQ(e.EstimatedStartTime, 46805);
    EXPECT_FLOAT_EQ(e.EstimatedLength, 150);
    EXPECT_EQ(e.PlayAtSweeperVolume, 2);
    EXPECT_FLOAT_EQ(e.ScheduledLength, 0);
    EXPECT_EQ(e.ActualEndType, retStop);
    EXPECT_EQ(e.ScheduledEndType, retAuto);
    EXPECT_TRUE(e.HDReference.isEmpty());
    EXPECT_EQ(e.Description(1), "second");
    EXPECT_FLOAT_EQ(e.VolumeDuckStart, -1);
    EXPECT_EQ(items[1]->ItemType, litAdvert);
}

TEST(LogXMLReader, RefusesADocumentThatDoesNotBeginWithLog) {
    for (const char* text : {"<?xml version=\"1.0\"?><log><logsection><item/></logsection></log>",
                             "<!-- c --><log><logsection><item/></logsection></log>",
                             "<logsection><item/></logsection>", "not xml at all <"}) {
        EXPECT_TRUE(ReadLogDocumentText(QByteArray(text)).empty()) << text;
    }
    EXPECT_EQ(ReadLogDocumentText("<log><logsection><item/></logsection></log>").size(), 1u);
}

TEST_F(LogXMLTest, RoundTripKeepsEveryCarriedFieldAndTheExtras) {
    auto items = fixtureHour();
    cLogItem& song = *items[1];
    song.SetDescription(4, QStringLiteral("fourth"));
    song.SetInformation(2, 7.25f);
    song.SetInformationString(3, QStringLiteral("info"));
    song.SetHardwareEndNumber(1, 12);
    song.SetHardwareEndState(2, -1);
    song.PlayAtSweeperVolume = 1;
    song.AutoFadeLength = 2.5f;
    song.Notes = QStringLiteral("  notes  ");
    const auto back = ReadLogDocumentText(LogDocumentText(items, true));
    ASSERT_EQ(back.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        cLogItem expected = *items[i];
        expected.ItemDate = k1May2024;
        expected.Notes = expected.Notes.trimmed();  // texts are trimmed on reading
        expected.hdItem.reset();
        EXPECT_EQ(back[i]->Serialisation(false), expected.Serialisation(false)) << i;
    }
}

} // namespace
} // namespace orvale
