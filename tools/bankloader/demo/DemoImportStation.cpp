/*
 * Builds a demo workstation step by step, giving up with false at the first checked step that
 * fails. The settings profile comes first, then the cart folders and Cartbank settings, the
 * store's list files, the computer's registration and last the directory user. Later steps load
 * the profile that earlier ones saved, so the order has to stay.
 */
#include "tools/bankloader/demo/DemoImportStation.h"
#include "adapter/CartStore.h"
#include "cartbank/cCartbank.h"
#include "components/directory/DirectoryObject.h"
#include "engine/core/cOrvale3.h"
#include "engine/core/cOrvale3Settings.h"
#include "platform/FileSystem.h"
#include "platform/SystemInfo.h"

namespace orvale::demo {

// Locations count from 1 and folders from 0: location 1 is Carts0, location 11 is Carts10.
QString CartFolder(int n) { return QStringLiteral("d:\\Cartbank\\Carts%1").arg(n - 1); }

bool MakeImportStation(const tyImportStation& station) {
    cOrvale3Settings settings;
    settings.SetDataLocation(QStringLiteral("d:\\Orvale\\Data"));
    settings.StartupAttemptAutoLogin = true;
    if (!platform::fs::MakeFolder(QStringLiteral("d:\\Orvale\\Data")) || !settings.SaveProfile(kImportProfile))
        return false;
    cCartbank cartbank;
    for (int16_t i = 1; i <= 11; ++i) {
        if (!platform::fs::MakeFolder(CartFolder(i))) return false;
        cartbank.SetAudioLocation(i, CartFolder(i));
    }
    cartbank.NumberCarts = station.NumberCarts;
    cartbank.AllowAudioFileLinking = station.AllowAudioFileLinking;
    cartbank.CDRipNormalisePercent = station.NormalisePercent;
    if (station.OnlineTitles) {
        cartbank.CDDBEnabled = 1;
        cartbank.CDDBServer = QString::fromLatin1(cCartbank::DefaultCDDBServer);
        cartbank.CDDBEmailAddress = QStringLiteral("studio@example.org");
    }
    cartbank.SaveProfile(kImportProfile);
    // The Cartbank's own settings go into the folder of its first location, apart from the profile
    // saved above.
    if (!cartbank.SaveCartbankSettings(cartbank.AudioLocation(1))) return false;
    // The list files, made by a first open of the store: a run nobody
    // answers makes none.
    auto loaded = std::make_shared<cCartbank>();
    loaded->LoadProfile(kImportProfile);
    // A true result here means the open failed.
    if (CartStore(loaded).OpenLocations(0, true)) return false;
    cOrvale3 root;
    // Loaded afresh so that registering and saving again builds on the profile written above.
    root.Settings()->LoadProfile(kImportProfile);
    if (!root.RegisterComputerID(true) || !root.Settings()->SaveProfile(kImportProfile)) return false;
    components::DirectoryObject directory;
    directory.SetProfile(kImportProfile);
    if (directory.OpenDefaultDirectory(true) != 0) return false;
    const QString user = platform::sysinfo::UserName();
    // An existing user is kept as it is, with its old rights, so a second run on the same root
    // does not add it twice.
    const bool added = directory.FindUser(user) ||
                       directory.AddUser(user, QString(), station.CartRight, station.CartRanges, false);
    directory.CloseDirectory();
    return added;
}

} // namespace orvale::demo
