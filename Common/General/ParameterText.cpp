#include "Common/General/ParameterText.h"
#include "components/helpers/GeneralHelper.h"

namespace orvale {
namespace {

// The value as it stands in the text, undecoded; empty when Name and
// Separator do not occur.
QString findValue(const QString& text, const QString& name, const QString& separator,
                  const QString& delimiter) {
    const qsizetype occurrence = text.indexOf(name + separator, 0, Qt::CaseInsensitive);
    if (occurrence < 0) return {};

    // From the start of the occurrence find the separator; `first` is the
    // 0-based index of the character after it.
    const qsizetype first =
        text.indexOf(separator, occurrence, Qt::CaseInsensitive) + separator.size();
    const auto& general = helpers::General();
    int32_t foundAt = 0;
    if (first < text.size() && text.at(first) == QLatin1Char('"'))
        return general.GetToken(text, int32_t(first + 2), QStringLiteral("\""), foundAt, true, true);
    return general.GetToken(text, int32_t(first + 1), delimiter, foundAt, true, true);
}

} // namespace

QString GetParameter(const QString& Text, const QString& Name, const QString& Separator, bool Decode,
                     const QString& Delimiter) {
    const QString value = findValue(Text, Name, Separator, Delimiter);
    return Decode ? helpers::General().DecodeText(value) : value;
}

QString GetParameterEx(const QString& Text, const QString& Name, const QString& Separator,
                       bool Decode, const QString& Delimiter) {
    const QString value = findValue(Text, Name, Separator, Delimiter);
    return Decode ? helpers::General().DecodeValue(value) : value;
}

} // namespace orvale
