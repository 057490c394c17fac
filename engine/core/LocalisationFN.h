// The font character set of the system's default ANSI code page, kept once for
// the engine library.  Every control of the library calls InitialiseLocaleInfo
// when it is created and gives LocaleCharset() to the fonts it makes; text
// boxes filter typed keys only while it is 0 (the Western character set).
#pragma once
#include "engine/export.h"
#include <QString>
#include <cstdint>

namespace orvale {

// 0 until the first InitialiseLocaleInfo.
HVORVALE3_EXPORT int16_t LocaleCharset();
// The code-page text read by the last InitialiseLocaleInfo ("1252").
HVORVALE3_EXPORT QString LocaleCodePage();

// Reads the default code page again and sets LocaleCharset.
HVORVALE3_EXPORT void InitialiseLocaleInfo();

// The GDI character set of a code-page text, compared exactly (no trimming);
// 0 (ANSI_CHARSET) for any text outside the table.
HVORVALE3_EXPORT int16_t CodePageToCharset(const QString& CodePage);

// The part of Text before its first NUL character, or the whole text.
HVORVALE3_EXPORT QString CutAtNull(const QString& Text);

} // namespace orvale
