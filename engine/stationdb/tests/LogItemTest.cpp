/*
 * Checks how a log entry travels as text and how entries are kept in lists. Serialisation turns a
 * cLogItem into key=value pairs, and SetItemSerialisation reads them into another entry; most
 * tests write one entry, read the text into a fresh one and compare the two. What is written
 * depends on the entry's type and on which fields are set, and fields outside the text survive a
 * read unchanged. The list tests cover positions that count from 1 and an update that stores a
 * copy built through the same text form. A last test covers the engine's mode and its end time.
 */
#include "engine/stationdb/cHardDiskItems.h"
#include "engine/stationdb/cLogItems.h"
#include "engine/stationdb/cRAudioEngine.h"
#include <QStringList>
#include <gtest/gtest.h>

using namespace orvale;

namespace {

// The pairs of a text form, as "key=value" strings in order.
QStringList Pairs(const QString& text) { return text.split(QLatin1Char(' '), Qt::SkipEmptyParts); }

TEST(LogItem, NewItemWritesExactlyTheFifteenBasePairs) {
    cLogItem item;
    // The whole list is compared, so an added, missing or moved pair fails. Splitting at blanks
    // works because no value of a new entry contains one.
    EXPECT_EQ(Pairs(item.Serialisation(false)),
              (QStringList{"Reference=\"0\"", "ItemType=0", "ItemTypeDescription=\"----\"", "ItemReference=\"\"",
                           "SchedulerReference=\"\"", "ItemStatus=0", "ItemFlags=0", "OriginalItemFlags=0",
                           "ScheduledEndType=50", "ActualEndType=50", "ItemEndingType=0", "PreCueOverride=0",
                           "ItemDate=0", "EstimatedStartTime=0", "ReferenceTime=0"}));
}

// Beyond the base pairs, a field is written only when it has something to say: hardware end 2 is
// set and appears, hardware end 1 is not and stays out.
TEST(LogItem, ConditionalPairs) {
    cLogItem item;
    item.ItemType = litAdvert;
    item.SetHardwareEndNumber(2, 3);
    item.SetHardwareEndState(2, 1);
    item.AutoFadeLength = 5;               // without a start: no fade pair
    item.SetInformation(3, -2.5f);
    item.SetDescription(1, "  Break One  ");
    item.HDReference = "1001";
    item.EstimatedLength = 30.5f;
    const QString text = item.Serialisation(false);
    EXPECT_TRUE(text.contains("HardwareEndNumber2=3 HardwareEndState2=1"));
    EXPECT_FALSE(text.contains("HardwareEndNumber1"));
    EXPECT_FALSE(text.contains("AutoFade"));
    EXPECT_TRUE(text.contains("Information3=\"-2.5\""));
    EXPECT_FALSE(text.contains("Information1"));
    // An advert's first description travels under the key ItemTitle, so no Description1 pair may
    // appear beside it.
    EXPECT_TRUE(text.contains("ItemTitle=\""));
    EXPECT_FALSE(text.contains("Description1"));
    EXPECT_TRUE(text.contains("HDReference=\"1001\""));
    EXPECT_TRUE(text.contains("EstimatedLength=30.5"));

    // Reading into a fresh entry shows that pairs left out come back as defaults, and that the
    // blanks around the title are lost on the way.
    cLogItem copy;
    ASSERT_TRUE(copy.SetItemSerialisation(text));
    EXPECT_EQ(copy.Description(1), "Break One");
    EXPECT_EQ(copy.HardwareEndNumber(1), 0);
    EXPECT_EQ(copy.HardwareEndNumber(2), 3);
    EXPECT_EQ(copy.HardwareEndState(2), 1);
    EXPECT_FLOAT_EQ(copy.Information(3), -2.5f);
    EXPECT_EQ(copy.HDReference, "1001");
}

TEST(LogItem, RoundTripOfEveryTypeWithHostileTexts) {
    // Holds the characters the text form itself is built from, such as quotes, equals signs and
    // blanks, along with a line break, angle brackets and letters outside ASCII. The literal %20
    // must come back as these three characters and not as a blank.
    const QString hostile = QStringLiteral("a \"b\" = c\r\nd > e < f %20 ümlaut ∑");
    // The same type numbers as in the name table further down; 10 is left out because it has no
    // name.
    for (int type : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 21, 97, 98}) {
        cLogItem item;
        // Sixteen significant digits, compared exactly below. Entries are looked up by reference,
        // so it has to survive the text without rounding, whereas ItemDate is cut to 15 digits.
        item.Reference = 9847.123456789012;
        item.ItemType = static_cast<enLogItemTypes>(type);
        item.ItemReference = hostile;
        // Outer blanks are kept in this field, although a title loses them.
        item.SchedulerReference = " keep blanks ";
        item.ItemStatus = rstPlayed;
        item.ItemFlags = rfLocked | rfNotFadeable;
        item.ItemDate = 46374.0;
        item.ReferenceTime = 3600.25f;
        for (int16_t i = 1; i <= 4; ++i) {
            // The index is appended so that two swapped descriptions would be noticed.
            item.SetDescription(i, hostile + QString::number(i));
            item.SetInformationString(i, "Info " + QString::number(i));
            item.SetInformation(i, 0.1f * i);
        }
        // The leading zeros must survive, so a cart number has to be handled as text.
        item.HDReference = "00042";
        item.VoiceHDReference = "2002";
        item.VoiceStartOffset = 1.5f;
        item.AutoFadeStart = 170.2f;
        item.AutoFadeLength = 3;
        item.Notes = hostile;
        item.DABText = "dab";
        item.hdItem = std::make_shared<cHardDiskItem>();
        item.hdItem->ItemTitle = hostile;
        item.hdItem->Reference = "42";

        cLogItem copy;
        ASSERT_TRUE(copy.SetItemSerialisation(item.Serialisation(true))) << type;
        EXPECT_EQ(copy.Reference, item.Reference) << type;
        EXPECT_EQ(copy.ItemType, item.ItemType);
        EXPECT_EQ(copy.ItemReference, hostile) << type;
        EXPECT_EQ(copy.SchedulerReference, " keep blanks ");
        EXPECT_EQ(copy.ItemStatus, rstPlayed);
        EXPECT_EQ(copy.ItemFlags, item.ItemFlags);
        EXPECT_EQ(copy.ItemDate, 46374.0);
        EXPECT_EQ(copy.ReferenceTime, 3600.25f);
        EXPECT_EQ(copy.Notes, hostile) << type;
        EXPECT_EQ(copy.DABText, "dab");
        for (int16_t i = 1; i <= 4; ++i) {
            EXPECT_EQ(copy.InformationString(i), "Info " + QString::number(i));
            EXPECT_FLOAT_EQ(copy.Information(i), 0.1f * i);
        }
        // Cart number and fade start are expected back for cart types alone, the voice fields for
        // voice links alone; for other types the copy keeps its empty defaults, although the
        // source had them set.
        const bool cart = cLogItem::IsCartType(type);
        EXPECT_EQ(copy.HDReference, cart ? "00042" : "") << type;
        EXPECT_EQ(copy.AutoFadeStart, cart ? 170.2f : 0.0f) << type;
        EXPECT_EQ(copy.VoiceHDReference, type == litVoiceLink ? "2002" : "") << type;
        EXPECT_EQ(copy.VoiceStartOffset, type == litVoiceLink ? 1.5f : 0.0f) << type;
        // Which descriptions travel depends on the type.
        const bool all = type == litCart || type == litVoiceLink || type == litHourStart || type == litSong;
        // Three groups: carts, voice links, hour starts and songs carry all four descriptions,
        // links and adverts just the first, the remaining types none. The condition as a whole
        // stands before the question mark, so a link gets text 1 here but an empty text 4 below.
        EXPECT_EQ(copy.Description(1), all || type == litLink || type == litAdvert ? hostile + "1" : "") << type;
        EXPECT_EQ(copy.Description(4), all ? hostile + "4" : "") << type;
        ASSERT_TRUE(copy.hdItem);
        EXPECT_EQ(copy.hdItem->ItemTitle, hostile);
    }
}

