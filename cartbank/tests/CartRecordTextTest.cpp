// The cart record's Name=Value text form.
#include "cartbank/cHardDiskItem.h"

#include <gtest/gtest.h>

using namespace orvale;

TEST(CartRecordText, NewRecordWritesFourPairs) {
    // A pair starts with its own blank, the first included. Reference and ItemType are written
    // even when empty or 0, and the colours because their defaults are not 0. LoopStart and
    // LoopEnd hold -1 here, which is left out like an unset value.
    EXPECT_EQ(cHardDiskItem().Serialisation(),
              QStringLiteral(" Reference=\"\" ItemType=0 BackColour=-2147483633 TextColour=-2147483630"));
}

TEST(CartRecordText, PairsAreWrittenInTableOrderOnlyWhenSet) {
    cHardDiskItem r;
    // Set in the reverse of the written order, to show that the order comes from the table and not
    // from the assignments.
    r.AudioEnd = 31.5f;
    r.ItemTitle = QStringLiteral("Jingle");
    r.ItemType = hitSong;
    r.Reference = QStringLiteral("1234");
    EXPECT_EQ(r.Serialisation(), QStringLiteral(" Reference=\"1234\" ItemType=1 ItemTitle=\"Jingle\" AudioEnd=31.5"
                                                " BackColour=-2147483633 TextColour=-2147483630"));

    r.LoopPlayToEnd = true;
    r.LoopNumberLoops = 2;
    r.SetLastPlay(2, 45000.25);
    r.SetLastPlayLocation(2, 7);
    r.TotalLength = -1.0f;      // an empty cart: not written
    // An element carries its index in the written name, here IntroEx1. A float is written with 7
    // digits, so a third becomes 0.3333333. The colour of 0 set next drops out of the text.
    r.SetIntroEx(1, 1.0f / 3.0f);
    r.BackColour = 0;
    EXPECT_EQ(r.Serialisation(),
              QStringLiteral(" Reference=\"1234\" ItemType=1 ItemTitle=\"Jingle\" LastPlay2=45000.25"
                             " LastPlayLocation2=7 IntroEx1=0.3333333 AudioEnd=31.5 LoopNumberLoops=2"
                             " LoopPlayToEnd=1 TextColour=-2147483630"));
}

