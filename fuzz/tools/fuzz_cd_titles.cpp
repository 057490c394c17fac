// Any text as what a CD title server sends back and as a disc layout: the
// first line as a table of contents for the disc identifier, the others as
// track titles for the shared separators, the rows' information texts and
// the title split in both orders.  Nothing may crash; an identifier is
// empty or eight hex digits, a separator box holds one of the offered
// characters or its old text, and the "Title" item reads back whole.
#include "Common/General/ParameterText.h"
#include "components/cd/uFREEDB.h"
#include "tools/bankloader/CDTitles.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    QStringList lines = text.split(QLatin1Char('\n'));
    const QString toc = lines.takeFirst();
    orvale::components::uFREEDB control;
    const QString id = control.CalculateDiscId(toc);
    bool hex = true;
    (void)id.toUInt(&hex, 16);
    if (!id.isEmpty() && (id.size() != 8 || !hex)) __builtin_trap();

    const auto [one, two] = orvale::SharedTitleSeparators(lines, QStringLiteral("-"), QStringLiteral("_"));
    const QString offered = QStringLiteral(",-_/\\");
    if (!(one == QLatin1String("-") || (one.size() == 1 && offered.contains(one)))) __builtin_trap();
    if (!(two == QLatin1String("_") || (two.size() == 1 && offered.contains(two)))) __builtin_trap();

    orvale::components::tyCDDiscDetails disc;
    disc.AlbumName = lines.value(0);
    disc.AlbumArtist = lines.value(1);
    for (const QString& title : lines.mid(0, 20)) {
        const QString info = orvale::CDTrackInformationText(title, disc);
        const QString back = orvale::GetParameter(info, QStringLiteral("Title"), QStringLiteral("="), false,
                                                  QStringLiteral(" "));
        if (back != QString(title).remove(QLatin1Char('"'))) __builtin_trap();
        for (const int order : {orvale::ctoNormal, orvale::ctoReversed})
            (void)orvale::MakeCDTitles(back, order, one, two, nullptr, nullptr);
    }
    return 0;
}
