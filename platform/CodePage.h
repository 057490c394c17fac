// Code-page text of stored files.  Texts inside list files, records, INI and
// CSV files are bytes in the workstation's ANSI code page (Windows-1252 unless
// set otherwise), never UTF-8.  Characters the code page cannot hold become
// "?", as Windows does.
#pragma once
#include "platform/export.h"
#include <QByteArray>
#include <QString>
#include <QStringView>

namespace orvale::platform::codepage {

// The process code page (1252 by default; ORVALE_CODEPAGE overrides it).
ORVALE_PLATFORM_EXPORT int CurrentCodePage();
ORVALE_PLATFORM_EXPORT void SetCurrentCodePage(int codePage);

ORVALE_PLATFORM_EXPORT QByteArray ToAnsi(const QString& text);
// ToAnsi of `text` added to the end of `out` (one look-up of the code page, no
// intermediate array: the writers of large files encode piece by piece).
ORVALE_PLATFORM_EXPORT void AppendAnsi(QByteArray& out, QStringView text);
// Encodes `text` into out[0..text.size()) when the code page has one byte
// per character: true; false, and nothing written, for a double-byte code
// page (use AppendAnsi or ToAnsi there).
ORVALE_PLATFORM_EXPORT bool ToSingleByteAnsi(QStringView text, char* out);
ORVALE_PLATFORM_EXPORT QString FromAnsi(const QByteArray& bytes);
ORVALE_PLATFORM_EXPORT QString FromAnsi(const char* data, qsizetype size);
// Decodes `size` bytes into out[0..size) when the code page has one byte per
// character (every Western one): true; false, and nothing written, for a
// multi-byte code page, whose text length differs from its byte count.
ORVALE_PLATFORM_EXPORT bool FromSingleByteAnsi(const char* data, qsizetype size, QChar* out);
// The same with the blanks (U+0020) at both ends of the decoded text left
// out: the kept characters go to out[0..n), and n is returned; -1 for a
// multi-byte code page.  Stored fields are padded with blanks, which are
// then not decoded at all.
ORVALE_PLATFORM_EXPORT qsizetype FromSingleByteAnsiTrimmed(const char* data, qsizetype size, QChar* out);

// Asc()/Chr() of the current code page for one character / byte.
ORVALE_PLATFORM_EXPORT unsigned char AnsiCode(QChar c);
ORVALE_PLATFORM_EXPORT QChar AnsiChar(unsigned char byte);

} // namespace orvale::platform::codepage
