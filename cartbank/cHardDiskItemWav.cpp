// The cart record from and to a broadcast WAV file: length and format, the
// cart chunk's titles, dates, producer, post timers and tag items, the
// broadcast-extension chunk's description, originator and date, and start
// points from cue points.
#include "cartbank/cHardDiskItem.h"
#include "Common/General/DebugLog.h"
#include "cartbank/wav/MultimediaAPI.h"
#include "orvale_version.h"
#include "components/helpers/DateTimeHelper.h"
#include "components/helpers/GeneralHelper.h"
#include "components/helpers/SystemInfoHelper.h"
#include "Common/General/ParameterText.h"
#include "Common/General/TextTrim.h"
#include "platform/FileSystem.h"
#include "platform/Riff.h"
#include "platform/VbText.h"

#include <QDate>
#include <algorithm>
#include <cctype>
#include <optional>
#include <limits>
#include <vector>

namespace orvale {

using namespace MultimediaAPI;

namespace {

// The cart-store library's own version, written as the producer's version.
constexpr int kLibraryMajor = kVersionMajor, kLibraryMinor = kVersionMinor, kLibraryRevision = kVersionRevision;
// The name holds "Halvern", the text halvernProducer looks for, so a file stamped with this
// default is recognised on loading and its MRK timers are read back. Changing the word here means
// changing that test too.
const QString kOwnProducer = QStringLiteral("Halvern CartChunk Interface");

constexpr int32_t kOrvaleBits = llfOrvale;
constexpr int32_t kKestrelBits = llfKestrelRadio;
constexpr int32_t kKestrelLevelReference = 10362;

// All bits of the mask must be set. A flag value that shares just some bits with the convention
// does not select it.
bool orvaleConvention(int32_t flags) { return (flags & kOrvaleBits) == kOrvaleBits; }
bool kestrelConvention(int32_t flags) { return (flags & kKestrelBits) == kKestrelBits; }

template <std::size_t N>
QString trimmedField(const char (&field)[N]) { return TrimBlanks(FieldText(field)); }

// --- the texts of the endings ---

QString endingItem(int32_t endType) {
    // An empty result means there is nothing to write: writeCartChunk leaves out the ENDING item
    // for such a type, and readEndingItem turns the missing item back into cheNonSpecific.
    switch (endType) {
    case cheEnd: return QStringLiteral("E");
    case cheFades: return QStringLiteral("F");
    case cheSustain: return QStringLiteral("S");
    case cheSlowFade: return QStringLiteral("SF");
    default: return QString();
    }
}
QString kestrelCode(int32_t endType) {
    // writeCartChunk pads the code to three characters, so sustain becomes three blanks at the
    // head of the out cue. On loading those blanks give no code, and the value from the ENDING
    // item stands.
    switch (endType) {
    case cheEnd: return QStringLiteral("E");
    case cheFades: return QStringLiteral("F");
    case cheSlowFade: return QStringLiteral("SF");
    default: return QString();   // sustain has no code
    }
}
QString endingWord(int32_t endType) {
    // These words go into the user text of the Orvale convention and are read back by
    // readEndingWord, so the two lists must stay in step.
    switch (endType) {
    case cheEnd: return QStringLiteral("Ends");
    case cheFades: return QStringLiteral("Fades");
    case cheSustain: return QStringLiteral("Sustain");
    case cheSlowFade: return QStringLiteral("SlowFade");
    default: return QString();
    }
}
enHDEND readEndingItem(const QString& value) {
    // Both the short codes and the long words are accepted, in either case. An empty or unknown
    // text gives cheNonSpecific, so a file without the item resets the ending instead of keeping
    // the old one.
    const QString v = TrimBlanks(value).toUpper();
    if (v == u"S" || v == u"SUSTAIN") return cheSustain;
    if (v == u"SF" || v == u"SLOWFADE") return cheSlowFade;
    if (v == u"E" || v == u"ENDS") return cheEnd;
    if (v == u"F" || v == u"FADES") return cheFades;
    return cheNonSpecific;
}
std::optional<enHDEND> readKestrelCode(const QString& code) {
    // An unknown code gives nothing rather than cheNonSpecific, so that the caller can keep an
    // ending it has already read.
    const QString v = TrimBlanks(code).toUpper();
    if (v == u"E") return cheEnd;
    if (v == u"F") return cheFades;
    if (v == u"SF") return cheSlowFade;
    return std::nullopt;
}
enHDEND readEndingWord(const QString& value) {
    // The short codes are not accepted here: "SF" gives cheNonSpecific, while readEndingItem would
    // take it as a slow fade.
    const QString v = TrimBlanks(value).toUpper();
    if (v == u"ENDS") return cheEnd;
    if (v == u"FADES") return cheFades;
    if (v == u"SUSTAIN") return cheSustain;
    if (v == u"SLOWFADE") return cheSlowFade;
    return cheNonSpecific;
}

// --- colours: "&H" + 8 hex digits + "&" ---

QString colourText(int32_t colour) {
    return QStringLiteral("&H") + helpers::General().HexDigits(colour, 8) + QLatin1Char('&');
}

// "&H" with hex digits gives the 32-bit value of those digits, other text
// its decimal number; nothing for a text that gives no 32-bit value.
std::optional<int32_t> readColour(QString value) {
    // The closing "&" is optional in the input. The digit scan below stops at it, so "&HFF" and
    // "&HFF&" both give 255.
    if (!value.endsWith(QLatin1Char('&'))) value += QLatin1Char('&');
    const QString v = TrimBlanks(value);
    if (v.startsWith(QLatin1String("&H"), Qt::CaseInsensitive)) {
        // The index starts behind "&H", so end - 2 is the number of digits. More than eight cannot
        // fit 32 bits and give nothing, while "&H" without digits counts as zero.
        qsizetype end = 2;
        while (end < v.size() && isxdigit(v.at(end).toLatin1()) && v.at(end).unicode() < 128) ++end;
        if (end - 2 > 8) return std::nullopt;
        if (end == 2) return 0;
        // Reading as unsigned first lets the top bit through: "&H80000005&" is 2147483653 unsigned
        // and becomes -2147483643, the same 32 bits as a signed value.
        return static_cast<int32_t>(v.mid(2, end - 2).toUInt(nullptr, 16));
    }
    return platform::vb::CLng(platform::vb::Val(v));
}

// --- dates and times of the chunks ---

QString dateText(int32_t dayNumber) { return platform::vb::FormatDate(double(dayNumber), QStringLiteral("yyyy-mm-dd")); }
// readTime is given the same fsTimeOfDay style when these fields are loaded, so the style must
// change in both places or in neither.
QString timeText(float seconds) { return helpers::DateTime().FormatSeconds(seconds, helpers::fsTimeOfDay); }

// The day number of a "yyyy-mm-dd" field; nothing for a field that does not
// hold such a date.
std::optional<int32_t> readDate(const QString& field) {
    // Gives -1 when the field is too short or a character is not an ASCII digit. The test on 128
    // is needed because QChar::isDigit also accepts the digits of other scripts.
    const auto number = [&field](int from, int count) -> int {
        const QString part = field.mid(from, count);
        bool ok = part.size() == count;
        for (const QChar c : part) ok = ok && c.isDigit() && c.unicode() < 128;
        return ok ? part.toInt() : -1;
    };
    // The positions are fixed and the two separators are not looked at, so "2024/03/09" reads like
    // "2024-03-09". A leading blank shifts the digits and makes the field unreadable.
    const int y = number(0, 4), m = number(5, 2), d = number(8, 2);
    // QDate rejects days that do not exist, such as 2023-02-30, before DateSerial sees them.
    if (y < 0 || m < 0 || d < 0 || !QDate(y, m, d).isValid()) return std::nullopt;
    return int32_t(platform::vb::DateSerial(y, m, d));
}

std::optional<double> readTime(const QString& text, int32_t style) {
    // Turns the helper's success flag and output argument into one optional, so that callers can
    // keep the old member value when the text does not parse.
    double seconds = 0.0;
    if (!helpers::General().TimeTextToSeconds(text, style, seconds)) return std::nullopt;
    return seconds;
}

// --- tag text ---

struct TagItem {
    const char* tag;                 // without brackets
    // A pointer to member lets one table serve both directions: loading assigns through it and
    // writeCartChunk reads through it. A new plain text item needs just a new row.
    QString cHardDiskItem::*member;
};
// The row order is the order in which writeCartChunk puts the items into the tag text. The record
// number and the durations follow this group, and then come the notes.
const TagItem kTextTags[] = {
    {"STOREREF", &cHardDiskItem::OnlineStoreReference},
    {"COPYRIGHTCODE", &cHardDiskItem::CopyrightCode},
    {"COMPOSER", &cHardDiskItem::CopyrightComposer},
    {"MUSICTITLE", &cHardDiskItem::CopyrightMusicTitle},
    {"PUBLISHER", &cHardDiskItem::CopyrightPublisher},
    {"PERFORMER", &cHardDiskItem::CopyrightPerformer},
    {"PRODUCTTITLE", &cHardDiskItem::CopyrightProductTitle},
    {"RECORDLABEL", &cHardDiskItem::CopyrightRecordLabel},
};
const TagItem kNoteTags[] = {
    {"DLS", &cHardDiskItem::DABNotes},
    {"TEXT", &cHardDiskItem::WebNotes},
    {"RIGHTS", &cHardDiskItem::RightsManagementReference},
    {"NOTES", &cHardDiskItem::Notes},
};

QString tagItem(const char* tag, const QString& value) {
    // The name is written in the table's capitals. Reading ignores case, so files that spell the
    // tags differently still match.
    const QString name = QString::fromLatin1(tag);
    return QLatin1Char('<') + name + QLatin1Char('>') + value + QStringLiteral("</") + name + QLatin1Char('>');
}

// The value of an item: after the opening tag up to its closing tag (or the
// end); a value that begins with a double quote ends at the next one.
// The tag text and the names of the items it holds, gathered in one pass:
// every text between a "<" and the next ">", case-folded one character at a
// time as the item reader's case-insensitive search folds them.  An item the
// text does not hold is passed over without a search (most items are absent
// from most files).
struct TagText {
    explicit TagText(const QString& t) : text(t) {
        const QString folded = t.toCaseFolded();
        // Position of the latest "<" that has not been closed, or -1. A further "<" moves it, so
        // in "<DLS>a<b</DLS>" the names found are "dls" and "/dls", and the stray "<b" is dropped.
        qsizetype open = -1;
        for (qsizetype i = 0; i < folded.size(); ++i) {
            if (folded[i] == QLatin1Char('<')) open = i;
            else if (folded[i] == QLatin1Char('>') && open >= 0) {
                names.push_back(folded.mid(open + 1, i - open - 1));
                open = -1;
            }
        }
    }
    bool holds(const QString& name) const {
        // The whole name must match after folding, so a longer tag that merely begins with the
        // name does not count.
        const QString folded = name.toCaseFolded();
        return std::find(names.begin(), names.end(), folded) != names.end();
    }
    // This is a reference, not a copy: the string given to the constructor must outlive the
    // object. In LoadFromWAVFile it belongs to the metadata, which lives longer.
    const QString& text;
    std::vector<QString> names;
};

QString readTagItem(const TagText& tagText, const char* tag) {
    const QString name = QString::fromLatin1(tag);
    // An absent item and an empty one both come back as empty text, so callers cannot tell them
    // apart.
    if (!tagText.holds(name)) return {};
    return GetParameter(tagText.text, QLatin1Char('<') + name, QStringLiteral(">"), false,
                        QStringLiteral("</") + name + QLatin1Char('>'));
}

// --- post timers ---

bool halvernProducer(const tyCartChunk& cart) {
    // The test reads the chunk's own field, not the ProducerAppName member, and accepts the word
    // anywhere in it and in any case.
    return FieldText(cart.ProducerAppID).contains(QLatin1String("Halvern"), Qt::CaseInsensitive);
}

// The Orvale convention in a file read with automatic detection: the caller
// marked the record as ours, or the file comes from our own interface and
// its user text holds our items.
bool detectOrvale(const QString& priorProducer, const tyCartChunk& cart) {
    // The caller's mark is compared exactly, case included, and needs no evidence in the file. It
    // must be the member's value from before loading, because loading replaces it with the file's
    // producer.
    if (priorProducer == u"Halvern") return true;
    if (!halvernProducer(cart)) return false;
    const QString userDef = FieldText(cart.UserDef);
    // The keys carry their "=" so that the bare word in free text does not count as one of the
    // items.
    for (const char* key : {"BackColor=", "ForeColor=", "EndingType="})
        if (userDef.contains(QLatin1String(key), Qt::CaseInsensitive)) return true;
    return false;
}

// Fills the chunk's eight post timers from the front. The used counter is both the number written
// and the index of the next free one.
struct TimerWriter {
    tyCartChunk& cart;
    double rate;
    int used = 0;