TEST(CartRecordText, RoundTripKeepsEveryMember) {
    cHardDiskItem r;
    r.Reference = QStringLiteral("1234");
    r.ItemType = hitAdvert;
    // From here on the values hold characters that could upset a quoted text: quotes, percent
    // signs, backslashes, line breaks and letters outside Latin-1.
    r.AudioFileName = QStringLiteral("C:\\Audio Files\\100% \"mix\".wav");
    r.AudioFileLength = 1234567;
    r.ItemTitle = QStringLiteral("  Blanks, \"quotes\", a=b and <tags>  ");
    r.OtherInformation = QStringLiteral("Line one\r\nLine two\tTabbed");
    r.SetArtistName(3, QStringLiteral("Sigur R\u00f3s \u2013 \u65e5\u672c"));
    // Looks like two pairs inside a value. Taken as such it would give Version 9 and Reference 5;
    // the checks for 12 and 1234 at the end rule that out.
    r.SetDescription(1, QStringLiteral(" Version=9 Reference=\"5\" "));
    r.SetLastPlay(5, 45123.123456789);
    r.SetLastPlayLocation(5, -3);
    r.Year = 1999;
    // In percent coding %41 means A, so a percent sign in the value has to be coded itself to come
    // back unchanged.
    r.Notes = QStringLiteral("%41 is not A");
    r.NotesRTF = QStringLiteral("{\\rtf1 x}");
    r.NotesFileName = QStringLiteral("\\\\server\\notes\\a b.rtf");
    r.URL = QStringLiteral("http://example.invalid/?a=1&b=2");
    r.EndType = cheSlowFade;
    r.CopyrightCode = QStringLiteral("ISRC=GB");
    r.CopyrightMusicDuration = 181.5f;
    r.CreatedDate = 45000;
    r.CreatedTime = 3600.25f;
    r.PictureCount = 2;
    r.Version = 12;
    r.SchedulerReference = QStringLiteral("S1");
    r.ProducerAppVersion = QStringLiteral("3.1");
    r.OriginationDate = 44000;
    r.OriginationTime = 0.5f;
    r.SetAudioStartEx(2, 0.25f);
    r.SetOutroEx(3, 30.0f);
    r.AudioEnd = 31.0f;
    r.TotalLength = 32.0f;
    r.HookStart = 1e-6f;
    r.HookEnd = 1234567.0f;   // floats keep 7 significant digits
    r.LoopStart = 2.0f;
    r.LoopEnd = 3.0f;
    r.LoopNumberLoops = 5;
    r.ExtroHW = 4;
    r.BackColour = 255;
    r.TextColour = -1;

    cHardDiskItem back;
    back.SetSerialisation(r.Serialisation());
    // IsSame ignores AudioFileLength, hence the separate check below. The last play is checked as
    // a double as well: 45123.123456789 has 14 digits, more than a float could hold.
    EXPECT_TRUE(back.IsSame(r, true)) << qPrintable(r.Serialisation());
    EXPECT_EQ(back.AudioFileName, r.AudioFileName);
    EXPECT_EQ(back.NotesFileName, r.NotesFileName);
    EXPECT_EQ(back.ItemTitle, r.ItemTitle);
    EXPECT_EQ(back.description(1), r.description(1));
    EXPECT_EQ(back.Version, 12);
    EXPECT_EQ(back.Reference, QStringLiteral("1234"));
    EXPECT_EQ(back.AudioFileLength, 1234567);
    EXPECT_DOUBLE_EQ(back.LastPlay(5), 45123.123456789);
}

TEST(CartRecordText, ReadingSetsEveryMemberButTheOnesOutsideTheText) {
    cHardDiskItem r;
    r.FullInfo = true;
    r.ChangeCount = 9;
    r.SetAudioKHZ(44100);
    r.ItemTitle = QStringLiteral("old");
    r.Year = 1980;
    r.LoopPlayToEnd = true;
    r.SetLastPlay(1, 45000.0);
    // An empty text counts as a record with its values missing. A missing member is set to 0 or an
    // empty string, not to the default of a new record, so BackColour becomes 0. FullInfo,
    // ChangeCount and the sample rate are not part of the text and are left alone.
    r.SetSerialisation(QString());
    EXPECT_TRUE(r.FullInfo);
    EXPECT_EQ(r.ChangeCount, 9);
    EXPECT_EQ(r.AudioKHZ(), 44100);
    EXPECT_EQ(r.ItemTitle, QString());
    EXPECT_EQ(r.Year, 0);
    EXPECT_FALSE(r.LoopPlayToEnd);
    EXPECT_EQ(r.LastPlay(1), 0.0);
    EXPECT_EQ(r.LoopStart, 0.0f);   // -1 is not part of an empty text either
    EXPECT_EQ(r.BackColour, 0);
}