// The key HDReference is also the tail of VoiceHDReference. A reader that searched for the bare
// name would find the voice key and take 777 as the cart number.
TEST(LogItem, VoiceReferenceIsNotReadAsTheCartReference) {
    cLogItem song;
    song.ItemType = litSong;
    song.VoiceHDReference = "777";
    cLogItem copy;
    copy.SetItemSerialisation(song.Serialisation(false));
    EXPECT_TRUE(copy.HDReference.isEmpty());
    EXPECT_TRUE(copy.VoiceHDReference.isEmpty());   // only voice links read it

    EXPECT_EQ(cLogItem().Serialisation(false).contains("HDReference"), false);
    cLogItem reader;
    // Written by hand to put the longer key first and the shorter one in lower case: keys are
    // matched as whole words and without regard to case.
    reader.SetItemSerialisation(" ItemType=9 VoiceHDReference=\"5\" hdreference=\"6\" DABText=\"x\"");
    EXPECT_EQ(reader.VoiceHDReference, "5");
    EXPECT_EQ(reader.HDReference, "6");
    EXPECT_EQ(reader.DABText, "x");
}

// A key missing from the text does not mean "leave as it is": the field is set to the reader's
// default, which for ActualEndType is retStop. Only fields the reader never looks at, here the
// attached cart and VolumeDuckStart, keep their values.
TEST(LogItem, EmptyTextClearsWhatItReadsAndKeepsTheRest) {
    cLogItem item;
    item.Reference = 5;
    item.ItemStatus = rstGood;
    item.hdItem = std::make_shared<cHardDiskItem>();
    item.VolumeDuckStart = 0.5f;
    item.SetItemSerialisation(QString());
    EXPECT_EQ(item.Reference, 0.0);
    EXPECT_EQ(item.ItemStatus, rstEmpty);
    EXPECT_EQ(item.ActualEndType, retStop);
    EXPECT_TRUE(item.hdItem);
    EXPECT_EQ(item.VolumeDuckStart, 0.5f);
}

