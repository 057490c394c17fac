#include "tools/common/csv/cCSVFile.h"
#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "testsupport/TestRoot.h"
#include <gtest/gtest.h>

using orvale::cCSVFile;
using orvale::testing::ReadFile;
using orvale::testing::WriteFile;

namespace {

const QString kFile = QStringLiteral("c:\\lists\\carts.csv");

struct OpenCase {
    const char* name;
    QByteArray content;
    QStringList fields;
    QString separator;
    QStringList firstRecord;
};

void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.name; }

class CsvOpen : public ::testing::TestWithParam<OpenCase> {};

TEST_P(CsvOpen, ReadsHeaderFieldsAndFirstRecord) {
    const OpenCase& c = GetParam();
    ASSERT_TRUE(WriteFile(kFile, c.content));
    cCSVFile csv;
    ASSERT_EQ(csv.OpenFile(kFile), 0);
    EXPECT_EQ(csv.FileMode(), 1);
    EXPECT_EQ(csv.Fields(), c.fields);
    EXPECT_EQ(csv.Separator(), c.separator);
    QStringList record{QStringLiteral("untouched")};
    EXPECT_EQ(csv.ReadRecord(record), 0);
    EXPECT_EQ(record, c.firstRecord);
}

INSTANTIATE_TEST_SUITE_P(
    Files, CsvOpen,
    ::testing::Values(
        OpenCase{"PlainFieldLine", "Title,Artist\r\nA,B\r\n", {"Title", "Artist"}, ",", {"A", "B"}},
        OpenCase{"FieldsHeader", "#Fields: Title,Artist\r\nA,B\r\n", {"Title", "Artist"}, ",", {"A", "B"}},
        OpenCase{"SeparatorThenFields", "#Separator: ;\n#Fields: T;A\nx;y\n", {"T", "A"}, ";", {"x", "y"}},
        OpenCase{"FieldsThenSeparator", "#Fields: T;A\n#Separator: ;\nx;y\n", {"T", "A"}, ";", {"x", "y"}},
        OpenCase{"UpperCaseHeaderName", "#SEPARATOR: |\nT|A\n1|2", {"T", "A"}, "|", {"1", "2"}},
        OpenCase{"QuotedNames", "\"Title\",\"Artist\"\nA,B\n", {"Title", "Artist"}, ",", {"A", "B"}},
        OpenCase{"BlankAfterComma", "Title, Artist\nA,B\n", {"Title", " Artist"}, ",", {"A", "B"}},
        OpenCase{"EmptyValues", "A,B,C\n1,,3\n", {"A", "B", "C"}, ",", {"1", "", "3"}},
        OpenCase{"TrailingSeparator", "A,B,C\n1,2,\n", {"A", "B", "C"}, ",", {"1", "2", ""}},
        OpenCase{"EmptySeparator", "#Separator:    \nA,B\n1,2\n", {"A,B"}, "", {"1,2"}},
        // The cart lister writes a tab separator as "#Separator: <tab>".
        OpenCase{"TabSeparator", "#Separator: \t\r\nA\tB\r\n1\t2\r\n", {"A", "B"}, "\t", {"1", "2"}},
        OpenCase{"LoneCrDropped", "Ti\rtle\nA\r\r\n", {"Title"}, ",", {"A"}},
        // Quoted values as spreadsheets write them stay whole, kept as they stand.
        OpenCase{"QuotedValueHoldsTheSeparator", "A,B,C\n1,\"x, y\",3\n", {"A", "B", "C"}, ",", {"1", "\"x, y\"", "3"}},
        OpenCase{"DoubledQuote", "A,B\n\"say \"\"hi\"\", ok\",2\n", {"A", "B"}, ",", {"\"say \"\"hi\"\", ok\"", "2"}},
        OpenCase{"BlanksAroundAQuotedValue", "A,B\n \"x,y\" ,2\n", {"A", "B"}, ",", {" \"x,y\" ", "2"}},
        OpenCase{"QuoteInsideABareValue", "A,B\n5\" disc,2\n", {"A", "B"}, ",", {"5\" disc", "2"}},
        OpenCase{"QuotedLastValueAndLongSeparator", "#Separator: <>\nA<>B\n1<>\"a<>b\"\n", {"A", "B"}, "<>",
                 {"1", "\"a<>b\""}},
        OpenCase{"QuotedNameHoldsTheSeparator", "\"No\",\"Title, short\"\n1,2\n", {"No", "Title, short"}, ",", {"1", "2"}},
        // A line whose quote does not close is split plainly (RecordWhole says so).
        OpenCase{"UnclosedQuote", "A,B\n\"x,y\n", {"A", "B"}, ",", {"\"x", "y"}},
        // A spreadsheet fills every line up to the widest record: the
        // separator line comes back padded, and reads as the one separator.
        OpenCase{"SpreadsheetPaddedSeparator", "#Software: X,,,\r\n#Separator: ,,,\r\nA,B,C,D\r\n1,\"2,5\",3,4\r\n",
                 {"A", "B", "C", "D"}, ",", {"1", "\"2,5\"", "3", "4"}},
        OpenCase{"PaddedTabSeparator", "#Separator: \t\t\nA\tB\tC\n1\t2\t3\n", {"A", "B", "C"}, "\t", {"1", "2", "3"}},
        OpenCase{"RepeatedSeparatorInUse", "#Separator: ||\nA||B\n1||2\n", {"A", "B"}, "||", {"1", "2"}},
        // The cart lister writes a separator with blanks as it was given.
        OpenCase{"SeparatorWithBlanks", "#Separator:  ; \r\n#Fields: CartNo ; Title\r\n1 ; \"a ; b\"\r\n",
                 {"CartNo", "Title"}, " ; ", {"1", "\"a ; b\""}},
        OpenCase{"BlanksAfterAHandWrittenSeparator", "#Separator: ;  \nA;B\n1;2\n", {"A", "B"}, ";", {"1", "2"}},
        // UTF-8, with or without a byte-order mark, when the whole file is.
        OpenCase{"Utf8", "Title,Artist\nCaf\xc3\xa9 M\xc3\xbcller,\xe2\x82\xac\n", {"Title", "Artist"}, ",",
                 {"Caf\u00e9 M\u00fcller", "\u20ac"}},
        OpenCase{"Utf8ByteOrderMark", "\xef\xbb\xbf#Separator: ;\nA;B\n\xc3\xa9;2\n", {"A", "B"}, ";", {"\u00e9", "2"}},
        OpenCase{"ByteOrderMarkBeforeTheFieldLine", "\xef\xbb\xbf\"CartNo\",Title\n1,x\n", {"CartNo", "Title"}, ",",
                 {"1", "x"}},
        OpenCase{"CodePageWhereOneLineLooksUtf8", "A\n\xe9t\xe9\n\xc3\xa9\n", {"A"}, ",", {"\u00e9t\u00e9"}},
        // Every cell quoted, header lines too; a separator line the
        // spreadsheet split on its own separator and padded.
        OpenCase{"QuotedHeaderCells",
                 "\"#Software: BankCatalog3 v3.1.7\"\r\n\"#Separator: ,\"\r\n\"#Fields: CartNo\",\"Title\"\r\n\"3001\",\"Song\"\r\n",
                 {"CartNo", "Title"}, ",", {"\"3001\"", "\"Song\""}},
        OpenCase{"QuotedSplitSeparatorLine", "\"#Separator: \",\"\",\"\"\r\n\"#Fields: A\",\"B\",\"C\"\r\n1,2,3\r\n",
                 {"A", "B", "C"}, ",", {"1", "2", "3"}},
        // A quoted value holding line breaks runs on over the lines, its
        // breaks as written.
        OpenCase{"ValueOverTwoLines", "A,B\n\"one\ntwo\",2\n", {"A", "B"}, ",", {"\"one\ntwo\"", "2"}},
        OpenCase{"ValueWithCrLfInside", "A,B\r\n\"one\r\n\r\n\"\"two\"\"\",2\r\n3,4\r\n", {"A", "B"}, ",",
                 {"\"one\r\n\r\n\"\"two\"\"\"", "2"}}),
    [](const ::testing::TestParamInfo<OpenCase>& info) { return std::string(info.param.name); });

