// The log XML module: the date expressions of the log export tool's switches
// and of the log documents' date elements, and the log XML writer and reader.
#pragma once
#include "components/common/hvcomct3.h"
#include "engine/stationdb/cLogItem.h"
#include <QByteArray>
#include <QString>
#include <memory>
#include <pugixml.hpp>
#include <vector>

namespace orvale::XML {

// Evaluates a date expression: parts separated by an upper-case "T" (a
// lower-case "t" does not separate), each trimmed and lower-cased, then
// "nowday<offset>" (moves the day, rounded half to even), "nowhour<offset>"
// (start of the hour plus offset hours), "yyyy-mm-dd" (the date, out-of-range
// fields carried over like a calendar date serial) or "hh:mm[:ss]" (the time,
// fields unbounded); any other part is ignored.  Every text gives a record;
// the record is not normalised (seconds may be negative or a day or more).
tySerialDate ParseDateExpression(const QString& text);

// True when the text has a part and every part but an empty one is one of the
// four forms above, a word's offset being nothing, a sign or a number: a text
// a user mistyped ("/start=garbage") must be refused, not read as "now".
bool IsDateExpression(const QString& text);

// The same, from a given present moment instead of the clock.
tySerialDate ParseDateExpressionAt(const QString& text, const tySerialDate& now);

// The leading decimal number of a text: optional sign, digits, optional point
// and digits, optional exponent, blanks anywhere skipped; 0 when there is none
// (or when it is too large for a double).
double LeadingNumber(const QString& text);

// ---- Name tables ----
QString ItemFlagsToText(int32_t Flags);
int32_t TextToItemFlags(const QString& Text);
QString ItemStatusToText(int32_t Status);
int32_t TextToItemStatus(const QString& Text);
QString ItemTypeToName(int32_t ItemType);
enLogItemTypes NameToItemType(const QString& Name);
QString EndTypeToName(int32_t EndType);
QString CartEndingToName(int32_t Ending);
QString CartTypeToName(int32_t CartType);
QString SystemColourName(int32_t Colour);
// Names back to values; nullopt-like: false when the name is not in the table.
bool NameToEndType(const QString& Name, enLogItemEndTypes& EndType);
bool NameToCartEnding(const QString& Name, enHDEND& Ending);

// ---- Value texts ----
// "yyyy-MM-ddTHH:nn:ss" of the date value day + seconds / 86400.
QString DateTimeText(double day, double seconds);
// The date-time of a date value (days since 30 December 1899, time as fraction).
QString DateValueText(double date);
QString FloatText(float value);
QString ColourText(int32_t colour);

// ---- Writer ----
// The item element of one log entry, created in the module's current
// document (replaced at the next call); an empty node when it cannot be
// created.  The cart block comes from the tool's cart store.
pugi::xml_node LogItemToXML(const cLogItem& LogItem, bool IncludeHDItem);
// The hditem block of a cart, appended to Parent (always, even empty).
void CartToXML(pugi::xml_node Parent, const QString& HDReference);
// The text with every character XML 1.0 cannot carry left out (controls
// other than tab, line feed and carriage return, U+FFFE, U+FFFF and halves of
// surrogate pairs standing alone); each one left out adds 1 to leftOut.
QString XmlCarriableText(const QString& text, int32_t& leftOut);
// Appends Name with the carriable text of Value when that text differs from
// Default.
void AddElementUnlessDefault(pugi::xml_node Parent, const char* Name, const QString& Value,
                             const QString& Default);

// The whole document of the entries: log, logsection, one item each; saved
// raw, UTF-8, without declaration.  Only the document's own elements are
// written: an entry's fields it has no element for are not carried.  Entries
// whose element could not be made are counted in `failed`, characters left
// out of the texts in `leftOut`.
QByteArray LogDocumentText(const std::vector<std::shared_ptr<cLogItem>>& items, bool IncludeHDItem,
                           int32_t* failed = nullptr, int32_t* leftOut = nullptr);
// Writes the document through a temporary file renamed over the target;
// false when it could not be saved (the target is then unchanged), with the
// system's reason in `reason` ("No space left on device").
bool SaveLogDocument(const QString& path, const std::vector<std::shared_ptr<cLogItem>>& items,
                     int32_t* failed = nullptr, int32_t* leftOut = nullptr, QString* reason = nullptr);

// ---- Reader ----
// Fills the log entry from an item element; nothing for an empty node or an
// element not named "item" (in any case).
void XMLToLogItem(cLogItem& LogItem, pugi::xml_node ItemElement);
// The offset of the first byte of the text that does not begin well-formed
// UTF-8 (the lead of an overlong form, a surrogate, a value above U+10FFFF
// or a sequence cut short, or a stray continuation byte); -1 when the whole
// text is UTF-8.
qsizetype FirstNonUtf8Byte(const QByteArray& text);

// The entries of a document's text: empty unless its first node is the
// element "log" (a declaration or comment before it gives no entries).  A
// text that begins with a UTF-16 byte-order mark is read as UTF-16; any
// other must be UTF-8, or nothing is read and `refusal` says at which byte
// it is "not UTF-8" (a Latin-1 file would otherwise bring its letters in as
// replacement characters).
std::vector<std::shared_ptr<cLogItem>> ReadLogDocumentText(const QByteArray& text, bool* loaded = nullptr,
                                                           QString* refusal = nullptr);
// The same from a file; `refusal` names the file too, and says so when it
// cannot be read.
std::vector<std::shared_ptr<cLogItem>> ReadLogDocument(const QString& path, bool* loaded = nullptr,
                                                       QString* refusal = nullptr);

} // namespace orvale::XML