TEST(LogItem, OverflowKeepsTheOldValue) {
    cLogItem item;
    item.SetHardwareEndNumber(1, 7);
    item.ItemFlags = 3;
    // 40000 exceeds the 16-bit maximum of 32767 and 99999999999 exceeds the 32-bit range, so both
    // fields keep their old values and the call returns false. Reading goes on after a failure:
    // ItemStatus comes last and is still taken. False thus means partly read, not unchanged.
    EXPECT_FALSE(item.SetItemSerialisation(" HardwareEndNumber1=40000 ItemFlags=99999999999 ItemStatus=2.5"));
    EXPECT_EQ(item.HardwareEndNumber(1), 7);
    EXPECT_EQ(item.ItemFlags, 3);
    EXPECT_EQ(item.ItemStatus, 2);   // half to even

    // a date beyond the range of a Double keeps the old date
    item.ItemDate = 36526.5;
    // A Double ends near 1.8E308, so 1E400 fails while 1E300 is accepted.
    EXPECT_FALSE(item.SetItemSerialisation("ItemDate=1E400"));
    EXPECT_EQ(item.ItemDate, 36526.5);
    EXPECT_TRUE(item.SetItemSerialisation("ItemDate=1E300"));
    EXPECT_EQ(item.ItemDate, 1e300);
}

// Descriptions run from 1 to 4 and hardware ends from 1 to 2. Writing outside the range is ignored
// and reading there gives an empty value, with no error either way.
TEST(LogItem, IndexBoundsAndTypeNames) {
    cLogItem item;
    item.SetDescription(0, "x");
    item.SetDescription(5, "x");
    EXPECT_EQ(item.Description(0), "");
    EXPECT_EQ(item.Description(5), "");
    EXPECT_EQ(item.HardwareEndNumber(3), 0);
    item.ItemType = litCart;
    EXPECT_EQ(item.ItemTypeDescription(lidShort), "Cart");
    // An unknown name style gives an empty text, whereas an unknown type number shows up in its
    // name, as in ?10?.
    EXPECT_EQ(item.ItemTypeDescription(4), "");
    item.ItemType = litEmpty;
    EXPECT_EQ(item.ItemTypeDescription(lidShort), "");
    EXPECT_EQ(cLogItem::ItemTypeName(10, lidCompact), "<Unknown>:10");
    EXPECT_EQ(cLogItem::ItemTypeName(10, lidShort), "?10?");
    EXPECT_EQ(cLogItem::ItemTypeName(litSplitAdvert, lidFull), "Spl. Advert");
}

