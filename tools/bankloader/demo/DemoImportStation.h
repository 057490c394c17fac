// A workstation with a Cartbank to import into, under the current machine
// root: profile "Profile1" with its data folder, a Cartbank of the given
// number of carts in eleven folders d:\Cartbank\Carts0 .. Carts10, this
// computer in the station's computer list, and a directory user, named like
// the operating-system account, who logs in automatically with the given
// overall cart right.
#pragma once
#include <QString>
#include <cstdint>

namespace orvale::demo {

inline const QString kImportProfile = QStringLiteral("Profile1");

struct tyImportStation {
    int32_t NumberCarts = 2000;
    int32_t CartRight = 1;          // the user's overall cart right
    QString CartRanges;             // the carts the user may edit (empty: all)
    int16_t AllowAudioFileLinking = 0;
    int16_t NormalisePercent = 0;   // the Cartbank's normalise percentage (0: off)
    bool OnlineTitles = false;      // CD titles may be looked up online
};

// True when everything was written.  The user's name is the account name
// (ORVALE_USERNAME when set).
bool MakeImportStation(const tyImportStation& station);
// The folder of cart location n (1 to 11).
QString CartFolder(int n);

} // namespace orvale::demo