TEST(CartRecordText, ReaderCases) {
    const struct {
        const char* text;
        std::function<void(const cHardDiskItem&)> check;
    } cases[] = {
        // no loop (-1) is not written and comes back as 0
        {" Reference=\"1\" ItemType=0", [](const cHardDiskItem& r) {
             EXPECT_EQ(r.LoopStart, 0.0f);
             EXPECT_EQ(r.LoopEnd, 0.0f);
         }},
        // a Version key only as a whole key
        {" Reference=\"1\" ProducerAppVersion=\"3.5\"", [](const cHardDiskItem& r) {
             EXPECT_EQ(r.Version, 0);
             EXPECT_EQ(r.ProducerAppVersion, QStringLiteral("3.5"));
         }},
        {" SchedulerReference=\"S9\" Reference=\"77\"", [](const cHardDiskItem& r) {
             // SchedulerReference comes first and ends in Reference, so the search for the shorter
             // name has to pass over it to reach 77.
             EXPECT_EQ(r.Reference, QStringLiteral("77"));
             EXPECT_EQ(r.SchedulerReference, QStringLiteral("S9"));
         }},
        {"Version=4 Reference=\"at the start\"", [](const cHardDiskItem& r) {
             EXPECT_EQ(r.Version, 4);
             EXPECT_EQ(r.Reference, QStringLiteral("at the start"));
         }},
        // keys in any case; the first of two wins
        {" reference=\"lower\" ITEMTITLE=\"a\" ItemTitle=\"b\"", [](const cHardDiskItem& r) {
             EXPECT_EQ(r.Reference, QStringLiteral("lower"));
             EXPECT_EQ(r.ItemTitle, QStringLiteral("a"));
         }},
        // numbers: leading blanks, sign, exponent, rubbish after them, halves to even
        {" Year=\"  1998.5xyz\" AudioEnd=1.5E+2 HookStart=-2e-1 PictureCount=2.5 ExtroHW=3.5 LoopNumberLoops=abc",
         [](const cHardDiskItem& r) {
             // 1998.5 lies halfway and goes to the even 1998, and the letters after it are
             // ignored. By the same rule 2.5 gives 2 and 3.5 gives 4; a value with no number at
             // its front gives 0.
             EXPECT_EQ(r.Year, 1998);
             EXPECT_EQ(r.AudioEnd, 150.0f);
             EXPECT_EQ(r.HookStart, -0.2f);
             EXPECT_EQ(r.PictureCount, 2);
             EXPECT_EQ(r.ExtroHW, 4);
             EXPECT_EQ(r.LoopNumberLoops, 0);
         }},
        {" LoopPlayToEnd=1 LoopNumberLoops=2", [](const cHardDiskItem& r) {
             EXPECT_TRUE(r.LoopPlayToEnd);
             EXPECT_EQ(r.LoopNumberLoops, 2);
         }},
        // a plain (not encoded) value as stored by hand
        {" ItemTitle=Plain AudioFileName=\"C:\\a b.wav\"", [](const cHardDiskItem& r) {
             // An unquoted value ends at the next blank, while the quoted path keeps the blank
             // inside it.
             EXPECT_EQ(r.ItemTitle, QStringLiteral("Plain"));
             EXPECT_EQ(r.AudioFileName, QStringLiteral("C:\\a b.wav"));
         }},
    };
    for (const auto& c : cases) {
        cHardDiskItem r;
        r.SetSerialisation(QString::fromUtf8(c.text));
        SCOPED_TRACE(c.text);
        c.check(r);
    }
}

TEST(CartRecordText, NumberTooLargeForItsMemberKeepsTheOldValue) {
    cHardDiskItem r;
    r.Year = 1975;
    r.PictureCount = 3;
    r.AudioFileLength = 10;
    r.HookEnd = 2.0f;
    // The limits passed are 2147483647 for the 32-bit length, 32767 for the 16-bit year and about
    // 3.4e38 for the float. Such a member keeps its old value, unlike a missing one, which is set
    // to 0.
    r.SetSerialisation(QStringLiteral(" Reference=\"9\" AudioFileLength=9999999999 Year=40000 PictureCount=1"
                                      " HookEnd=1e300 Version=4"));
    EXPECT_EQ(r.Reference, QStringLiteral("9"));
    EXPECT_EQ(r.AudioFileLength, 10);
    EXPECT_EQ(r.Year, 1975);
    EXPECT_EQ(r.PictureCount, 1);
    EXPECT_EQ(r.HookEnd, 2.0f);
    EXPECT_EQ(r.Version, 4);   // members after the bad one are read too
}