// The header lines as the lister writes them, and as a spreadsheet that
// quotes every cell saves them (a byte-order mark first, the lines padded).
TEST(Csv, HeaderValuesUnknownHeadersAndLookups) {
    for (const QByteArray& content :
         {QByteArray("\xef\xbb\xbf\"#Software: BankCatalog3 v3.1.7\",,\r\n\"#version: 3.01\",,\r\n"
                     "\"#Date: 19/12/2026 10:11:12\",,\r\n\"#Station: Radio: \"\"North\"\"\",,\r\n"
                     "\"#Fields: Title\",\"Artist\",\"Year\"\r\n"),
          QByteArray("#Software: BankCatalog3 v3.1.7\r\n#version: 3.01\r\n#Date: 19/12/2026 10:11:12\r\n"
                     "#Station: Radio: \"North\"\r\n#Fields: Title,Artist,Year\r\nSong,Band,1999\r\n")}) {
        SCOPED_TRACE(content.toStdString());
        ASSERT_TRUE(WriteFile(kFile, content));
        cCSVFile csv;
        ASSERT_EQ(csv.OpenFile(kFile), 0);
        EXPECT_EQ(csv.Software(), "BankCatalog3 v3.1.7");
        EXPECT_EQ(csv.FormatVersion(), "3.01");
        EXPECT_EQ(csv.DateCreated(), "19/12/2026 10:11:12");
        EXPECT_EQ(csv.UnknownHeaders(), QStringList{"Station: Radio: \"North\""});
        EXPECT_EQ(csv.Fields(), (QStringList{"Title", "Artist", "Year"}));
    }
    cCSVFile csv;
    ASSERT_EQ(csv.OpenFile(kFile), 0);
    EXPECT_EQ(csv.NumberFields(), 3);
    EXPECT_EQ(csv.GetFieldIndex("title"), 0);
    EXPECT_EQ(csv.GetFieldIndex("YEAR"), 2);
    EXPECT_EQ(csv.GetFieldIndex("Missing"), 0);

    QStringList record;
    ASSERT_EQ(csv.ReadRecord(record), 0);
    EXPECT_EQ(csv.GetFieldFromRecordData("Title", record), "Song");
    EXPECT_EQ(csv.GetFieldFromRecordData("Missing", record), "");
    EXPECT_EQ(csv.GetFieldFromRecordData("Year", QStringList{"a", "b"}), "");   // short record
    EXPECT_EQ(csv.GetFieldFromRecordData("Title", std::nullopt), "");

    EXPECT_EQ(csv.ReadRecord(record), 106);
    EXPECT_EQ(csv.ReadRecordAsString(), "");
    EXPECT_EQ(csv.WriteRecord(QStringList{"x"}), 4);
    EXPECT_EQ(csv.GetErrorSring(4), "You tried to write to file open for reading");
    csv.CloseFile();
    EXPECT_EQ(csv.FileMode(), 0);
    EXPECT_EQ(csv.GetErrorSring(4), "There is no file open to read or write from");
}

