/*
 * Keeps a folder's view items in an ini file: a count under "General" and one section per item,
 * "ViewItem1" upwards. In memory, element 0 of the list is an unused placeholder, so an item's
 * position equals its section number; reading, writing and the default list all keep to this.
 * Adding an item edits the document loaded from disk, while writing a list starts from an empty
 * one. Both report a failed save through ShowProblem.
 */
#include "engine/core/ViewItems.h"
#include "components/helpers/FileHelper.h"
#include "components/helpers/RegistryHelper.h"
#include "Common/General/ProblemReport.h"
#include "platform/FileSystem.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"

namespace orvale {
namespace {

const QString kGeneral = QStringLiteral("General");
const QString kNumberItems = QStringLiteral("NumberItems");

QString fileIn(const QString& folder) { return folder + QStringLiteral("\\ViewItems.ini"); }
QString sectionOf(int index) { return QStringLiteral("ViewItem") + QString::number(index); }

void putItem(platform::ini::IniDocument& ini, int index, const tyViewItemInfo& item) {
    ini.SetValue(sectionOf(index), QStringLiteral("Type"), QString::number(int32_t(item.ViewType)));
    ini.SetValue(sectionOf(index), QStringLiteral("Name"), item.ViewName);
    ini.SetValue(sectionOf(index), QStringLiteral("Location"), item.Location);
}

} // namespace

// No value means the folder is missing; a folder without a positive count gives a list holding
// just the placeholder. A count of 3 gives four elements, with 1 to 3 filled.
ViewItemList ReadViewItems(const QString& folder) {
    if (!helpers::Files().FolderExists(folder)) return std::nullopt;
    const QString file = fileIn(folder);
    const int32_t count = std::max(0, platform::ini::GetPrivateProfileInt(kGeneral, kNumberItems, 0, file));
    // Indexes are 16-bit: a larger count is held at the largest list.
    const int32_t n = std::min<int32_t>(count, INT16_MAX);
    std::vector<tyViewItemInfo> items(size_t(n) + 1);
    for (int32_t i = 1; i <= n; ++i) {
        const QString section = sectionOf(i);
        items[i].ViewType = static_cast<enViewItemType>(
            platform::ini::GetPrivateProfileInt(section, QStringLiteral("Type"), 0, file));
        items[i].ViewName = helpers::Registry().ReadIniString(section, QStringLiteral("Name"), QString(), file);
        items[i].Location = helpers::Registry().ReadIniString(section, QStringLiteral("Location"), QString(), file);
    }
    return items;
}

// Returns the new item's index, or 0 on failure, which no item can have. With a count of 4, it
// fills section "ViewItem5" and sets the count to 5; both changes reach the disk together in the
// one Save.
int16_t AddViewItem(const QString& folder, const tyViewItemInfo& item) {
    if (!helpers::Files().FolderExists(folder)) return 0;
    const QString file = fileIn(folder);
    auto ini = platform::ini::IniDocument::Load(file).value_or(platform::ini::IniDocument{});
    const int32_t count = std::max(0, platform::ini::GetPrivateProfileInt(kGeneral, kNumberItems, 0, file));
    // The index must fit the 16-bit result: a count of 32766 still allows item 32767, the last
    // one.
    if (count >= INT16_MAX) return 0;
    const int32_t index = count + 1;
    putItem(ini, index, item);
    ini.SetValue(kGeneral, kNumberItems, QString::number(index));
    QString error;
    if (!ini.Save(file, &error)) {
        ShowProblem(QStringLiteral("writing the View Items file"), platform::paths::ToNative(file) + QStringLiteral(": ") + error,
                    false);
        return 0;
    }
    return static_cast<int16_t>(index);
}

bool WriteViewItems(const QString& folder, const ViewItemList& list) {
    if (!helpers::Files().FolderExists(folder)) return false;
    // The new file is written whole and put in place of the old one at once,
    // so a failure leaves the old items as they were.
    platform::ini::IniDocument ini;
    // A list without a value and an empty vector both write a count of 0. Five elements write 4,
    // as element 0 is not an item.
    const int32_t upper = list && !list->empty() ? int32_t(list->size()) - 1 : 0;
    ini.SetValue(kGeneral, kNumberItems, QString::number(upper));
    for (int32_t i = 1; i <= upper; ++i) putItem(ini, i, (*list)[size_t(i)]);
    QString error;
    if (!ini.Save(fileIn(folder), &error)) {
        ShowProblem(QStringLiteral("deleting the old View Items file to save the new information"),
                    platform::paths::ToNative(fileIn(folder)) + QStringLiteral(": ") + error, false);
        return false;
    }
    return true;
}

// The leading empty entry is the placeholder, so the real items take indexes 1 to 4. Nothing is
// written to disk here.
ViewItemList DefaultViewItems(const QString& installFolder) {
    const QString docs = installFolder + QStringLiteral("\\HTMLDocs\\");
    return std::vector<tyViewItemInfo>{
        {},
        {vitLocation, QStringLiteral("Contact Details"), docs + QStringLiteral("ContactDetails.htm")},
        {vitLocation, QStringLiteral("Station Information"), docs + QStringLiteral("StationInfo.htm")},
        {vitLocation, QStringLiteral("Whats On Guide"), docs + QStringLiteral("WhatsOn.htm")},
        {vitSeparator, QString(), QString()},
    };
}

} // namespace orvale
