// One record of a title-import CSV file made into a cart record, and that
// record applied onto a cart of the store: the titles, and on request the
// timing points and the ending, held within the cart's audio.
#pragma once
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace orvale {

class cHardDiskItem;

// A new cart record from the record's values and the file's field names,
// matched whole in lower case (the later of two columns of one field wins);
// null when either list is empty.  With numericReference the cart number is
// read as a number and written back in plain decimal ("007" names cart 7).
std::shared_ptr<cHardDiskItem> CreateCartFromRecord(const QStringList& record, const QStringList& fieldNames,
                                                    bool numericReference);

// True when one of the field names is a cart-number column ("cartno",
// "reference", ...): without one no record can name its cart.
bool FieldsNameTheCart(const QStringList& fieldNames);
// The cart-number column names, for a message ("cartno, reference, ...").
QString CartColumnNames();

// The cart number a record gives, as the list writes it (the value of its
// last cart-number column, without the quotes a spreadsheet may have put
// around it); empty when it has none.
QString GivenCartNumber(const QStringList& record, const QStringList& fieldNames);

// Why a record read from the list (`whole`: its quotes closed) is not one
// value for each of the list's columns, for a message; empty when it is.
// Such a record is not applied: its values may belong to other columns.
QString RecordSplitFault(const QStringList& record, const QStringList& fieldNames, bool whole,
                         const QString& separator);

// The title clean-up: blanks trimmed and one pair of enclosing double
// quotes removed, a doubled quote inside made one again (a lone opening
// quote is dropped too), so a list written by the cart lister reads back as
// written.  Numbers and cart numbers are cleaned so too before they are
// read: a spreadsheet may save every cell in quotes.
QString CleanCaptionText(const QString& value);

// Why the record's title, artist or description cannot go into a cart as
// it stands, for a message: a character the Cartbank's code page cannot
// store, or a text longer than the cart's line holds.  Empty when they can.
// Such a record is refused: storing it would change its text unseen.
QString RecordTextFault(const cHardDiskItem& record);

// The titles (and with importTiming the points and the ending) of `record`
// onto `cart`, whose audio is `totalLength` seconds long (nullopt: its audio
// could not be read, and the cart keeps the length its record holds); with
// importTiming every point that is set is then held within the audio (a
// point of 0, or a pair of two 0, is not set and stays so; an intro is held
// within the extro when there is one).  Without it no point of the cart
// changes.  True when all three title lines are empty and the audio has a
// measured length: the store is then to re-import the cart's audio file.
bool ApplyCaptionRecord(const cHardDiskItem& record, cHardDiskItem& cart, bool importTiming,
                        std::optional<float> totalLength);

} // namespace orvale
