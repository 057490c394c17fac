// What a file's row knows before the import: chunks, tags, side file, length
// and intro end.
#include "cartbank/wav/MultimediaAPI.h"
#include "tools/bankloader/FileInformation.h"
#include "tools/bankloader/demo/DemoImportFiles.h"
#include "tools/bankloader/tests/WizardFixture.h"

using namespace orvale;
using namespace orvale::testing;

namespace {

// Follows a file from disk to its row in the wizard's list. The first two tests call the intro
// time parser and the information text directly; the others open the wizard, add files and read
// back the row's text and columns. Media and side files are written before AddFileToList, since
// the row is filled from them as it is added. Dialog answers are queued in Ui() before the click
// that uses them, and prompts are read back from there. A row carries both the full information
// text and separate columns such as TITLE and LENGTH, so many tests check both.
TEST(IntroText, ReadsTheSideFilesForms) {
    const struct {
        const char* text;
        // Digits after the point count hundredths, so "03'25.5" is 3 x 60 + 25 + 0.05 = 205.05,
        // not 205.5. With three parts the first is hours: 3600 + 120 + 3 + 0.04 = 3723.04. Text
        // that is no time gives 0, the same as empty text.
        double seconds;
    } cases[] = {{"3'25", 205.0}, {"03'25.5", 205.05}, {"02:10.40", 130.40}, {"00'12", 12.0}, {"1:02:03.04", 3723.04},
                 {"soon", 0.0}, {"", 0.0}};
    for (const auto& c : cases) EXPECT_NEAR(IntroTextToSeconds(c.text), c.seconds, 1e-9) << c.text;
}

TEST(FileInformationText, ItemsInOrderOnlyWhenPresent) {
    tyFileInformation info{QStringLiteral("e:\\In\\My Song.wav")};
    EXPECT_EQ(info.Text(), "FileName=\"e:\\In\\My Song.wav\"");
    // An item set to empty text is still present and prints as a bare "CartChunkTitle=", while
    // items never set are left out. Quotes go round the value with a space, not round "Band".
    info.CartChunkTitle = "";
    info.ItemArtist = "Band";
    EXPECT_EQ(info.Text(), "FileName=\"e:\\In\\My Song.wav\" CartChunkTitle= ItemArtist=Band");
}

using FileRows = ImportWizard;

const QString kIn = QStringLiteral("e:\\In\\");

// Rows count from 1, so RowCount() is the index of the last row. This finds the row just added
// only while new rows go to the end.
QTreeWidgetItem* lastRow(frmImportAudio& w) { return w.lvwFiles->Row(w.lvwFiles->RowCount()); }

TEST_F(FileRows, AWaveFilesChunksAndLength) {
    ASSERT_TRUE(demo::WriteToneWav(kIn + "news.wav", 2.0, 440, 8000, 1));
    // The padding comes back trimmed, as "News". The capital also tells the chunk's title from the
    // file name "news" in the TITLE check below.
    ASSERT_TRUE(demo::WriteCartTitles(kIn + "news.wav", "  News  ", "Desk"));
    MultimediaAPI::tyBextChunk bext{};
    MultimediaAPI::SetFieldText(bext.Description, QStringLiteral("Bulletin"));
    MultimediaAPI::SetFieldText(bext.Originator, QStringLiteral("Newsroom"));
    ASSERT_TRUE(MultimediaAPI::WriteBextChunk(kIn + "news.wav", bext));
    ASSERT_TRUE(Open(2));
    wizard->AddFileToList(kIn + "news.wav");
    QTreeWidgetItem* row = lastRow(*wizard);
    EXPECT_EQ(ImportListView::Text(row), "FileName=e:\\In\\news.wav CartChunkTitle=News CartChunkArtist=Desk "
                                         "BextChunkDescription=Bulletin BextChunkOriginator=Newsroom");
    EXPECT_EQ(ImportListView::SubItem(row, "LENGTH"), "0:02.0");
    EXPECT_EQ(ImportListView::SubItem(row, "TITLE"), "News");
    EXPECT_EQ(ImportListView::SubItem(row, "ARTIST"), "Desk");
    EXPECT_TRUE(wizard->lvwFiles->Checked(row));
}

TEST_F(FileRows, TheSideFileWinsOverTheTags) {
    ASSERT_TRUE(demo::WriteToneMp3(kIn + "Song.mp3", 1.0, 440, "T1", "A1", "B1"));
    // The header names the columns. The empty Interpret leaves the tag's artist A1 in place, while
    // T2 replaces T1 and the Author W becomes the album "W /" instead of B1.
    ASSERT_TRUE(WriteFile(kIn + "Song.CSV", "Title,Interpret,Author\r\nT2,,W\r\n"));
    ASSERT_TRUE(Open(2));
    wizard->AddFileToList(kIn + "Song.mp3");
    QTreeWidgetItem* row = lastRow(*wizard);
    EXPECT_EQ(ImportListView::Text(row), "FileName=e:\\In\\Song.mp3 ItemTitle=T2 ItemArtist=A1 ItemAlbum=\"W /\"");
    EXPECT_NE(ImportListView::SubItem(row, "LENGTH"), "");

    // Without the side file the tags give all three.
    ASSERT_TRUE(demo::WriteToneMp3(kIn + "Tagged.mp3", 1.0, 440, "T1", "A1", "B1"));
    wizard->AddFileToList(kIn + "Tagged.mp3");
    EXPECT_EQ(ImportListView::Text(lastRow(*wizard)), "FileName=e:\\In\\Tagged.mp3 ItemTitle=T1 ItemArtist=A1 ItemAlbum=B1");
}

TEST_F(FileRows, SideFilesWithOneTitleColumnOrAnIntro) {
    ASSERT_TRUE(demo::WriteToneWav(kIn + "Long.wav", 180.0, 440, 8000, 1));
    ASSERT_TRUE(WriteFile(kIn + "Long.CSV", "Interpret,Intro\r\n,00'12\r\n"));
    ASSERT_TRUE(demo::WriteToneWav(kIn + "Plain.wav", 1.0, 440, 8000, 1));
    ASSERT_TRUE(WriteFile(kIn + "Plain.CSV", "Title\r\nFrom the side\r\n"));
    ASSERT_TRUE(WriteFile(kIn + "Pack.zip", "PK"));
    // The same side text as for Long.wav, so the empty INTROEND expected below comes from the kind
    // of file it lies beside and not from the side file.
    ASSERT_TRUE(WriteFile(kIn + "Pack.CSV", "Interpret,Intro\r\n,00'12\r\n"));
    ASSERT_TRUE(Open(2));
    wizard->AddFileToList(kIn + "Long.wav");
    EXPECT_EQ(ImportListView::SubItem(lastRow(*wizard), "INTROEND"), "12");
    // The side file brings no title or artist here, so the title falls back to the file name.
    EXPECT_EQ(ImportListView::SubItem(lastRow(*wizard), "TITLE"), "Long");
    wizard->AddFileToList(kIn + "Plain.wav");
    EXPECT_EQ(ImportListView::Text(lastRow(*wizard)), "FileName=e:\\In\\Plain.wav ItemTitle=\"From the side\"");
    wizard->AddFileToList(kIn + "Pack.zip");
    EXPECT_EQ(ImportListView::SubItem(lastRow(*wizard), "INTROEND"), "");
    EXPECT_EQ(ImportListView::SubItem(lastRow(*wizard), "LENGTH"), "...");
    EXPECT_EQ(lastRow(*wizard)->toolTip(wizard->lvwFiles->ColumnOf("LENGTH")), "This will be read when the file is imported");
}

// A side file's title that looks like further items stays one title.
TEST_F(FileRows, ATitleThatLooksLikeAnotherItemStaysATitle) {
    // Written into the information text unescaped, the quote after Song would close the title and
    // the rest would read as an artist item.
    ASSERT_TRUE(WriteFile(kIn + "Trick.CSV", "ItemTitle\r\nSong\" ItemArtist=\"Impostor\r\n"));
    ASSERT_TRUE(Open(2));
    wizard->AddFileToList(kIn + "Trick.txt");
    EXPECT_EQ(ImportListView::SubItem(lastRow(*wizard), "TITLE"), "Song\" ItemArtist=\"Impostor");
    EXPECT_EQ(ImportListView::SubItem(lastRow(*wizard), "ARTIST"), "");
}

TEST_F(FileRows, OtherFilesAndDuplicates) {
    ASSERT_TRUE(Open(2));
    wizard->AddFileToList(kIn + "Notes.txt");
    EXPECT_EQ(ImportListView::SubItem(lastRow(*wizard), "FILENAME"), "Notes.txt");
    EXPECT_EQ(ImportListView::SubItem(lastRow(*wizard), "LENGTH"), "");
    EXPECT_EQ(ImportListView::Text(lastRow(*wizard)), "FileName=e:\\In\\Notes.txt");

    wizard->AddFileToList("c:\\A\\x.wav");
    // Drops whatever the first add may have prompted, so that the list compared next holds the
    // duplicate's message alone.
    Ui().Clear();
    wizard->AddFileToList("c:\\A\\x.wav");
    EXPECT_EQ(Ui().Prompts(), QStringList{"The file 'x.wav' could not be added to the list as there is already a file "
                                          "that has the same name even though it may be in another directory.\n\nIf "
                                          "you need to import it, finish this import, then re-run the Import Audio "
                                          "Wizard."});
    wizard->AddFileToList("c:\\B\\x.wav");
    // Notes.txt and the two x.wav rows: the same name under another path gets a row of its own,
    // while the repeated full path added none.
    EXPECT_EQ(wizard->lvwFiles->RowCount(), 3);
}

TEST_F(FileRows, ChangingTheModeRetitlesEveryRow) {
    ASSERT_TRUE(Open(2, "e:\\In\\Song - Band.wav|e:\\In\\Other - Group.wav"));
    EXPECT_FALSE(wizard->comboFileNameSeparator[1]->isEnabled());
    wizard->comboFilesTitleProcessing->setCurrentIndex(2);
    EXPECT_TRUE(wizard->comboFileNameSeparator[1]->isEnabled());
    // Row 2 is checked rather than row 1, to show that the new mode reaches rows beyond the first.
    EXPECT_EQ(ImportListView::SubItem(wizard->lvwFiles->Row(2), "ARTIST"), "Group");
    wizard->comboFilesTitleProcessing->setCurrentIndex(0);
    EXPECT_EQ(ImportListView::SubItem(wizard->lvwFiles->Row(2), "TITLE"), "Other - Group");
    // Going back to the whole name must also empty the artist, or "Group" would stay from the
    // earlier mode.
    EXPECT_EQ(ImportListView::SubItem(wizard->lvwFiles->Row(2), "ARTIST"), "");
}

TEST_F(FileRows, AddingFilesAndFoldersAndRemovingRows) {
    for (const char* name : {"a.wav", "B.WAV", "c.txt", "d.mp3"}) ASSERT_TRUE(WriteFile(kIn + name, "x"));
    ASSERT_TRUE(Open(2));
    // The form of a multiple selection: the folder without its trailing backslash, then the names,
    // parted by null characters.
    Ui().QueueText(kIn.chopped(1) + QChar(0) + "a.wav" + QChar(0) + "d.mp3");
    wizard->cmdFilesAddFiles_Click();
    ASSERT_EQ(wizard->lvwFiles->RowCount(), 2);
    EXPECT_EQ(wizard->GetLastImportFolder(), "e:\\In");
    // An answer that is still a wildcard adds nothing, although B.WAV would match it and is not in
    // the list yet.
    Ui().QueueText(QString("e:\\In\\*.wav"));
    wizard->cmdFilesAddFiles_Click();
    EXPECT_EQ(wizard->lvwFiles->RowCount(), 2);

    Ui().QueueText(QString("e:\\In"));
    wizard->cmdFilesAddFolder_Click();   // a.wav and d.mp3 are there already; c.txt is not listed
    EXPECT_EQ(wizard->lvwFiles->RowCount(), 3);
    EXPECT_EQ(ImportListView::SubItem(wizard->lvwFiles->Row(3), "FILENAME"), "B.WAV");
    // isVisibleTo asks whether the bar would show if the wizard did; isVisible would be false in
    // any case while the wizard itself is not shown.
    EXPECT_FALSE(wizard->progScanForMatch[0]->isVisibleTo(wizard.get()));
    EXPECT_TRUE(wizard->cmdSearchForMatches[0]->isEnabled());

    wizard->cmdFileRemove_Click();   // nothing selected
    EXPECT_EQ(wizard->lvwFiles->RowCount(), 3);
    // Rows 1 and 3 go in one call, with one kept between them: removing the first shifts the later
    // indexes, so the removal has to allow for that.
    wizard->lvwFiles->Row(1)->setSelected(true);
    wizard->lvwFiles->Row(3)->setSelected(true);
    wizard->cmdFileRemove_Click();
    EXPECT_EQ(wizard->lvwFiles->RowCount(), 1);
    EXPECT_FALSE(wizard->cmdFileRemove->isEnabled());
    wizard->lvwFiles->Row(1)->setSelected(true);
    wizard->cmdFileRemove_Click();
    EXPECT_FALSE(wizard->cmdSearchForMatches[0]->isEnabled());
}

TEST_F(FileRows, ColumnClicksSort) {
    ASSERT_TRUE(Open(2, "e:\\In\\b - Zed.wav|e:\\In\\a - Young.wav"));
    wizard->comboFilesTitleProcessing->setCurrentIndex(3);   // artist first: titles Zed and Young
    wizard->lvwFiles->ColumnClick(2);
    EXPECT_EQ(ImportListView::SubItem(wizard->lvwFiles->Row(1), "TITLE"), "Young");
    // A second click on the same column turns the order round. The direction then outlasts the
    // change of column below, which is why "b" comes before "a" there.
    wizard->lvwFiles->ColumnClick(2);
    EXPECT_EQ(ImportListView::SubItem(wizard->lvwFiles->Row(1), "TITLE"), "Zed");
    wizard->lvwFiles->ColumnClick(1);   // "FileName" sorts by the information text
    EXPECT_EQ(wizard->lvwFiles->SortKey(), 0);
    EXPECT_EQ(ImportListView::SubItem(wizard->lvwFiles->Row(1), "FILENAME"), "b - Zed.wav");   // still descending
}

} // namespace
