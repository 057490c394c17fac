/*
 * Builds the list through which a library item's members can be read and set without naming them
 * in code. Each numeric entry carries a getter and a setter generated from its member pointer,
 * with double as the common type; each text entry carries the member pointer itself. Code that
 * walks the list must therefore look at Kind before it picks a way in, since the other pointers
 * are null.
 */
#include "engine/stationdb/LibraryItemFields.h"
#include "platform/VbText.h"
#include <cfloat>
#include <cmath>
#include <type_traits>

namespace orvale::libraryitem {
namespace {

template <auto Member>
double getNumber(const cDatabaseItem& item) {
    return static_cast<double>(item.*Member);
}

// The member's own type, not the entry's Kind, selects the conversion at compile time. The member
// is assigned only after the checks have passed.
template <auto Member>
bool setNumber(cDatabaseItem& item, double value) {
    using T = std::remove_reference_t<decltype(item.*Member)>;
    if constexpr (std::is_floating_point_v<T>) {
        // A Single takes any number up to its largest value.
        if (!std::isfinite(value) || std::fabs(value) > FLT_MAX) return false;
        item.*Member = static_cast<T>(value);
    } else if constexpr (sizeof(T) == 2) {
        // Two-byte members: 2.5 is stored as 2 and 3.5 as 4, while 40000 exceeds 32767 and is
        // refused.
        const auto whole = platform::vb::CInt(value);
        if (!whole) return false;
        item.*Member = static_cast<T>(*whole);
    } else {
        // The remaining members go through the Long conversion; the cast also covers an
        // enumeration.
        const auto whole = platform::vb::CLng(value);
        if (!whole) return false;
        item.*Member = static_cast<T>(*whole);
    }
    return true;
}

// Nothing ties kind to the member's type, so a new entry must name the kind that fits its member.
template <auto Member>
Field number(const char* key, const char* column, FieldKind kind) {
    Field f;
    f.Key = QString::fromLatin1(key);
    f.Column = QString::fromLatin1(column);
    f.Kind = kind;
    f.GetNumber = &getNumber<Member>;
    f.SetNumber = &setNumber<Member>;
    return f;
}

Field text(const char* key, const char* column, QString cDatabaseItem::* member) {
    Field f;
    f.Key = QString::fromLatin1(key);
    f.Column = QString::fromLatin1(column);
    f.Kind = FieldKind::Text;
    f.TextMember = member;
    return f;
}

} // namespace

const std::vector<Field>& Fields() {
    using K = FieldKind;
    using I = cDatabaseItem;
    // Made once, on the first call, so the returned reference stays valid. Key and column differ
    // for two entries: CategoryString is filled from Category, TypeString from Type.
    static const std::vector<Field> fields = {
        number<&I::Reference>("Reference", "Reference", K::Long),
        number<&I::ItemNumber>("ItemNumber", "ItemNumber", K::Long),
        number<&I::ItemType>("ItemType", "ItemType", K::Long),
        text("Media", "Media", &I::Media),
        number<&I::MediaItemNumber>("MediaItemNumber", "MediaItemNumber", K::Long),
        number<&I::MediaTrackNumber>("MediaTrackNumber", "MediaTrackNumber", K::Integer),
        text("ItemTitle", "ItemTitle", &I::ItemTitle),
        text("Artists", "Artists", &I::Artists),
        text("Description", "Description", &I::Description),
        text("HDReference", "HDReference", &I::HDReference),
        text("CategoryString", "Category", &I::CategoryString),
        text("TypeString", "Type", &I::TypeString),
        text("Gender", "Gender", &I::Gender),
        text("Notes", "Notes", &I::Notes),
        text("WebNotes", "WebNotes", &I::WebNotes),
        text("DABNotes", "DABNotes", &I::DABNotes),
        number<&I::Year>("Year", "Year", K::Integer),
        number<&I::EndingType>("EndingType", "EndingType", K::Long),
        text("RecordingNumber", "RecordingNumber", &I::RecordingNumber),
        text("RecordLabel", "RecordLabel", &I::RecordLabel),
        text("Composer", "Composer", &I::Composer),
        text("Publisher", "Publisher", &I::Publisher),
        text("Promoter", "Promoter", &I::Promoter),
        number<&I::Length>("Length", "Length", K::Single),
        number<&I::IntroStart>("IntroStart", "IntroStart", K::Single),
        number<&I::IntroEnd>("IntroEnd", "IntroEnd", K::Single),
        number<&I::Extro>("Extro", "Extro", K::Single),
        number<&I::Sweeper>("Sweeper", "Sweeper", K::Integer),
    };
    return fields;
}

} // namespace orvale::libraryitem
