// The general helper: one instance per program or library (each deliverable
// links this library statically), created on first use through General().
// It holds the process debug level and the stored command line, and offers the
// small text and number operations every part of the system uses: parameter
// appending and its two encodings, token reading, padding, hex text, number
// limits, the key filter, the drag-threshold test and the time-text reader.
#pragma once
#include <QString>
#include <QVariant>
#include <cstdint>

namespace orvale::helpers {

class GeneralHelper {
public:
    // Process debug level: 0 off, 5 normal, 10 maximum, -1 every line.
    int32_t ProcessDebugLevel() const { return debugLevel_; }
    void SetProcessDebugLevel(int32_t level) { debugLevel_ = level; }

    // The command line the tool start-up stores; the tools read their switches from it.
    QString StoredCommandLine() const { return commandLine_; }
    void SetStoredCommandLine(const QString& commandLine) { commandLine_ = commandLine; }

    // Records a progress line on the "orvale.trace" logging category (off by
    // default; QT_LOGGING_RULES="orvale.trace.debug=true" shows it).
    void WriteTrace(const QString& text) const;

    bool IsNumericText(const QString& text) const;
    // The empty-value test: true for Null (and an unset value) and for the
    // number 0, false for other numbers; a text is empty when it has no
    // characters.
    bool IsEmptyValue(const QVariant& value) const;

    // Brings the text to exactly `length` characters: the fill goes in front,
    // a longer text keeps its first `length` characters.  PadRight fills at the end.
    QString PadText(const QString& text, int32_t length, const QString& padCharacter) const;
    QString PadLeft(const QString& text, int32_t length, const QString& padCharacter) const {
        return PadText(text, length, padCharacter);
    }
    QString PadRight(const QString& text, int32_t length, const QString& padCharacter) const;

    int32_t MinimumOf(int32_t a, int32_t b) const { return a < b ? a : b; }
    int32_t MaximumOfLong(int32_t a, int32_t b) const { return a > b ? a : b; }
    double MaximumOf(double a, double b) const { return a > b ? a : b; }
    double MinimumOfDouble(double a, double b) const { return a < b ? a : b; }
    // Value held within Low..High (Low wins when the range is inverted).
    double ClampNumber(double value, double low, double high) const;
    int32_t ClampLong(int32_t value, int32_t low, int32_t high) const;
    // The names the studio controls use for the same operations.
    int32_t SmallerLong(int32_t a, int32_t b) const { return MinimumOf(a, b); }
    int32_t LargerLong(int32_t a, int32_t b) const { return MaximumOfLong(a, b); }
    double LargerDouble(double a, double b) const { return MaximumOf(a, b); }
    double ClampDouble(double value, double low, double high) const { return ClampNumber(value, low, high); }

    // The 32-bit value as exactly `digits` upper-case hex digits (leading zeros;
    // the lowest digits when the value needs more).
    QString HexDigits(int32_t number, int32_t digits) const;

    // The text from 1-based `start` up to, not including, the next `terminator`
    // (compared without regard to case when ignoreCase), and the terminator's
    // 1-based position in foundAt (0 when there is none).  Without a terminator
    // the rest of the text is returned when restWhenMissing, else an empty text.
    QString GetToken(const QString& text, int32_t start, const QString& terminator, int32_t& foundAt,
                     bool ignoreCase = true, bool restWhenMissing = true) const;

    // The first text encoding (read back by GetParameter) and the value
    // encoding (read back by GetParameterEx).  An encoded text holds no blank,
    // "=", "<", ">", double quote, CR or LF, so it can never be read as another
    // item of a parameter text; number texts pass unchanged.
    QString EncodeText(const QString& text) const;
    QString DecodeText(const QString& text) const;
    QString EncodeValue(const QString& text) const;
    QString DecodeValue(const QString& text) const;

    // Appends delimiter + name + separator + value.  With encode the value is
    // put into the first encoding (AddParameter) or the value encoding
    // (AddParameterEx) and enclosed in double quotes.  Without it the value goes
    // in as it is, in double quotes only when it holds the delimiter and no quote.
    QString AddParameter(const QString& text, const QString& name, const QString& value,
                         const QString& separator, bool encode, const QString& delimiter) const;
    QString AppendParameter(const QString& text, const QString& name, const QString& value,
                            const QString& separator, bool encode, const QString& delimiter) const {
        return AddParameter(text, name, value, separator, encode, delimiter);
    }
    QString AddParameterEx(const QString& text, const QString& name, const QString& value,
                           const QString& separator, bool encode, const QString& delimiter) const;

    // A log reference as text and back: the shortest text that reads back to
    // exactly the same 64-bit float; 0 for a text that is not a number.
    QString ReferenceToText(double reference) const;
    double TextToReference(const QString& text) const;

    // The key code to use for a typed key, 0 to drop it.  Editing keys
    // (backspace, tab, enter, escape, the control-key clipboard and undo codes)
    // always pass.  Mode 1: digits.  Mode 2: a network name: letters,
    // digits, point and minus.  Mode 4:
    // a name: every printable character but \ / : * ? " < > |.  Other modes
    // pass every key.
    int16_t FilterKey(int16_t keyAscii, int32_t mode) const;
    // Whether the one-character text belongs to the character class.  Class
    // 1, the class of number boxes: the digits and the decimal point.  Class
    // 2: digits, point and minus.  Other classes hold every character.  A
    // text that is not one character belongs to no class.
    bool IsCharacterOfClass(const QString& text, int32_t characterClass) const;

    // True while (x, y) lies within `threshold` pixels of (x0, y0) on both axes.
    bool WithinDragThreshold(int32_t x, int32_t y, int32_t x0, int32_t y0, int32_t threshold) const;

    // Reads back what DateTimeHelper::FormatSeconds wrote: "[-][[h:]m:]s[.f]"
    // for every style (style 2 "hh:mm:ss" gives the seconds after midnight).
    // False and seconds 0 for a text that is not such a time.
    bool TimeTextToSeconds(const QString& text, int32_t style, double& seconds) const;

    // The four-character Soundex code of a word ("" for a text without letters).
    QString SoundexText(const QString& text) const;

private:
    int32_t debugLevel_ = 0;
    QString commandLine_;
};

// This program's or library's general helper, created on first use.
GeneralHelper& General();

} // namespace orvale::helpers
