// Reading one value of a parameter text: items of a name, a separator and a
// value, separated by a delimiter, like ` Reference="1234" ItemType=1`, or
// the cart chunk's tag text `<STOREREF>12345</STOREREF>` (name "<STOREREF",
// separator ">", the closing tag as delimiter).
//
// The first place where Name followed by Separator stands in Text counts,
// compared without regard to case and wherever it is: at the end of a longer
// name or inside an earlier quoted value.  A value that begins with a double
// quote runs to the next double quote (or the end); any other value to the
// next Delimiter (or the end).  Nothing is trimmed.  With Decode the value,
// an empty one too, passes through the general helper's first decoding
// (GetParameter) or its value decoding (GetParameterEx).
#pragma once
#include <QString>

namespace orvale {

QString GetParameter(const QString& Text, const QString& Name, const QString& Separator, bool Decode,
                     const QString& Delimiter);
QString GetParameterEx(const QString& Text, const QString& Name, const QString& Separator,
                       bool Decode, const QString& Delimiter);

} // namespace orvale