TEST(LogItem, TypeNameTable) {
    struct Row { int type; const char* shortName; const char* compact; const char* full; };
    // The compact name is the one the text form uses: type 0 appears there as "----", while its
    // short and full names are empty.
    const Row rows[] = {
        {0, "", "----", ""}, {1, "Time", "AbsoluteTime", "Ab. Time"}, {2, "Cart", "Cart", "Cart"},
        {3, "Link", "Link", "Random Link"}, {4, "Ad", "Advert", "Ad. Break"}, {5, "Hdwr", "Hardware", "Hardware"},
        {6, "RUL", "ShowRules", "Show Rules"}, {7, "Song", "Song", "Song"}, {8, "Text", "Text", "Text Message"},
        {9, "VC", "VoiceLink", "Voice Link"}, {11, "Cmd", "Command", "Command"},
        {12, "S.Ct", "SplitCart", "Spl. Cart"}, {13, "S.Gr", "SplitCartGroup", "Spl. Group"},
        {14, "S.Ad", "SplitAdvert", "Spl. Advert"}, {21, "Hook", "AutoHook", "Auto-Hook"},
        {97, "HEnd", "HourEnd", "Hour End"}, {98, "H-St", "HourStart", "Hour Start"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(cLogItem::ItemTypeName(r.type, lidShort), r.shortName) << r.type;
        EXPECT_EQ(cLogItem::ItemTypeName(r.type, lidCompact), r.compact) << r.type;
        EXPECT_EQ(cLogItem::ItemTypeName(r.type, lidFull), r.full) << r.type;
    }
}

TEST(LogItem, NumberTexts) {
    cLogItem item;
    // Rounded to 15 digits this is 46374.1234567890, and the trailing zero is dropped, which
    // leaves 46374.123456789.
    item.ItemDate = 46374.123456789012;     // 15 significant digits
    item.ReferenceTime = 1.0f / 3.0f;        // 7 significant digits
    item.EstimatedStartTime = 3600.0f;       // whole: no point
    item.PreCueOverride = 1e-5f;             // very small: exponent form
    item.ItemFlags = -32768;
    const QStringList pairs = Pairs(item.Serialisation(false));
    EXPECT_TRUE(pairs.contains("ItemDate=46374.123456789")) << pairs.join(' ').toStdString();
    EXPECT_TRUE(pairs.contains("ReferenceTime=0.3333333"));
    EXPECT_TRUE(pairs.contains("EstimatedStartTime=3600"));
    EXPECT_TRUE(pairs.contains("PreCueOverride=1E-05"));
    EXPECT_TRUE(pairs.contains("ItemFlags=-32768"));
    cLogItem copy;
    ASSERT_TRUE(copy.SetItemSerialisation(item.Serialisation(false)));
    // One third does not survive exactly: the copy holds the number nearest to the seven written
    // digits. Hence the comparison with the literal and not with the source entry.
    EXPECT_EQ(copy.ReferenceTime, 0.3333333f);   // the text keeps 7 digits
    EXPECT_EQ(copy.PreCueOverride, item.PreCueOverride);
    EXPECT_DOUBLE_EQ(copy.ItemDate, 46374.123456789);
}

TEST(LogItems, ListOperations) {
    cHardDiskItems carts;
    EXPECT_EQ(carts.Count(), 0);
    // On an empty list position 1 is as far out of range as 0 and -1, and each gives a null
    // pointer.
    for (int16_t i : {-1, 0, 1}) EXPECT_EQ(carts.Item(i), nullptr);
    auto a = std::make_shared<cHardDiskItem>(), b = std::make_shared<cHardDiskItem>(),
         c = std::make_shared<cHardDiskItem>();
    carts.Add(a);
    carts.Add(b);
    carts.Add(c);
    // Three entries are in the list, so position 5 does not exist and the call changes nothing;
    // SetItem does not extend the list.
    carts.SetItem(5, a);
    // Removing b closes the gap: c moves from position 3 to 2.
    carts.Remove(2);
    ASSERT_EQ(carts.Count(), 2);
    EXPECT_EQ(carts.Item(1), a);
    EXPECT_EQ(carts.Item(2), c);
    carts.Remove(0);
    carts.Remove(3);
    EXPECT_EQ(carts.Count(), 2);
    a->ItemTitle = "changed";
    EXPECT_EQ(carts.Item(1)->ItemTitle, "changed");   // shared, not copied
    // A null pointer is a valid entry and counts, so code that walks a list must expect one.
    carts.Add(nullptr);
    EXPECT_EQ(carts.Count(), 3);
    carts.Clear();
    EXPECT_EQ(carts.Count(), 0);
}

TEST(LogItems, FullListRefusesAndStaysUnchanged) {
    cHardDiskItems carts;
    // Null entries fill the list without creating 32767 carts. That count is the largest a 16-bit
    // position can reach, and one more Add must return false.
    for (int i = 0; i < cHardDiskItems::MaximumCount; ++i) ASSERT_TRUE(carts.Add(nullptr));
    EXPECT_FALSE(carts.Add(nullptr));
    EXPECT_EQ(carts.Count(), 32767);
}

TEST(LogItems, ReferenceLookUpAndUpdate) {
    cLogItems items;
    auto first = std::make_shared<cLogItem>(), second = std::make_shared<cLogItem>(),
         other = std::make_shared<cLogItem>();
    // Two entries share a reference on purpose: both the look-up and the update must settle on the
    // first one.
    first->Reference = second->Reference = 10.5;
    other->Reference = 11;
    // Takes position 1, so `first` stands at 2, `other` at 3 and `second` at 4. The searches have
    // to step over the empty entry.
    items.Add(nullptr);
    items.Add(first);
    items.Add(other);
    items.Add(second);
    EXPECT_EQ(items.GetItemByReference(10.5), first);
    EXPECT_EQ(items.GetItemByReference(0), nullptr);

    auto update = std::make_shared<cLogItem>();
    update->Reference = 10.5;
    update->ItemType = litCart;
    update->HDReference = "3003";
    update->VolumeDuckStart = 0.25f;        // not carried by the text form
    update->hdItem = std::make_shared<cHardDiskItem>();
    update->hdItem->ItemTitle = "Cart title";
    // Returns the position that was replaced, or 0 when nothing was, which is unambiguous because
    // positions start at 1.
    EXPECT_EQ(items.UpdateItem(update), 2);
    EXPECT_EQ(items.UpdateItem(nullptr), 0);
    const auto replaced = items.Item(2);
    // The list now holds a new object, neither the old entry nor the one passed in. Whoever still
    // holds `first` no longer sees the list's entry.
    EXPECT_NE(replaced, first);
    EXPECT_NE(replaced, update);
    // The duplicate at position 4 is left as it was.
    EXPECT_NE(items.Item(4), replaced);
    EXPECT_EQ(replaced->HDReference, "3003");
    // The copy is made through the text form, which does not carry this field, so 0.25 is lost and
    // the new entry has -1.
    EXPECT_EQ(replaced->VolumeDuckStart, -1.0f);
    ASSERT_TRUE(replaced->hdItem);
    // The attached cart is copied too, so later changes to the caller's cart do not reach the
    // list.
    EXPECT_NE(replaced->hdItem, update->hdItem);
    EXPECT_EQ(replaced->hdItem->ItemTitle, "Cart title");
    EXPECT_EQ(items.Item(3), other);
}

TEST(RAudioEngine, ModeAndDates) {
    cRAudioEngine rae;
    // The result is false for both calls, yet the second one takes effect, as AutoFade shows;
    // false does not mean that the mode was refused. AutoFade is on in automation and off in live
    // assist.
    EXPECT_FALSE(rae.SetMode(rmLiveAssist, true));
    EXPECT_FALSE(rae.AutoFade());
    EXPECT_FALSE(rae.SetMode(rmAutomation, true));
    EXPECT_TRUE(rae.AutoFade());
    const tySerialDate end{46374, 3599.75f};
    rae.SetCurrentItemEnd(end);
    EXPECT_EQ(rae.GetCurrentItemEnd(), end);
}

} // namespace
