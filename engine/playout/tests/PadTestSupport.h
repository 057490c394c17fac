// What the pad's tests share: a player set loaded with a number of players,
// carts with generated audio and segue points in the memory store, and a
// store that hands out audio file names and keeps what is saved.
#pragma once
#include "cartbank/cAudioSettings.h"
#include "engine/playout/cPlayers.h"
#include "engine/playout/tests/PlayoutTestSupport.h"
#include "testsupport/MemoryCartStore.h"
#include "testsupport/TestRoot.h"
#include <QDir>
#include <vector>

namespace orvale::testing {

// The memory store with audio files, for the pad's export: a cart's file is
// its record's, a new cart's file lies in the machine root; saves are kept.
class ExportCartStore : public MemoryCartStore {
public:
    QString GetHDAudioFileName(const QString& HDRef, bool) override {
        if (Holds(HDRef)) {
            enHDInfoLevel level = hiilBasic;
            auto cart = MemoryCartStore::GetHDItem(HDRef, level);
            if (cart && !cart->AudioFileName.isEmpty()) return cart->AudioFileName;
        }
        return QDir(MachineRoot()).filePath(QStringLiteral("dest%1.wav").arg(HDRef));
    }
    int32_t SaveHDItem(const QString&, cHardDiskItem& item, enHDInfoLevel, bool, bool) override {
        saved.push_back(item);
        return saveResult;
    }
    std::vector<cHardDiskItem> saved;
    int32_t saveResult = 0;
};

// Loads the player set from a profile of `count` players at 48 kHz.
inline void LoadPlayers(cPlayers& players, int32_t count) {
    cAudioSettings settings;
    settings.NumberPlayers = count;
    settings.AudioFormat()->SampleRate = 48000;
    ASSERT_TRUE(settings.SaveProfile(QStringLiteral("Studio")));
    ASSERT_TRUE(players.LoadProfile(QStringLiteral("Studio")));
}

// Puts a cart `seconds` long with its segue point at `extro` (and a hook
// when given) into the store.
inline void PutPadCart(MemoryCartStore& store, const QString& reference, double seconds, float extro,
                       float hookStart = 0, float hookEnd = 0) {
    auto c = MakeCart(reference, seconds);
    c->SetExtro(extro);
    c->HookStart = hookStart;
    c->HookEnd = hookEnd;
    store.Put(*c);
}

} // namespace orvale::testing