// Each record says whether its quotes closed, and its line in the file.  A
// record of several lines is named by its first line, and the next record by
// its own; a quote that never closes, or a closed quote followed by text,
// leaves its line a record on its own.
TEST(Csv, RecordsSayWhetherTheySplitWholeAndTheirLine) {
    struct Record {
        QStringList values;
        bool whole;
        int64_t line;
    };
    const struct {
        QByteArray content;
        std::vector<Record> records;
    } files[] = {
        {"#Separator: ;\r\n#Fields: A;B\r\n\"ok; fine\";1\r\n\"open;2\r\n\"shut\"x;3\r\nplain;4\r\n",
         {{{"\"ok; fine\"", "1"}, true, 3}, {{"\"open", "2"}, false, 4}, {{"\"shut\"x", "3"}, false, 5},
          {{"plain", "4"}, true, 6}}},
        {"A,B\r\n1,\"two\nlines\"\r\n2,\"open\r\n3,x\"y\r\n4,ok\r\n5,\"to the end\r\n6,z\r\n",
         {{{"1", "\"two\nlines\""}, true, 2}, {{"2", "\"open"}, false, 4}, {{"3", "x\"y"}, true, 5},
          {{"4", "ok"}, true, 6}, {{"5", "\"to the end"}, false, 7}, {{"6", "z"}, true, 8}}},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.content.toStdString());
        ASSERT_TRUE(WriteFile(kFile, f.content));
        cCSVFile csv;
        ASSERT_EQ(csv.OpenFile(kFile), 0);
        for (const Record& e : f.records) {
            QStringList record;
            ASSERT_EQ(csv.ReadRecord(record), 0);
            EXPECT_EQ(record, e.values) << e.line;
            EXPECT_EQ(csv.RecordWhole(), e.whole) << e.line;
            EXPECT_EQ(csv.LineNumber(), e.line);
        }
        QStringList record;
        EXPECT_EQ(csv.ReadRecord(record), 106);
    }
}

