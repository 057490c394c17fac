#include "tools/common/csv/cCSVFile.h"
#include "Common/General/TextTrim.h"
#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/VbText.h"
#include <algorithm>
#include <cstring>

namespace orvale {
namespace {

enum : int32_t {
    kNoError = 0,
    kAlreadyOpen = 1,
    kInvalidParameter = 2,
    kCannotOpen = 3,
    kWrongMode = 4,
    kCannotDelete = 100,
    kExists = 101,
    kMissing = 102,
    kWriteError = 103,
    kReadError = 105,
    kEndOfFile = 106,
};

constexpr int32_t kModeNone = 0;
constexpr int32_t kModeRead = 1;
constexpr int32_t kModeWrite = 2;

// The text form a value takes in a record; nullopt for a value without one.
std::optional<QString> TextForm(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return std::nullopt;
    switch (value.typeId()) {
    case QMetaType::Float: return platform::vb::CStrSingle(value.toFloat());
    case QMetaType::Double: return platform::vb::CStrDouble(value.toDouble());
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default: return value.toString();
    }
}

// A separator that a spreadsheet has padded: a list opened and saved again
// by a spreadsheet gets every line filled up to the width of its widest
// record, so a "#Separator: ," line comes back as "#Separator: " followed by
// one separator less than the list has columns.  Such a value (one character
// repeated) is that one character when the field line does not hold the
// value itself and, split on that character, has exactly one column more
// than the value has characters; any other separator is kept as given.
QString UnpaddedSeparator(const QString& separator, const QString& fieldLine) {
    if (separator.size() < 2 || separator.count(separator.at(0)) != separator.size()) return separator;
    const QString single(separator.at(0));
    return !fieldLine.contains(separator) && fieldLine.count(single) == separator.size() ? single : separator;
}

// The separator a "#Separator:" line names, from what follows its colon
// (`value`) and the list's field line.  The writer puts one blank after the
// colon and then the separator exactly, which may itself hold blanks
// (" ; "): that is the separator when the field line holds it.  Otherwise
// it is the value without the blanks around it (a tab is kept: a list
// written with a tab separator reads back split on it, where trimming all
// white space would leave it unsplit), unpadded as a spreadsheet pads it.
QString HeaderSeparator(const QString& value, const QString& fieldLine) {
    const QString exact = value.startsWith(QLatin1Char(' ')) ? value.mid(1) : value;
    qsizetype first = 0;
    qsizetype last = value.size();
    while (first < last && value[first] == QLatin1Char(' ')) ++first;
    while (last > first && value[last - 1] == QLatin1Char(' ')) --last;
    QString separator = value.mid(first, last - first);
    if (!separator.trimmed().isEmpty()) separator = separator.trimmed();
    if (exact != separator && !exact.isEmpty() && fieldLine.contains(exact)) return exact;
    return UnpaddedSeparator(separator, fieldLine);
}

// A header line as a spreadsheet that quotes every cell saves it: its first
// cell ("#Separator: ,") in double quotes, a quote inside doubled, then what
// the spreadsheet split off the line or padded it with.
struct HeaderCells {
    QString text;   // the line, or its first cell without its quotes
    QString rest;   // what follows that cell's closing quote
};

HeaderCells SplitHeaderLine(const QString& line) {
    if (!line.startsWith(QStringLiteral("\"#"))) return {line, QString()};
    QString text;
    for (qsizetype i = 1; i < line.size(); ++i) {
        if (line[i] != QLatin1Char('"')) {
            text += line[i];
            continue;
        }
        if (i + 1 < line.size() && line[i + 1] == QLatin1Char('"')) {
            text += QLatin1Char('"');
            ++i;
            continue;
        }
        return {text, line.mid(i + 1)};
    }
    return {line, QString()};   // the quote does not close: the line as it stands
}

// A header line begins with "#", or its first cell does in the quotes a
// spreadsheet put around it.
bool IsHeaderLine(const QString& line) {
    return line.startsWith(QLatin1Char('#')) || line.startsWith(QStringLiteral("\"#"));
}

// How a line split into quoted values.
enum class SplitState {
    Whole,        // every quoted value closed, each followed by the separator or the end
    OpenAtEnd,    // a quoted value runs on past the end of the line
    Broken,       // text follows a closing quote
};

// Splits a line on the separator as spreadsheets write it: a value that
// begins with a double quote (blanks before it allowed) runs to its closing
// quote, a doubled quote inside it being part of the value, so a separator
// there splits nothing.  Each value is kept exactly as it stands in the line,
// quotes and blanks included.
SplitState SplitQuoted(const QString& line, const QString& separator, QStringList& values) {
    values.clear();
    const qsizetype n = line.size();
    // Blanks around a quoted value are allowed unless they separate.
    const bool skipBlanks = !separator.contains(QLatin1Char(' '));
    qsizetype i = 0;
    for (;;) {
        qsizetype j = i;
        if (skipBlanks)
            while (j < n && line[j] == QLatin1Char(' ')) ++j;
        if (j < n && line[j] == QLatin1Char('"')) {
            for (++j;; ++j) {
                if (j >= n) return SplitState::OpenAtEnd;
                if (line[j] != QLatin1Char('"')) continue;
                if (j + 1 < n && line[j + 1] == QLatin1Char('"')) {
                    ++j;
                    continue;
                }
                ++j;
                break;
            }
            if (skipBlanks)
                while (j < n && line[j] == QLatin1Char(' ')) ++j;
            if (j == n) {
                values.append(line.mid(i));
                return SplitState::Whole;
            }
            if (!QStringView(line).mid(j).startsWith(separator)) return SplitState::Broken;
            values.append(line.mid(i, j - i));
            i = j + separator.size();
            continue;
        }
        const qsizetype next = line.indexOf(separator, i);
        if (next < 0) {
            values.append(line.mid(i));
            return SplitState::Whole;
        }
        values.append(line.mid(i, next - i));
        i = next + separator.size();
    }
}

// The values of a line: split on the separator, quoted values kept whole
// (SplitQuoted).  A line that is not whole is split plainly; *state says
// why it is not.
QStringList SplitLine(const QString& line, const QString& separator, SplitState* state) {
    *state = SplitState::Whole;
    if (separator.isEmpty()) return QStringList{line};
    if (line.contains(QLatin1Char('"')) && !separator.contains(QLatin1Char('"'))) {
        QStringList values;
        *state = SplitQuoted(line, separator, values);
        if (*state == SplitState::Whole) return values;
    }
    return line.split(separator, Qt::KeepEmptyParts, Qt::CaseSensitive);
}

// A quoted value may hold line breaks (a cart chunk's title can, and
// spreadsheets write a cell of several lines so): its record then runs on
// over the next lines, up to these bounds.  A quote that is still open at
// either bound, or at the end of the file, is one that does not close.
constexpr int kMostLinesInARecord = 100;
constexpr qsizetype kLongestRecord = 1 << 20;   // bytes

} // namespace

cCSVFile::cCSVFile() { Reset(); }
cCSVFile::~cCSVFile() { CloseFile(); }

void cCSVFile::Reset() {
    filename_.clear();
    separatorBytes_ = QByteArrayLiteral(",");
    fileMode_ = kModeNone;
    separator_ = QStringLiteral(",");
    formatVersion_.clear();
    software_.clear();
    dateCreated_.clear();
    fieldLine_.clear();
    fieldNames_ = QStringList{QString()};
    unknownHeaders_ = QStringList();
    lineNumber_ = 0;
    physicalLine_ = 0;
    recordWhole_ = true;
    encoding_ = platform::codepage::TextEncoding::CodePage;
}

QString cCSVFile::FieldName(int32_t position) const {
    if (position < 1 || position >= fieldNames_.size()) return {};
    return fieldNames_.at(position);
}

int16_t cCSVFile::NumberFields() const {
    if (fieldLine_.isEmpty()) return 0;
    return static_cast<int16_t>(qMin<qsizetype>(fieldNames_.size(), INT16_MAX));
}

int16_t cCSVFile::GetFieldIndex(const QString& fieldName) const {
    if (fieldName.isEmpty()) return 0;
    for (qsizetype i = 0; i < fieldNames_.size() && i <= INT16_MAX; ++i) {
        if (fieldNames_.at(i).compare(fieldName, Qt::CaseInsensitive) == 0) return static_cast<int16_t>(i);
    }
    return 0;
}

QString cCSVFile::GetFieldFromRecordData(const QString& fieldName,
                                         const std::optional<QStringList>& record) const {
    if (fieldName.isEmpty() || !record || record->isEmpty()) return {};
    bool known = false;
    for (const QString& name : fieldNames_) {
        if (name.compare(fieldName, Qt::CaseInsensitive) == 0) { known = true; break; }
    }
    if (!known) return {};
    const int16_t index = GetFieldIndex(fieldName);
    if (index < 0 || index >= record->size()) return {};
    return record->at(index);
}

QString cCSVFile::UnquotedValue(const QString& value) {
    QString text = TrimBlanks(value);
    if (!text.startsWith(QLatin1Char('"'))) return text;
    if (text.size() >= 2 && text.endsWith(QLatin1Char('"')))
        return text.mid(1, text.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return text.mid(1);
}

int32_t cCSVFile::CreateFile(const QString& fileName, bool overwrite, const QString& formatVersion,
                             const QString& separator) {
    if (fileName.isEmpty()) return kInvalidParameter;
    if (fileMode_ != kModeNone) return kAlreadyOpen;
    Reset();
    systemError_.clear();
    const bool exists = platform::fs::FileExists(fileName);
    if (exists && !overwrite) return kExists;
    // An existing file is replaced only once the new one is written whole.
    auto out = std::make_unique<platform::fs::FileReplacer>();
    if (!out->Open(fileName)) {
        NoteSystemError(out->NativePath(), out->ErrorText());
        return exists ? kCannotDelete : kCannotOpen;
    }
    out_ = std::move(out);
    separator_ = separator;
    separatorBytes_ = platform::codepage::ToAnsi(separator);
    formatVersion_ = formatVersion;
    filename_ = fileName;
    fileMode_ = kModeWrite;
    return kNoError;
}

int32_t cCSVFile::OpenFile(const QString& fileName, const QString& separator) {
    if (fileMode_ != kModeNone) return kAlreadyOpen;
    if (fileName.isEmpty()) return kInvalidParameter;
    if (!platform::fs::FileExists(fileName)) return kMissing;
    Reset();
    systemError_.clear();
    auto file = std::make_unique<QFile>(platform::paths::ToNative(fileName));
    if (!file->open(QIODevice::ReadOnly)) {
        NoteSystemError(file->fileName(), file->errorString());
        return kCannotOpen;
    }
    file_ = std::move(file);
    if (!ChooseEncoding()) {
        NoteSystemError(file_->fileName(), file_->errorString());
        file_.reset();
        return kReadError;
    }

    bool fieldsFromHeader = false;
    std::optional<QString> separatorValue;   // what follows the colon of "#Separator:"
    while (!AtEnd()) {
        const qint64 lineStart = file_->pos();
        const QString line = NextLine();
        if (!IsHeaderLine(line)) {
            if (fieldsFromHeader) {
                file_->seek(lineStart);   // this line is the first record
                --physicalLine_;
            } else {
                fieldLine_ = line;
            }
            break;
        }
        const HeaderCells cells = SplitHeaderLine(line);
        const QString& text = cells.text;
        const qsizetype colon = text.indexOf(QLatin1Char(':'), 1);
        const QString name = colon < 0 ? text.mid(1) : text.mid(1, colon - 1);
        const QString value = colon < 0 ? QString() : text.mid(colon + 1).trimmed();
        if (name.compare(QLatin1String("software"), Qt::CaseInsensitive) == 0) software_ = value;
        else if (name.compare(QLatin1String("version"), Qt::CaseInsensitive) == 0) formatVersion_ = value;
        else if (name.compare(QLatin1String("date"), Qt::CaseInsensitive) == 0) dateCreated_ = value;
        else if (name.compare(QLatin1String("separator"), Qt::CaseInsensitive) == 0) {
            // A spreadsheet that split the line on the separator it names
            // left the separator in what follows the cell, between the
            // quotes of its empty cells.
            separatorValue = (colon < 0 ? QString() : text.mid(colon + 1)) +
                             QString(cells.rest).remove(QLatin1Char('"'));
        } else if (name.compare(QLatin1String("fields"), Qt::CaseInsensitive) == 0) {
            // The names the spreadsheet split off the line follow the cell.
            fieldLine_ = value + cells.rest;
            fieldsFromHeader = true;
        } else {
            unknownHeaders_.append(text.mid(1));
        }
    }
    if (!separator.isEmpty()) separator_ = separator;
    else if (separatorValue) separator_ = HeaderSeparator(*separatorValue, fieldLine_);
    ParseFieldLine();
    filename_ = fileName;
    fileMode_ = kModeRead;
    return kNoError;
}

// The whole file is read once to tell UTF-8 from code-page text; reading
// then starts after a byte-order mark.
bool cCSVFile::ChooseEncoding() {
    platform::codepage::EditedTextScan scan;
    char piece[65536];
    char start[3] = {};
    qint64 startSize = 0;
    for (;;) {
        const qint64 got = file_->read(piece, sizeof piece);
        if (got < 0) return false;
        if (got == 0) break;
        if (startSize < 3) {
            const qint64 take = std::min<qint64>(3 - startSize, got);
            std::memcpy(start + startSize, piece, size_t(take));
            startSize += take;
        }
        scan.Add(piece, got);
    }
    encoding_ = scan.Encoding();
    return file_->seek(platform::codepage::Utf8BomLength(start, startSize));
}

void cCSVFile::CloseFile() { CloseFileChecked(); }

int32_t cCSVFile::CloseFileChecked() {
    int32_t result = kNoError;
    if (out_) {
        if (!out_->Commit()) {
            NoteSystemError(out_->NativePath(), out_->ErrorText());
            result = kWriteError;
        }
        out_.reset();
    }
    if (file_) {
        file_->close();
        file_.reset();
    }
    Reset();
    return result;
}

int32_t cCSVFile::WriteHeader(const tyApplicationInfo* application) {
    if (fileMode_ != kModeWrite) return kWrongMode;
    if (!application) return kInvalidParameter;
    software_ = application->ProductName + QStringLiteral(" v") + QString::number(application->Major) +
                QLatin1Char('.') + QString::number(application->Minor) + QLatin1Char('.') +
                QString::number(application->Revision);
    const QString date = platform::vb::FormatDate(platform::vb::Now(), QStringLiteral("dd/mm/yyyy hh:nn:ss"));
    const bool ok = WriteLine(QStringLiteral("#Software: ") + software_) &&
                    WriteLine(QStringLiteral("#Version: ") + formatVersion_) &&
                    WriteLine(QStringLiteral("#Separator: ") + separator_) &&
                    WriteLine(QStringLiteral("#Date: ") + date);
    return ok ? kNoError : kWriteError;
}

int32_t cCSVFile::WriteFields(const std::optional<QStringList>& names) {
    if (fileMode_ != kModeWrite) return kWrongMode;
    if (!names) return kInvalidParameter;
    fieldLine_ = names->join(separator_);
    const bool ok = WriteLine(QStringLiteral("#Fields: ") + fieldLine_);
    ParseFieldLine();
    return ok ? kNoError : kWriteError;
}

int32_t cCSVFile::WriteCustomHeader(const QString& name, const QString& value) {
    if (fileMode_ != kModeWrite) return kWrongMode;
    QString flat = value;
    flat.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return WriteLine(QLatin1Char('#') + name + QStringLiteral(": ") + flat) ? kNoError : kWriteError;
}

int32_t cCSVFile::WriteRecord(const std::optional<QVariantList>& values) {
    if (fileMode_ != kModeWrite) return kWrongMode;
    if (!values || values->isEmpty()) return kInvalidParameter;
    QString line;
    for (qsizetype i = 0; i < values->size(); ++i) {
        const std::optional<QString> text = TextForm(values->at(i));
        if (!text) return kWriteError;
        line += *text;
        if (i + 1 < values->size()) line += separator_;
    }
    return WriteLine(line) ? kNoError : kWriteError;
}

int32_t cCSVFile::WriteRecord(const QStringList& values) {
    if (fileMode_ != kModeWrite) return kWrongMode;
    if (values.isEmpty()) return kInvalidParameter;
    BeginRecord();
    for (const QString& value : values) AddField(value);
    return EndRecord();
}

// The record is encoded straight into one reused line buffer: nothing is
// converted twice and no text is built for the whole line.
char* cCSVFile::lineRoom(qsizetype bytes) {
    if (line_.size() < lineSize_ + bytes) line_.resize(std::max(lineSize_ + bytes, 2 * line_.size()));
    return line_.data() + lineSize_;
}

// A text in the code page at the end of the record.
void cCSVFile::addEncoded(QStringView text) {
    if (platform::codepage::ToSingleByteAnsi(text, lineRoom(text.size()))) {
        lineSize_ += text.size();
        return;
    }
    const QByteArray bytes = platform::codepage::ToAnsi(text.toString());
    std::memcpy(lineRoom(bytes.size()), bytes.constData(), size_t(bytes.size()));
    lineSize_ += bytes.size();
}

void cCSVFile::BeginRecord() {
    lineSize_ = 0;
    firstField_ = true;
}

void cCSVFile::AddField(QStringView text) {
    if (!firstField_) {
        std::memcpy(lineRoom(separatorBytes_.size()), separatorBytes_.constData(), size_t(separatorBytes_.size()));
        lineSize_ += separatorBytes_.size();
    }
    firstField_ = false;
    addEncoded(text);
}

void cCSVFile::AddQuotedField(QStringView text) {
    const qsizetype separator = firstField_ ? 0 : separatorBytes_.size();
    firstField_ = false;
    // The separator, the quotes and a text of one byte a character in room
    // made once.
    char* o = lineRoom(separator + text.size() + 2);
    std::memcpy(o, separatorBytes_.constData(), size_t(separator));
    o[separator] = '"';
    lineSize_ += separator + 1;
    // A double quote inside is doubled, as spreadsheets write it, so the
    // value reads back whole whatever it holds.  The encoded bytes are looked
    // through, not the text: a quote is byte 0x22 in every code page, and no
    // other character's bytes hold it.
    const qsizetype start = lineSize_;
    addEncoded(text);
    if (std::memchr(line_.constData() + start, '"', size_t(lineSize_ - start))) {
        lineSize_ = start;
        addEncoded(text.toString().replace(QLatin1Char('"'), QStringLiteral("\"\"")));
    }
    *lineRoom(1) = '"';
    ++lineSize_;
}

void cCSVFile::AddField(float value) {
    AddFields(std::span<const float>(&value, 1));
}

// All the values written straight into the line buffer, in room made once
// for the lot.
void cCSVFile::AddFields(std::span<const float> values) {
    constexpr qsizetype kNumberRoom = 64;   // what CStrSingleChars may write
    const qsizetype separator = separatorBytes_.size();
    char* const begin = lineRoom(qsizetype(values.size()) * (separator + kNumberRoom));
    char* o = begin;
    for (const float value : values) {
        if (!firstField_) {
            std::memcpy(o, separatorBytes_.constData(), size_t(separator));
            o += separator;
        }
        firstField_ = false;
        o += platform::vb::CStrSingleChars(value, o);
    }
    lineSize_ += o - begin;
}

int32_t cCSVFile::EndRecord() {
    if (fileMode_ != kModeWrite) return kWrongMode;
    std::memcpy(lineRoom(2), "\r\n", 2);
    lineSize_ += 2;
    return WriteBytes(line_.constData(), lineSize_) ? kNoError : kWriteError;
}

int32_t cCSVFile::ReadRecord(QStringList& record) {
    if (fileMode_ != kModeRead) return kWrongMode;
    if (AtEnd()) return kEndOfFile;
    QByteArray raw = NextRawLine();
    lineNumber_ = physicalLine_;
    QByteArray bytes = raw;
    bytes.replace('\r', QByteArray());
    const QString line = Decode(bytes);
    recordWhole_ = true;
    if (line.isEmpty()) return kNoError;
    SplitState state = SplitState::Whole;
    record = SplitLine(line, separator_, &state);
    if (state == SplitState::OpenAtEnd) {
        if (std::optional<QStringList> values = ContinuedRecord(std::move(raw))) {
            record = std::move(*values);
            return kNoError;
        }
    }
    recordWhole_ = state == SplitState::Whole;
    return kNoError;
}

// The record whose first line is `raw` (its carriage returns kept), read on
// over the next lines while its quoted value stays open; its values when
// the value closes and the record ends whole.  Otherwise nothing: the file
// is back after the first line, which is then a record on its own whose
// quote does not close.  A line break inside the value is kept as it was
// written (LF, or CR LF); only the carriage return that ends the record
// goes.
std::optional<QStringList> cCSVFile::ContinuedRecord(QByteArray raw) {
    const qint64 after = file_->pos();
    const int64_t afterLine = physicalLine_;
    QByteArray joined = std::move(raw);
    for (int lines = 1; lines < kMostLinesInARecord && joined.size() <= kLongestRecord && !AtEnd(); ++lines) {
        const QByteArray next = NextRawLine();
        joined += '\n';
        joined += next;
        if (!next.contains('"')) continue;   // the value is still open
        const QString text = Decode(joined.endsWith('\r') ? joined.chopped(1) : joined);
        QStringList values;
        const SplitState state = SplitQuoted(text, separator_, values);
        if (state == SplitState::Whole) return values;
        if (state == SplitState::Broken) break;
    }
    file_->seek(after);
    physicalLine_ = afterLine;
    return std::nullopt;
}

QString cCSVFile::ReadRecordAsString() {
    if (fileMode_ != kModeRead || AtEnd()) return {};
    QString line = NextLine();
    lineNumber_ = physicalLine_;
    return line;
}

QString cCSVFile::GetErrorSring(int32_t code) const {
    switch (code) {
    case kNoError: return QStringLiteral("No Error");
    case kAlreadyOpen: return QStringLiteral("You already have a CSV file open.");
    case kInvalidParameter: return QStringLiteral("Invalid Parameter");
    case kCannotOpen: return QString();
    case kWrongMode:
        switch (fileMode_) {
        case kModeNone: return QStringLiteral("There is no file open to read or write from");
        case kModeRead: return QStringLiteral("You tried to write to file open for reading");
        default: return QStringLiteral("You tried to read from a file open for writing");
        }
    case kCannotDelete: return QStringLiteral("The file you are overwriting could not be deleted.");
    case kExists: return QStringLiteral("The file you are opening already exists");
    case kMissing: return QStringLiteral("The file does not exist");
    case kWriteError: return QStringLiteral("Error writing data to the file");
    case kReadError: return QStringLiteral("Error reading data from the file");
    default: return QStringLiteral("Unknown Error Code");
    }
}

void cCSVFile::ParseFieldLine() {
    fieldNames_ = QStringList{QString()};
    if (fieldLine_.isEmpty()) return;
    // An empty separator splits nothing: the whole line is one name.
    SplitState state = SplitState::Whole;
    QStringList names = SplitLine(fieldLine_, separator_, &state);
    for (QString& name : names) {
        if (name.startsWith(QLatin1Char('"'))) name.remove(QLatin1Char('"'));
    }
    fieldNames_ = names;
}

bool cCSVFile::AtEnd() const { return !file_ || file_->atEnd(); }

QByteArray cCSVFile::NextRawLine() {
    QByteArray bytes;
    char c = 0;
    ++physicalLine_;
    while (file_ && file_->getChar(&c)) {
        if (c == '\n') break;
        bytes.append(c);
    }
    return bytes;
}

QString cCSVFile::Decode(const QByteArray& bytes) const { return platform::codepage::DecodeText(bytes, encoding_); }

QString cCSVFile::NextLine() {
    QByteArray bytes = NextRawLine();
    bytes.replace('\r', QByteArray());
    return Decode(bytes);
}

bool cCSVFile::WriteLine(const QString& text) {
    line_.resize(0);
    platform::codepage::AppendAnsi(line_, text);
    line_.append("\r\n", 2);
    return WriteBytes(line_.constData(), line_.size());
}

bool cCSVFile::WriteBytes(const char* bytes, qsizetype size) {
    if (!out_) return false;
    if (out_->Write(bytes, size)) return true;
    NoteSystemError(out_->NativePath(), out_->ErrorText());
    return false;
}

void cCSVFile::NoteSystemError(const QString& nativePath, const QString& reason) {
    systemError_ = nativePath + QStringLiteral(": ") + reason;
}

} // namespace orvale
