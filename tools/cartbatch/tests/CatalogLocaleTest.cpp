// BankCatalog3 and BankCaptionLoader3 on a workstation set to a German
// (decimal-comma) locale, as processes.
#include "adapter/CartStore.h"
#include "platform/VbText.h"
#include "testsupport/BrowserFixtures.h"
#include "testsupport/RunProgram.h"
#include "tools/cartbatch/tests/BatchStation.h"

namespace orvale::testing {
namespace {

class CatalogLocale : public BatchStation {
protected:
    // Two carts with their audio, whose length the title import measures.
    void AddCarts(float length, float loopStart, float loopEnd) {
        AddCart(7, "Jingle", "Voices", length, 1);
        AddCart(8, "Bed", "Music", length + 17.5f, 0, loopStart, loopEnd);
        CartStore store(cartbank_);
        ASSERT_FALSE(store.OpenLocations(0, true));
        ASSERT_FALSE(WriteWav(store.CartAudioFileName(7, false), length, 8000, 1).isEmpty());
        ASSERT_FALSE(WriteWav(store.CartAudioFileName(8, false), length + 17.5f, 8000, 1).isEmpty());
    }
    // The titles and timings of the two carts.
    QString Carts() {
        CartStore store(cartbank_);
        EXPECT_FALSE(store.OpenLocations(0, true));
        QString text;
        for (int32_t n : {7, 8}) {
            InfoWorkRecord w;
            EXPECT_EQ(store.ReadInfoRecord(w, n), 0);
            text += w.Line1.trimmed() + u' ' + w.Line2.trimmed() + QStringLiteral(" end %1").arg(w.EndType);
            for (float point : {w.IntroStart, w.IntroEnd, w.Extro, w.HookStart, w.HookEnd, w.LoopStart, w.LoopEnd,
                                w.AudioStart, w.AudioEnd})
                text += u' ' + platform::vb::CStrSingle(point);
            text += u'\n';
        }
        return text;
    }
};

// The list written there is the C locale's, byte for byte; read back with its
// timings onto carts that have changed meanwhile, it sets what the same run
// sets in the C locale.
TEST_F(CatalogLocale, TheListAndItsReadingAreTheCLocales) {
    {
        components::DirectoryObject station;
        station.SetProfile(kProfile);
        ASSERT_EQ(station.OpenDefaultDirectory(true), 0);
        ASSERT_TRUE(station.AddUser("editor", "pw", 1, "1-500", false));
        station.CloseDirectory();
    }
    AddCarts(12.75f, 1.5f, 20.125f);
    const QStringList list = {"/START=1", "/END=10", "/FILE=" + kList, "/SILENT"};
    ProgramRun run = RunProgramInDecimalCommaLocale(QStringLiteral("BankCatalog3"), list);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QByteArray german = ReadFile(kList);
    run = RunProgram(QStringLiteral("BankCatalog3"), list);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // the two lists are the same but for their "#Date:" lines, which give
    // the second each run wrote its list in
    const auto withoutDate = [](QByteArray list) {
        const qsizetype at = list.indexOf("#Date:");
        if (at >= 0) list.remove(at, list.indexOf('\n', at) + 1 - at);
        return list;
    };
    EXPECT_EQ(withoutDate(german).toStdString(), withoutDate(ReadFile(kList)).toStdString());
    EXPECT_TRUE(german.contains("#Date:")) << german.toStdString();
    EXPECT_TRUE(german.contains("12.75") && german.contains("20.125")) << german.toStdString();

    const QStringList load = {"/AUTORUN", "/TIMINGS", "/FILE=" + kList};
    AddCarts(40.0f, 2.5f, 30.75f);
    run = RunProgramInDecimalCommaLocale(QStringLiteral("BankCaptionLoader3"), load, "pw\n");
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QString loadedThere = Carts();
    AddCarts(40.0f, 2.5f, 30.75f);
    run = RunProgram(QStringLiteral("BankCaptionLoader3"), load, "pw\n");
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(loadedThere.toStdString(), Carts().toStdString());
    EXPECT_TRUE(loadedThere.contains(QLatin1String(" 1.5 20.125 "))) << loadedThere.toStdString();
}

} // namespace
} // namespace orvale::testing