TEST(Csv, EmptyLineAmongRecordsLeavesTheArray) {
    ASSERT_TRUE(WriteFile(kFile, "A,B\n1,2\n\n3,4\n"));
    cCSVFile csv;
    ASSERT_EQ(csv.OpenFile(kFile), 0);
    QStringList record;
    ASSERT_EQ(csv.ReadRecord(record), 0);
    ASSERT_EQ(csv.ReadRecord(record), 0);
    EXPECT_EQ(record, (QStringList{"1", "2"}));
    ASSERT_EQ(csv.ReadRecord(record), 0);
    EXPECT_EQ(record, (QStringList{"3", "4"}));
}

TEST(Csv, WritesHeaderFieldsCustomHeadersAndRecords) {
    cCSVFile csv;
    EXPECT_EQ(csv.CreateFile(kFile, false, "3.01", ";"), 3);   // no such folder
    ASSERT_TRUE(orvale::platform::fs::MakeFolder("c:\\lists"));
    ASSERT_EQ(csv.CreateFile(kFile, false, "3.01", ";"), 0);
    orvale::tyApplicationInfo app;
    app.ProductName = "BankCatalog3";
    app.Major = 3;
    app.Minor = 1;
    app.Revision = 7;
    EXPECT_EQ(csv.WriteHeader(nullptr), 2);
    ASSERT_EQ(csv.WriteHeader(&app), 0);
    EXPECT_EQ(csv.Software(), "BankCatalog3 v3.1.7");
    ASSERT_EQ(csv.WriteFields(QStringList{"No", "Title"}), 0);
    EXPECT_EQ(csv.NumberFields(), 2);
    ASSERT_EQ(csv.WriteCustomHeader("Note", "two\r\nlines"), 0);
    ASSERT_EQ(csv.WriteRecord(QVariantList{1001, QStringLiteral("Jingle"), 2.5f}), 0);
    EXPECT_EQ(csv.WriteRecord(QVariantList{QVariant(), 1}), 103);
    EXPECT_EQ(csv.WriteRecord(QVariantList{}), 2);
    EXPECT_EQ(csv.WriteRecord(std::optional<QVariantList>()), 2);
    csv.CloseFile();

    const QList<QByteArray> lines = ReadFile(kFile).split('\n');
    ASSERT_GE(lines.size(), 7);
    EXPECT_EQ(lines[0], "#Software: BankCatalog3 v3.1.7\r");
    EXPECT_EQ(lines[1], "#Version: 3.01\r");
    EXPECT_EQ(lines[2], "#Separator: ;\r");
    EXPECT_TRUE(lines[3].startsWith("#Date: "));
    EXPECT_EQ(lines[4], "#Fields: No;Title\r");
    EXPECT_EQ(lines[5], "#Note: two  lines\r");
    EXPECT_EQ(lines[6], "1001;Jingle;2.5\r");
}

