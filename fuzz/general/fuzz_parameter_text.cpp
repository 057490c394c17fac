// Splits the input into a parameter text, a name, a separator and a delimiter
// (UTF-8, parts separated by 0x01 bytes) and reads the value with both readers,
// decoded and not.  Checks that the encodings round-trip whatever text came in
// and that an encoded value reads back whole from a text built around it.
#include "components/helpers/DateTimeHelper.h"
#include "components/helpers/GeneralHelper.h"
#include "Common/General/ParameterText.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstddef>
#include <cstdint>

using orvale::helpers::General;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const QList<QByteArray> parts = input.split('\x01');
    const QString text = QString::fromUtf8(parts.value(0));
    const QString name = QString::fromUtf8(parts.value(1));
    const QString separator = parts.size() > 2 ? QString::fromUtf8(parts.at(2)) : QStringLiteral("=");
    const QString delimiter = parts.size() > 3 ? QString::fromUtf8(parts.at(3)) : QStringLiteral(" ");

    for (bool decode : {false, true}) {
        (void)orvale::GetParameter(text, name, separator, decode, delimiter);
        (void)orvale::GetParameterEx(text, name, separator, decode, delimiter);
    }

    auto& general = General();
    if (general.DecodeText(general.EncodeText(text)) != text) __builtin_trap();
    if (general.DecodeValue(general.EncodeValue(text)) != text) __builtin_trap();
    (void)general.DecodeText(text);

    const QString eq = QStringLiteral("="), blank = QStringLiteral(" ");
    QString built = general.AddParameterEx(QStringLiteral(" Lead=1"), QStringLiteral("Value"), text, eq, true, blank);
    built = general.AddParameterEx(built, QStringLiteral("Tail"), name, eq, true, blank);
    if (orvale::GetParameterEx(built, QStringLiteral("Value"), eq, true, blank) != text) __builtin_trap();
    if (orvale::GetParameterEx(built, QStringLiteral("Tail"), eq, true, blank) != name) __builtin_trap();

    double seconds = 0.0;
    if (general.TimeTextToSeconds(text, 1, seconds))
        (void)orvale::helpers::DateTime().FormatSeconds(seconds, 1);
    int32_t at = 0;
    (void)general.GetToken(text, int32_t(size % 7), delimiter, at);
    return 0;
}
