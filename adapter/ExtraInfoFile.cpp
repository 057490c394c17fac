/*
 * Turns the INI text of a cart's extra information into an ExtraInfo and carries it over to a
 * cart. Read loads the bytes and hands them to Parse, which looks up each key by its section;
 * ApplyTo then copies the result into the cart's members. Failures are not reported along this
 * path: they show up only as empty fields.
 */
#include "adapter/ExtraInfoFile.h"

#include "cartbank/cHardDiskItem.h"
#include "components/helpers/GeneralHelper.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/VbText.h"

#include <QFile>

namespace orvale {
namespace {

// An information file is a few lines; a larger one is damaged, and only its
// beginning is read.
constexpr qint64 kExtraInfoReadLimit = 1 << 20;

} // namespace

ExtraInfo ExtraInfo::Parse(const QByteArray& ansiBytes) {
    const platform::ini::IniDocument ini = platform::ini::IniDocument::Parse(ansiBytes);
    const QString copyright = QStringLiteral("Copyright");
    const QString internet = QStringLiteral("Internet");
    auto text = [&](const QString& section, const char* key) {
        return ini.Value(section, QLatin1String(key)).value_or(QString());
    };
    ExtraInfo info;
    CopyrightInfo& c = info.Copyright;
    c.ProductTitle = text(copyright, "ProductTitle");
    c.MusicTitle = text(copyright, "MusicTitle");
    c.RecordLabel = text(copyright, "RecordLabel");
    c.RecordNumber = text(copyright, "RecordNumber");
    c.Composer = text(copyright, "Composer");
    c.Performer = text(copyright, "Performer");
    c.Publisher = text(copyright, "Publisher");
    c.CopyrightCode = text(copyright, "CopyrightCode");
    // Durations are stored as text and go through Val, so "12.5" becomes 12.5f.
    c.TotalDuration = float(platform::vb::Val(text(copyright, "TotalDuration")));
    c.MusicDuration = float(platform::vb::Val(text(copyright, "MusicDuration")));
    // WebNotes and OnlineStoreRef are stored encoded and need DecodeText; ArtistWebLink between
    // them is taken as it stands.
    info.WebNotes = helpers::General().DecodeText(text(internet, "WebNotes"));
    info.ArtistWebLink = text(internet, "ArtistWebLink");
    info.OnlineStoreRef = helpers::General().DecodeText(text(internet, "OnlineStoreRef"));
    return info;
}

ExtraInfo ExtraInfo::Read(const QString& path) {
    QFile file(platform::paths::ToNative(path));
    if (!file.open(QIODevice::ReadOnly)) return Parse({});
    // Past 1 << 20 (1,048,576) bytes the text is cut, even in mid-line, and keys beyond the cut
    // count as missing.
    return Parse(file.read(kExtraInfoReadLimit));
}

// Every assignment is unconditional, so an empty field clears what the cart held; applying the
// result of a failed Read blanks the texts and zeroes both durations.
void ExtraInfo::ApplyTo(cHardDiskItem& cart) const {
    cart.CopyrightProductTitle = Copyright.ProductTitle;
    cart.CopyrightMusicTitle = Copyright.MusicTitle;
    cart.CopyrightRecordLabel = Copyright.RecordLabel;
    cart.CopyrightRecordNumber = Copyright.RecordNumber;
    cart.CopyrightComposer = Copyright.Composer;
    cart.CopyrightPerformer = Copyright.Performer;
    cart.CopyrightPublisher = Copyright.Publisher;
    cart.CopyrightCode = Copyright.CopyrightCode;
    cart.CopyrightTotalDuration = Copyright.TotalDuration;
    cart.CopyrightMusicDuration = Copyright.MusicDuration;
    cart.WebNotes = WebNotes;
    cart.ArtistURL = ArtistWebLink;
    cart.OnlineStoreReference = OnlineStoreRef;
}

} // namespace orvale