// Records built field by field: the times of a record go in one go, a
// quoted field with its separator and quotes in room made once.  Every
// separator, short or long, must give the bytes the separator and the code
// page say.
TEST(Csv, FieldByFieldRecordsWithShortAndLongSeparators) {
    ASSERT_TRUE(orvale::platform::fs::MakeFolder("c:\\lists"));
    for (const QString separator : {QStringLiteral(","), QStringLiteral("\t"), QStringLiteral("<-a separator of 24->")}) {
        SCOPED_TRACE(separator.toStdString());
        cCSVFile csv;
        ASSERT_EQ(csv.CreateFile(kFile, true, "3.01", separator), 0);
        const float first[] = {1.5f, 0.1f};
        const float last[] = {30.0f};
        csv.BeginRecord();
        csv.AddFields(first);   // the record's first fields: no separator before them
        csv.AddQuotedField(QStringLiteral("Caf\u00e9"));
        csv.AddFields({});
        csv.AddField(QStringView(u"x"));
        csv.AddFields(last);
        ASSERT_EQ(csv.EndRecord(), 0);
        csv.BeginRecord();
        csv.AddQuotedField(QStringLiteral("a \"q\""));   // a quote inside is doubled
        csv.AddField(2.25f);
        ASSERT_EQ(csv.EndRecord(), 0);
        ASSERT_EQ(csv.CloseFileChecked(), 0);

        const QByteArray s = separator.toLatin1();
        const QByteArray bytes = ReadFile(kFile);
        EXPECT_TRUE(bytes.endsWith("1.5" + s + "0.1" + s + "\"Caf\xe9\"" + s + "x" + s + "30\r\n\"a \"\"q\"\"\"" + s + "2.25\r\n"))
            << bytes.toStdString();
    }
}

// The record buffer grows for a record longer than every one before it and
// keeps its bytes; a double-byte code page encodes each field in its own
// byte count.
TEST(Csv, LongRecordsAndDoubleByteCodePages) {
    ASSERT_TRUE(orvale::platform::fs::MakeFolder("c:\\lists"));
    const QString longTitle = QString(3000, QLatin1Char('t')) + QStringLiteral("\u00e9nd");
    for (const int codePage : {1252, 932}) {
        SCOPED_TRACE(codePage);
        orvale::platform::codepage::SetCurrentCodePage(codePage);
        cCSVFile csv;
        ASSERT_EQ(csv.CreateFile(kFile, true, "3.01", ","), 0);
        const float times[] = {1.5f, 30.0f};
        csv.BeginRecord();
        csv.AddField(QStringView(u"1"));
        csv.AddQuotedField(QStringLiteral("short"));
        ASSERT_EQ(csv.EndRecord(), 0);
        csv.BeginRecord();
        csv.AddField(QStringView(u"2"));
        csv.AddQuotedField(longTitle);
        csv.AddQuotedField(QStringLiteral("\u65e5\"\u672c"));   // a quote between two double-byte letters
        csv.AddFields(times);
        ASSERT_EQ(csv.EndRecord(), 0);
        ASSERT_EQ(csv.CloseFileChecked(), 0);

        const QByteArray japanese = codePage == 932 ? QByteArray("\x93\xfa\"\"\x96\x7b") : QByteArray("?\"\"?");
        const QByteArray e = codePage == 932 ? QByteArray("?") : QByteArray("\xe9");
        const QByteArray expected = "1,\"short\"\r\n2,\"" + QByteArray(3000, 't') + e + "nd\",\"" + japanese +
                                    "\",1.5,30\r\n";
        EXPECT_TRUE(ReadFile(kFile).endsWith(expected));
    }
    orvale::platform::codepage::SetCurrentCodePage(1252);
}

TEST(Csv, CreateAndOpenResultCodes) {
    cCSVFile csv;
    EXPECT_EQ(csv.CreateFile("", true, "3.01", ","), 2);
    EXPECT_EQ(csv.OpenFile("c:\\nowhere.csv"), 102);
    EXPECT_EQ(csv.GetErrorSring(102), "The file does not exist");

    ASSERT_TRUE(WriteFile(kFile, "keep me"));
    EXPECT_EQ(csv.CreateFile(kFile, false, "3.01", ","), 101);
    EXPECT_EQ(ReadFile(kFile), "keep me");
    ASSERT_EQ(csv.CreateFile(kFile, true, "3.01", ","), 0);
    EXPECT_EQ(csv.CreateFile(kFile, true, "3.01", ","), 1);
    EXPECT_EQ(csv.OpenFile(kFile), 1);
    csv.CloseFile();
    EXPECT_EQ(ReadFile(kFile), "");
    csv.CloseFile();   // nothing open: returns normally
    EXPECT_EQ(csv.GetErrorSring(106), "Unknown Error Code");
    EXPECT_EQ(csv.GetErrorSring(3), "");
}

} // namespace
