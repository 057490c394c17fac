// Reading the text of the outside schedulers' day files: lines of code-page
// text, 1-based columns, words, the leading number of a text, the
// workstation's short date (day/month/year) and the dated file names of the
// music and advert logs.
#pragma once
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

namespace orvale::rundownintake {

// The lines of a whole file in memory: a line ends at a line feed or at the
// end; carriage returns are dropped wherever they stand; a leading form feed
// is dropped.
class cLogLines {
public:
    cLogLines() = default;
    explicit cLogLines(QByteArray bytes) : bytes_(std::move(bytes)) {}
    // False (and an empty object) when the file cannot be read.
    bool Load(const QString& path);
    bool AtEnd() const { return pos_ >= bytes_.size(); }
    QString Next();
    // Per cent of the file read so far, 0..100.
    int PercentRead() const;

private:
    QByteArray bytes_;
    qsizetype pos_ = 0;
};

// Mid$ of 1-based columns; past the end gives what is there (or nothing).
QString Columns(const QString& line, int first, int count = -1);
// The word at or after the 1-based position (blanks skipped first), and in
// endBlank the position of the blank that ends it, 0 when the line ends first.
QString WordAt(const QString& line, int start, int& endBlank);
// The leading number of a text (0 when there is none).
double LeadingNumber(const QString& text);
// The leading number of a text that must not be negative (a time field): a
// negative number reads as 0.
double LeadingCount(const QString& text);
// A number read from a file narrowed to a Single: a value beyond the Single's
// range (a field like "9e99") is held at its largest value, not a number
// reads as 0, so that no conversion is left undefined.
float ToSingle(double value);
// A cart number read from a file, with an offset added, as plain decimal
// text; nullopt when the sum is no number a cart can carry (a field like
// "1e300000" reads as infinity).
std::optional<QString> CartNumberText(double number, int64_t offset);

// A date the workstation's short date reader accepts (day/month/year with
// "/", "-" or "."; a two-digit year 00-29 is 20yy, 30-99 19yy; or
// yyyy-mm-dd) as a day number; nullopt when it is no date.
std::optional<int32_t> ParseShortDate(const QString& text);
// The day in a file-name pattern: "yy", "mm", "dd" each two digits.
QString FormatFileDate(int32_t day, const QString& pattern);
// folder, "\", prefix, the day in the pattern ("*" for day -1), extension.
QString DatedFileName(const QString& folder, const QString& prefix, const QString& pattern, int32_t day,
                      const QString& extension);
// The day a dated file name holds: the prefix (any case), not a ".", a
// number above 0, then the fields of "yymmdd", "yyddmm", "ddmmyy" or
// "mmddyy" (any case).  0 when the name is no dated file or its date cannot
// be built; -1 for a pattern other than the four.
int32_t DayOfDatedFile(const QString& name, const QString& prefix, const QString& pattern);

} // namespace orvale::rundownintake
