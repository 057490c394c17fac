// What an unattended run says about a part of the station's storage that is
// not there.  Such a run creates none of it (no data location, Cartbank
// folder, list file, settings file or computer entry): a share that is not
// mounted looks like an empty folder, and whatever was made there would hide
// under the share once it is mounted again while every change went onto the
// local disk.  So the part is named instead, with its Windows path, the
// folder behind it and the system's reason.
#pragma once
#include <QString>

namespace orvale {

// Why `path` (Windows or native form) is not an existing folder, in the
// system's words ("No such file or directory", "Permission denied", "Not a
// directory"); empty when it is one.
QString FolderAbsence(const QString& path);
// The same for a file ("Is a directory" for a folder of that name).
QString FileAbsence(const QString& path);

// "<what> '<Windows path>' (<native path>): <reason>", for instance
// "the Data Location 'd:\Orvale\Data' (/srv/orvale/drives/d/Orvale/Data): No
// such file or directory".
QString MissingStorageText(const QString& what, const QString& path, const QString& reason);

} // namespace orvale
