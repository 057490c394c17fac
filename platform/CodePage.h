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

// Where the first character of `text` lies that the code page cannot store
// (a stored text would hold "?" in its place), -1 when it can store them
// all.  A character beyond U+FFFF (two UTF-16 units) is one character.
ORVALE_PLATFORM_EXPORT qsizetype FirstUnstorable(QStringView text);

// Texts that people edit and the tools read (title lists, side files, the
// pad's cart lists) come in the code page, or in UTF-8 as the editors and
// spreadsheets of Linux save them, with or without a byte-order mark.  The
// whole file decides: a file that starts with the UTF-8 byte-order mark, or
// that is valid UTF-8 throughout and holds a byte above 0x7F, is UTF-8;
// every other file is code-page text (code-page text with letters above
// 0x7F is practically never valid UTF-8, and a file of plain ASCII reads
// the same either way).
enum class TextEncoding { CodePage, Utf8 };

// The bytes of a file looked at piece by piece, in order (a character may
// be split between two pieces).
class ORVALE_PLATFORM_EXPORT EditedTextScan {
public:
    void Add(const char* data, qsizetype size);
    void Add(const QByteArray& bytes) { Add(bytes.constData(), bytes.size()); }
    // After the file's last piece.
    TextEncoding Encoding() const;

private:
    qsizetype seen_ = 0;
    bool bom_ = true;         // the bytes seen so far are the start of a byte-order mark
    bool valid_ = true;
    bool high_ = false;
    int pending_ = 0;         // continuation bytes the character still needs
    unsigned char low_ = 0x80, high2_ = 0xBF;   // the range of the next continuation byte
};

ORVALE_PLATFORM_EXPORT TextEncoding EditedTextEncoding(const QByteArray& wholeFile);
// 3 when `data` starts with the UTF-8 byte-order mark, else 0.
ORVALE_PLATFORM_EXPORT qsizetype Utf8BomLength(const char* data, qsizetype size);
// Bytes of such a file as text: code-page text, or UTF-8 (a malformed
// sequence reads as U+FFFD, which no code page stores).
ORVALE_PLATFORM_EXPORT QString DecodeText(const char* data, qsizetype size, TextEncoding encoding);
inline QString DecodeText(const QByteArray& bytes, TextEncoding encoding) {
    return DecodeText(bytes.constData(), bytes.size(), encoding);
}

} // namespace orvale::platform::codepage