    int32_t samples(float seconds) const {
        // Seconds become a sample count: 1.5 s at 44100 Hz gives 66150. CLng gives nothing when
        // the product does not fit 32 bits.
        const auto v = platform::vb::CLng(double(seconds) * rate);
        // An overflow is held at the limit of its sign. At 48000 Hz, 50000 s would be 2400000000
        // samples, so the largest int32_t is written instead.
        return v ? *v : (seconds > 0 ? std::numeric_limits<int32_t>::max() : std::numeric_limits<int32_t>::min());
    }
    bool add(const QString& usage, float seconds) {
        // The chunk has eight timers. A further one is refused without an error, and since
        // writePostTimers does not look at the result, the order of its calls decides which marks
        // get a place.
        if (used >= 8) return false;
        SetFieldText(cart.PostTimer[used].Usage, usage);
        cart.PostTimer[used].Value = samples(seconds);
        ++used;
        return true;
    }
    int freeTimers() const { return 8 - used; }
};

} // namespace

// Resets the marks, then overlays what the cart chunk, the broadcast extension and the cue points
// hold. A missing or empty file returns false before a member is changed; a failure later on may
// leave the record partly filled. A file without either chunk still returns true, with its length
// and default marks.
bool cHardDiskItem::LoadFromWAVFile(const QString& Filename, enLFFlags Flags) {
    try {
        // A local copy, because zero means automatic detection and is replaced below by the
        // convention that was found. The three want flags are worked out first, from the caller's
        // value.
        int32_t flags = Flags;
        // One open of the file serves its length, the record's format and the
        // chunks; the cue points serve the Kestrel convention, which
        // auto-detection may choose.
        const bool wantCart = (flags & llfCartChunk) || flags == 0;
        const bool wantBext = (flags & llfBext) || flags == 0;
        const bool wantCue = flags == 0 || (flags & kKestrelBits);
        MultimediaAPI::tyWaveMetadata metadata = ReadWaveMetadata(Filename, wantCart, wantBext, wantCue);
        // A file that exists but does not open still has its length.
        const int64_t length = metadata.FileLength >= 0 ? metadata.FileLength : platform::fs::FileLength(Filename);
        if (length <= 0) return false;
        // Saved now because the cart chunk's producer overwrites the member further down, while
        // detectOrvale needs the caller's mark.
        const QString priorProducer = ProducerAppName;

        AudioFileName = Filename;
        // The member has 32 bits, so the length of a larger file is held at the largest int32_t.
        AudioFileLength = int32_t(std::min<int64_t>(length, std::numeric_limits<int32_t>::max()));
        const QByteArray& formatBytes = metadata.FormatBytes;
        const bool formatRead = metadata.FormatResult == 0;
        tyWaveFormat fresh;
        OverlayWaveFormat(fresh, formatBytes);
        TotalLength = formatRead ? WaveLengthOf(fresh, metadata.DataSize) : 0.0f;
        // The marks are cleared first because the file's timers set just the marks they name;
        // without this, values from an earlier load would remain.
        SetAudioStart(0.0f);
        AudioEnd = TotalLength;
        SetIntroStart(0.0f);
        SetIntroEnd(0.0f);
        LoopStart = LoopEnd = 0.0f;
        LoopNumberLoops = 0;
        HookStart = HookEnd = 0.0f;
        // Extro and outro default to the end of the audio, so AudioEnd must already be set.
        // writePostTimers takes a mark at AudioEnd as not set and writes no timer for it.
        SetExtro(AudioEnd);
        SetOutro(AudioEnd);
        // When the format could not be read, the stored one stays, and the timers and cue points
        // below are converted with the rates it already holds.
        if (formatRead) OverlayWaveFormat(waveFormat_, formatBytes);

        tyCartChunk& cart = metadata.Cart;
        const TagText tagText(metadata.TagText);
        const bool cartRead = metadata.CartRead;
        const tyBextChunk& bext = metadata.Bext;
        const bool bextRead = metadata.BextRead;
        if (wantBext) CodingHistory = metadata.CodingHistory;

        if (cartRead) {
            // Orvale is tried first, so a file that carries both its signs and a PRS item is taken
            // as Orvale. Without a cart chunk the flags stay zero and no convention is chosen.
            if (flags == 0) {
                if (detectOrvale(priorProducer, cart)) flags = llfOrvale;
                else if (tagText.text.contains(QLatin1String("<PRS>"), Qt::CaseInsensitive)) flags = llfKestrelRadio;
            }
            // Must follow the detection above, which may have just set the flags.
            const bool kestrel = kestrelConvention(flags);

            ItemTitle = trimmedField(cart.Title);
            SetArtistName(1, trimmedField(cart.Artist));
            SchedulerReference = trimmedField(cart.CutID);
            Category = trimmedField(cart.Category);
            Client = trimmedField(cart.ClientID);
            URL = ArtistURL = trimmedField(cart.URL);
            ProducerAppName = trimmedField(cart.ProducerAppID);
            ProducerAppVersion = trimmedField(cart.ProducerAppVersion);

            // Unlike the text fields, which are overwritten even with blanks, a date or time that
            // is blank or unreadable leaves the member at its earlier value.
            if (!trimmedField(cart.StartDate).isEmpty())
                if (const auto day = readDate(FieldText(cart.StartDate))) AirStartDate = *day;
            if (!trimmedField(cart.StartTime).isEmpty())
                if (const auto t = readTime(trimmedField(cart.StartTime), helpers::fsTimeOfDay)) AirStartTime = float(*t);
            if (!trimmedField(cart.EndDate).isEmpty())
                if (const auto day = readDate(FieldText(cart.EndDate))) AirEndDate = *day;
            if (!trimmedField(cart.EndTime).isEmpty())
                if (const auto t = readTime(trimmedField(cart.EndTime), helpers::fsTimeOfDay)) AirEndTime = float(*t);

            // Tag items: an absent text item clears its member.
            for (const TagItem& item : kTextTags) this->*item.member = readTagItem(tagText, item.tag);
            CopyrightRecordNumber = readTagItem(tagText, "RECORDNUMBER");
            // writeCartChunk stores the record number under PRS for the Kestrel convention and
            // under RECORDNUMBER otherwise. If a file has both, RECORDNUMBER wins.
            if (CopyrightRecordNumber.isEmpty()) CopyrightRecordNumber = readTagItem(tagText, "PRS");
            const QString music = readTagItem(tagText, "MUSICDURATION");
            // A duration that is absent or does not parse keeps the member's earlier value, unlike
            // the text items above.
            if (!music.isEmpty())
                if (const auto s = readTime(music, helpers::fsDuration)) CopyrightMusicDuration = float(*s);
            const QString total = readTagItem(tagText, "TOTALDURATION");
            if (!total.isEmpty())
                if (const auto s = readTime(total, helpers::fsDuration)) CopyrightTotalDuration = float(*s);
            for (const TagItem& item : kNoteTags) this->*item.member = readTagItem(tagText, item.tag);
            const QString back = readTagItem(tagText, "BACKCOLOUR");
            if (!back.isEmpty())
                if (const auto c = readColour(back)) BackColour = *c;
            const QString fore = readTagItem(tagText, "TEXTCOLOUR");
            if (!fore.isEmpty())
                if (const auto c = readColour(fore)) TextColour = *c;
            // First of up to three sources for the ending. A known Kestrel code replaces it below,
            // and after that the Orvale user text replaces it in turn, so the order of these steps
            // sets the precedence.
            EndType = readEndingItem(readTagItem(tagText, "ENDING"));

            if (flags & llfCopyrightFromTitle) {
                const QString title = trimmedField(cart.Title);
                const QString artist = trimmedField(cart.Artist);
                if (CopyrightProductTitle.isEmpty()) CopyrightProductTitle = title;
                if (CopyrightMusicTitle.isEmpty()) CopyrightMusicTitle = title;
                if (CopyrightComposer.isEmpty()) CopyrightComposer = artist;
                if (CopyrightPerformer.isEmpty()) CopyrightPerformer = artist;
            }

            const QString outCue = FieldText(cart.OutCue);
            if (!kestrel) {
                OutCue = TrimBlanks(outCue);
            } else {
                // The first two characters are the ending code, the third a separator, the rest
                // the cue text: "SF Goodbye" gives a slow fade and "Goodbye". The field must not
                // be trimmed beforehand, since a blank code would then shift the text.
                OutCue = TrimBlanks(outCue.mid(3));
                if (const auto code = readKestrelCode(outCue.left(2))) EndType = *code;
            }

            if (orvaleConvention(flags)) {
                const QString userDef = FieldText(cart.UserDef);
                // Items in the user text are split at blanks, which works because neither the
                // colour texts nor the ending words contain one.
                const auto item = [&userDef](const char* key) {
                    return GetParameter(userDef, QString::fromLatin1(key), QStringLiteral("="), false,
                                        QStringLiteral(" "));
                };
                const QString backColor = item("BackColor");
                if (!backColor.isEmpty())
                    if (const auto c = readColour(backColor)) BackColour = *c;
                const QString foreColor = item("ForeColor");
                if (!foreColor.isEmpty())
                    if (const auto c = readColour(foreColor)) TextColour = *c;
                // Assigned without a check: with no EndingType in the user text, the ending
                // becomes cheNonSpecific whatever the ENDING item gave. Saving in this convention
                // does not write that item.
                EndType = readEndingWord(item("EndingType"));
            }

            // The timers are sample counts, and readPostTimers divides by this rate.
            if (waveFormat_.nSamplesPerSec > 0) readPostTimers(cart, kestrel);
        }

        if (bextRead) {
            SetDescription(1, trimmedField(bext.Description));
            Originator = trimmedField(bext.Originator);
            OriginatorReference = trimmedField(bext.OriginatorReference);
            if (!trimmedField(bext.OriginationDate).isEmpty())
                if (const auto day = readDate(FieldText(bext.OriginationDate))) OriginationDate = *day;
            if (!trimmedField(bext.OriginationTime).isEmpty())
                if (const auto t = readTime(trimmedField(bext.OriginationTime), helpers::fsTimeOfDay))
                    OriginationTime = float(*t);
            Version = bext.Version;
        }

        // Runs after the reset of the audio start, so a cue point replaces the zero set there. It
        // does not depend on the cart chunk having been read, and any one of the Kestrel bits is
        // enough.
        if (flags & kKestrelBits) readCueStarts(metadata.CueResult, metadata.CuePoints);
        return true;
    } catch (...) {
        LogEscapedError("cHardDiskItem.LoadFromWAVFile");
        return false;
    }
}

void cHardDiskItem::readPostTimers(const tyCartChunk& cart, bool kestrel) {
    const double rate = double(waveFormat_.nSamplesPerSec);
    const bool halvern = halvernProducer(cart);
    for (const tyPostTimer& timer : cart.PostTimer) {
        // A value of -1 marks an unused timer. The zero-byte timers left by the Kestrel convention
        // pass this test, but their usage matches none of the codes below.
        if (timer.Value == -1) continue;
        // Usage codes are ASCII: taken byte by byte, so that a double-byte code
        // page cannot fold four bytes into fewer characters.
        const QString code = QString::fromLatin1(timer.Usage, 3).toUpper();
        // Kept in its own case, unlike the code, so a test on a letter has to name both forms.
        const QChar qualifier = QLatin1Char(timer.Usage[3]);
        // The reverse of TimerWriter::samples: 66150 at 44100 Hz is 1.5 s.
        const float at = float(double(timer.Value) / rate);
        if (code == u"INT") {
            if (qualifier == u's' || qualifier == u'S' || qualifier == u'1') SetIntroEx(1, at);
            else if (qualifier == u'2') SetIntroEx(2, at);
            else SetIntroEx(3, at);
        } else if (code == u"SEG") {
            if (!kestrel) SetExtro(at);
        } else if (code == u"SEC") {
            // In the Kestrel convention the digit picks one of three extros, and SEC with another
            // qualifier is ignored.
            if (!kestrel) SetExtro(at);
            else if (qualifier >= u'1' && qualifier <= u'3') SetExtroEx(int16_t(qualifier.unicode() - u'0'), at);
        } else if (code == u"OUT") {
            SetOutro(at);
        } else if (code == u"MRK" && halvern) {
            // The meaning of the four numbers is the one writePostTimers gives them, which is why
            // MRK timers from other producers are not read.
            switch (qualifier.unicode()) {
            case u'1': HookStart = at; break;
            case u'2': HookEnd = at; break;
            case u'3': LoopStart = at; break;
            case u'4': LoopEnd = at; break;
            default: break;
            }
        }
    }
}

void cHardDiskItem::readCueStarts(int32_t count, const std::vector<tyCuePoint>& points) {
    const tyWaveFormat& f = waveFormat_;
    // Both rates are divisors below, so without them no start can be worked out.
    if (f.nAvgBytesPerSec == 0 || f.nSamplesPerSec == 0) return;
    for (int32_t i = 0; i < count && i < int32_t(points.size()); ++i) {
        const tyCuePoint& cue = points[size_t(i)];
        // Takes just the points that lie in the data chunk at chunk start zero; for others the sum
        // below would not be a position in the audio.
        if (cue.ChunkId != platform::riff::FourCC("data") || cue.ChunkStart != 0) continue;
        // The identifier doubles as the number of the audio start, 1 to 3.
        if (cue.Identifier < 1 || cue.Identifier > 3) continue;
        // Whole blocks are converted through the byte rate, the remaining samples through the
        // sample rate. At 44100 Hz with 4-byte blocks and 176400 bytes per second, BlockStart
        // 44100 gives 1 s and SampleOffset 22050 adds 0.5 s. The casts keep the products out of
        // integer arithmetic.
        const double start = double(cue.BlockStart) * f.nBlockAlign / f.nAvgBytesPerSec +
                             double(cue.SampleOffset) / f.nSamplesPerSec;
        SetAudioStartEx(int16_t(cue.Identifier), float(start));
    }
}

// Writes chunks into a file that must already exist and not be empty. Zero does not mean automatic
// here: with neither chunk flag set nothing is written, yet the members are refreshed and the
// result is true.
bool cHardDiskItem::SaveToWAVFile(const QString& Filename, enLFFlags Flags) {
    try {
        if (platform::fs::FileLength(Filename) <= 0) return false;
        const int32_t flags = Flags;
        const bool kestrel = kestrelConvention(flags);
        const bool orvale = orvaleConvention(flags);

        AudioFileLength = int32_t(std::clamp<int64_t>(platform::fs::FileLength(AudioFileName),
                                                      std::numeric_limits<int32_t>::min(),
                                                      std::numeric_limits<int32_t>::max()));
        QByteArray formatBytes;
        int32_t dataSize = 0;
        const bool formatRead = ReadWaveFormatBytes(Filename, formatBytes, dataSize) == 0;
        tyWaveFormat fresh;
        OverlayWaveFormat(fresh, formatBytes);
        TotalLength = formatRead ? WaveLengthOf(fresh, dataSize) : 0.0f;
        if (formatRead) OverlayWaveFormat(waveFormat_, formatBytes);
        // A zero date means that the origin is not set. Date and time are stamped together and
        // stay in the record, and this has to happen before writeBextChunk, which just reads them.
        if (OriginationDate == 0) {
            OriginationDate = int32_t(platform::vb::Date());
            OriginationTime = float(platform::vb::Timer());
        }
        if (Originator.isEmpty())
            Originator = helpers::SystemInfo().UserName() + QStringLiteral(" on ") + helpers::SystemInfo().ComputerName();

        bool written = true;
        // The call stands before "&& written", so a failed cart chunk does not stop the broadcast
        // extension from being tried.
        if (flags & llfCartChunk) written = writeCartChunk(Filename, kestrel, orvale) && written;
        if (flags & llfBext) written = writeBextChunk(Filename, orvale) && written;
        return written;
    } catch (...) {
        LogEscapedError("cHardDiskItem.SaveToWAVFile");
        return false;
    }
}

bool cHardDiskItem::writeCartChunk(const QString& fileName, bool kestrel, bool orvale) {
    const helpers::GeneralHelper& general = helpers::General();
    tyCartChunk cart = ZeroCartChunk();
    SetFieldText(cart.Version, QStringLiteral("0101"));
    // An empty title falls back to the first description and an empty artist to the second. The
    // members themselves are left unchanged.
    const QString title = TrimBlanks(ItemTitle);
    SetFieldText(cart.Title, title.isEmpty() ? TrimBlanks(description(1)) : title);
    const QString artist = TrimBlanks(ArtistName(1));
    SetFieldText(cart.Artist, artist.isEmpty() ? TrimBlanks(description(2)) : artist);
    SetFieldText(cart.Category, TrimBlanks(Category));
    SetFieldText(cart.CutID, TrimBlanks(SchedulerReference));
    SetFieldText(cart.ClientID, TrimBlanks(Client));
    const QString url = TrimBlanks(URL);
    SetFieldText(cart.URL, url.isEmpty() ? TrimBlanks(ArtistURL) : url);
    // A producer already in the record is kept with its version. The default is stored in the
    // members too, so name and version always change as a pair here.
    if (ProducerAppName.isEmpty()) {
        ProducerAppName = kOwnProducer;
        ProducerAppVersion = QStringLiteral("v%1.%2.%3").arg(kLibraryMajor).arg(kLibraryMinor).arg(kLibraryRevision);
    }
    SetFieldText(cart.ProducerAppID, TrimBlanks(ProducerAppName));
    SetFieldText(cart.ProducerAppVersion, TrimBlanks(ProducerAppVersion));
    // Zero counts as not set, so the field keeps the state ZeroCartChunk gave it. This includes a
    // time of exactly midnight.
    if (AirStartDate > 0) SetFieldText(cart.StartDate, dateText(AirStartDate));
    if (AirStartTime > 0) SetFieldText(cart.StartTime, timeText(AirStartTime));
    if (AirEndDate > 0) SetFieldText(cart.EndDate, dateText(AirEndDate));
    if (AirEndTime > 0) SetFieldText(cart.EndTime, timeText(AirEndTime));

    QString tagText;
    for (const TagItem& item : kTextTags)
        if (!(this->*item.member).isEmpty()) tagText += tagItem(item.tag, this->*item.member);
    // The PRS item is also what automatic detection searches for to recognise a Kestrel file.
    if (!CopyrightRecordNumber.isEmpty()) tagText += tagItem(kestrel ? "PRS" : "RECORDNUMBER", CopyrightRecordNumber);
    if (CopyrightMusicDuration > 0)
        tagText += tagItem("MUSICDURATION", helpers::DateTime().FormatSeconds(CopyrightMusicDuration, helpers::fsDuration));
    if (CopyrightTotalDuration > 0)
        tagText += tagItem("TOTALDURATION", helpers::DateTime().FormatSeconds(CopyrightTotalDuration, helpers::fsDuration));
    for (const TagItem& item : kNoteTags)
        if (!(this->*item.member).isEmpty()) tagText += tagItem(item.tag, this->*item.member);
    // In the Orvale convention colours and ending travel in the user text written below, where
    // loading gives them the last word.
    if (!orvale) {
        if (BackColour != DefaultBackColour) tagText += tagItem("BACKCOLOUR", colourText(BackColour));
        if (TextColour != DefaultTextColour) tagText += tagItem("TEXTCOLOUR", colourText(TextColour));
        if (!endingItem(EndType).isEmpty()) tagText += tagItem("ENDING", endingItem(EndType));
    }

    // Pads the code to three characters so that the text starts at index 3, where loading cuts it:
    // a slow fade with "Goodbye" becomes "SF Goodbye".
    if (kestrel)
        SetFieldText(cart.OutCue, general.PadRight(kestrelCode(EndType), 3, QStringLiteral(" ")) + OutCue);
    else
        SetFieldText(cart.OutCue, TrimBlanks(OutCue));

    if (orvale) {
        // These must equal the separator and delimiter with which LoadFromWAVFile takes the user
        // text apart.
        const QString separator = QStringLiteral("="), delimiter = QStringLiteral(" ");
        QString userDef;
        if (BackColour != DefaultBackColour)
            userDef = general.AddParameter(userDef, QStringLiteral("BackColor"), colourText(BackColour), separator, false, delimiter);
        if (TextColour != DefaultTextColour)
            userDef = general.AddParameter(userDef, QStringLiteral("ForeColor"), colourText(TextColour), separator, false, delimiter);
        if (!endingWord(EndType).isEmpty())
            userDef = general.AddParameter(userDef, QStringLiteral("EndingType"), endingWord(EndType), separator, false, delimiter);
        SetFieldText(cart.UserDef, userDef);
    }

    if (waveFormat_.nSamplesPerSec > 0) writePostTimers(cart, kestrel);
    return WriteCartChunk(fileName, cart, tagText);
}

void cHardDiskItem::writePostTimers(tyCartChunk& cart, bool kestrel) const {
    TimerWriter timers{cart, double(waveFormat_.nSamplesPerSec)};
    if (kestrel) {
        // Consecutive timers from the first; the others stay zero bytes.
        for (int16_t i = 1; i <= 3; ++i)
            if (ExtroEx(i) < AudioEnd) timers.add(QStringLiteral("SEC") + QString::number(i), ExtroEx(i));
        // The small letters matter: the reader takes "s" as intro 1 and sends "e" to intro 3.
        if (IntroStart() > 0) timers.add(QStringLiteral("INTs"), IntroStart());
        if (IntroEnd() > 0) timers.add(QStringLiteral("INTe"), IntroEnd());
        // The trailing blank fills the usage to its four characters.
        if (Outro() < AudioEnd) timers.add(QStringLiteral("OUT "), Outro());
        cart.LevelReference = kKestrelLevelReference;
        return;
    }
    // Intros come first, then extros, then outros. Three of each would make nine, so the last
    // outro finds no timer free.
    for (int16_t i = 1; i <= 3; ++i)
        if (IntroEx(i) > 0) timers.add(QStringLiteral("INT") + QString::number(i), IntroEx(i));
    for (int16_t i = 1; i <= 3; ++i)
        if (ExtroEx(i) > 0 && ExtroEx(i) < AudioEnd) timers.add(QStringLiteral("SEG") + QString::number(i), ExtroEx(i));
    for (int16_t i = 1; i <= 3; ++i)
        if (OutroEx(i) > 0 && OutroEx(i) < AudioEnd) timers.add(QStringLiteral("OUT") + QString::number(i), OutroEx(i));
    // Start and end are written as a pair or not at all, hence the two free timers. The end
    // decides whether a hook exists, since its start may be zero. With six timers used, the hook
    // takes the last two and the loop is left out.
    if (HookEnd > 0 && timers.freeTimers() >= 2) {
        timers.add(QStringLiteral("MRK1"), HookStart);
        timers.add(QStringLiteral("MRK2"), HookEnd);
    }
    if (LoopEnd > 0 && timers.freeTimers() >= 2) {
        timers.add(QStringLiteral("MRK3"), LoopStart);
        timers.add(QStringLiteral("MRK4"), LoopEnd);
    }
    // Marks the rest as unused with blanks and -1, the value readPostTimers skips. A plain zero
    // would be a valid position.
    for (int i = timers.used; i < 8; ++i) {
        std::memset(cart.PostTimer[i].Usage, ' ', sizeof cart.PostTimer[i].Usage);
        cart.PostTimer[i].Value = -1;
    }
}

bool cHardDiskItem::writeBextChunk(const QString& fileName, bool orvale) const {
    tyBextChunk bext = ZeroBextChunk();
    QString text = TrimBlanks(description(1));
    // The title stands in for an empty description in the Orvale convention alone; otherwise the
    // field stays empty.
    if (text.isEmpty() && orvale) text = TrimBlanks(ItemTitle);
    SetFieldText(bext.Description, text);
    SetFieldText(bext.Originator, TrimBlanks(Originator));
    SetFieldText(bext.OriginatorReference, TrimBlanks(OriginatorReference));
    // Written without a test for zero, because SaveToWAVFile has filled in a missing date before
    // this call.
    SetFieldText(bext.OriginationDate, dateText(OriginationDate));
    SetFieldText(bext.OriginationTime, timeText(OriginationTime));
    bext.Version = Version;
    return WriteBextChunk(fileName, bext);
}

} // namespace orvale
