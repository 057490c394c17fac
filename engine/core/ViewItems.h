// The View menu's entries: "ViewItems.ini" in the install folder (one set per
// workstation) or in the shared data location (one set for the station).
//   [General]      NumberItems=n
//   [ViewItem<i>]  Type=<enViewItemType>  Name=<menu text>  Location=<file or web address>
#pragma once
#include "engine/export.h"
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace orvale {

enum enViewItemType : int32_t { vitNone = 0, vitSeparator = 1, vitLocation = 2 };

struct tyViewItemInfo {
    enViewItemType ViewType = vitNone;
    QString ViewName;
    QString Location;   // a file path or a web address
};

// Entries 1 to n are the items; entry 0 is not used.  nullopt: a list never
// dimensioned (the folder does not exist, or no file is used at all).
using ViewItemList = std::optional<std::vector<tyViewItemInfo>>;

HVORVALE3_EXPORT ViewItemList ReadViewItems(const QString& folder);
// Appends one item; the new count, or 0 when the folder does not exist or
// the file cannot be replaced (reported, with its path and the reason).
HVORVALE3_EXPORT int16_t AddViewItem(const QString& folder, const tyViewItemInfo& item);
// Replaces the file by the list's entries 1 to its upper index; false when
// the folder does not exist or the file cannot be replaced (reported, with
// its path and the system's reason).
HVORVALE3_EXPORT bool WriteViewItems(const QString& folder, const ViewItemList& list);
// The set written into a missing file: three pages of the install folder's
// "HTMLDocs" and a separator.
HVORVALE3_EXPORT ViewItemList DefaultViewItems(const QString& installFolder);

} // namespace orvale
