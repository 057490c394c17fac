// A small RTF reader: enough of the format to take the text out of notes.
#include "adapter/RtfText.h"

#include "platform/CodePage.h"

#include <vector>

namespace orvale {
namespace {

// Groups deeper than this are read, but their text is dropped: a real note
// never comes near it.
constexpr int kMaxDepth = 200;

// Destinations whose content is not document text.
bool isSkippedDestination(const QString& word) {
    // Words are compared whole and with their case, so "Info" would not match "info".
    static const char* const kSkipped[] = {
        "fonttbl", "colortbl", "stylesheet", "info", "pict", "object", "header", "footer",
        "headerl", "headerr", "headerf", "footerl", "footerr", "footerf", "fldinst",
        "listtable", "listoverridetable", "revtbl", "rsidtbl", "xmlnstbl", "themedata",
        "colorschememapping", "datastore", "latentstyles", "generator", "filetbl",
        "pgdsctbl", "footnote", "annotation", "bkmkstart", "bkmkend", "field_instr",
        "nonshppict", "shppict", "blipuid", "userprops", "docvar", "mmathPr", "operator",
        "author", "title", "subject", "keywords", "comment", "doccomm",
    };
    for (const char* s : kSkipped)
        if (word == QLatin1String(s)) return true;
    return false;
}

struct GroupState {
    bool skip = false;     // this group's text is not part of the document
    int unicodeSkip = 1;   // fallback characters after \uN (\ucN)
};

// Walks the text once, from pos_ to the end, and collects the result in out_. Groups are kept on
// an explicit stack instead of by recursion, so deep nesting does not use up the call stack. A
// reader serves for one Read, because neither pos_ nor out_ is reset.
class RtfReader {
public:
    explicit RtfReader(const QString& text) : in_(text) {}

    QString Read() {
        std::vector<GroupState> stack;
        GroupState state;
        int depth = 0;
        int pendingSkip = 0;   // fallback characters still to drop after \uN
        while (pos_ < in_.size()) {
            const QChar c = in_[pos_];
            if (c == u'{') {
                ++pos_;
                ++depth;
                // The outer state is saved before skip can be set below, so the change holds for
                // the new group and those inside it, and is undone when it closes.
                stack.push_back(state);
                if (depth > kMaxDepth) state.skip = true;
                // Fallback characters do not reach across a brace: what is still pending is
                // dropped here and at "}".
                pendingSkip = 0;
                // "{\*\word" marks a destination a reader may ignore.
                if (in_.mid(pos_, 2) == QLatin1String("\\*")) {
                    state.skip = true;
                    pos_ += 2;
                }
                continue;
            }
            if (c == u'}') {
                ++pos_;
                // A "}" without an open group is ignored, and reading goes on with the current
                // state.
                if (!stack.empty()) {
                    state = stack.back();
                    stack.pop_back();
                    --depth;
                }
                pendingSkip = 0;
                continue;
            }
            if (c == u'\\') {
                ++pos_;
                controlSymbolOrWord(state, pendingSkip);
                continue;
            }
            ++pos_;
            if (c == u'\r' || c == u'\n') continue;   // line breaks of the file are not text
            put(state, pendingSkip, c);
        }
        return out_;
    }

private:
    void put(const GroupState& state, int& pendingSkip, QChar c) {
        if (pendingSkip > 0) {
            --pendingSkip;
            return;
        }
        if (!state.skip) out_.append(c);
    }

    void controlSymbolOrWord(GroupState& state, int& pendingSkip) {
        // A backslash as the last character of the text has nothing to introduce.
        if (pos_ >= in_.size()) return;
        const QChar c = in_[pos_];
        // Control words consist of ASCII letters; any other character after the backslash is a
        // symbol of its own, and exactly that one character is consumed.
        if (!c.isLetter() || c.unicode() > 127) {
            ++pos_;
            controlSymbol(state, pendingSkip, c);
            return;
        }
        QString word;
        while (pos_ < in_.size() && in_[pos_].unicode() < 128 && in_[pos_].isLetter() && word.size() < 32)
            word.append(in_[pos_++]);
        bool hasParam = false;
        bool negative = false;
        long long param = 0;
        if (pos_ < in_.size() && in_[pos_] == u'-') {
            negative = true;
            ++pos_;
        }
        int digits = 0;
        while (pos_ < in_.size() && in_[pos_].isDigit() && in_[pos_].unicode() < 128) {
            // Digits after the tenth are consumed but no longer counted, which keeps the value
            // below 10^10 and far from overflow, however long the number is.
            if (digits < 10) param = param * 10 + (in_[pos_].unicode() - u'0');
            ++digits;
            ++pos_;
            hasParam = true;
        }
        if (negative) param = -param;
        // One blank after a control word belongs to it.
        if (pos_ < in_.size() && in_[pos_] == u' ') ++pos_;
        controlWord(state, pendingSkip, word, hasParam, param);
    }

    void controlSymbol(GroupState& state, int& pendingSkip, QChar c) {
        switch (c.unicode()) {
        case '\\': case '{': case '}': put(state, pendingSkip, c); break;
        case '~': put(state, pendingSkip, QChar(0xA0)); break;
        case '_': put(state, pendingSkip, QChar(u'-')); break;
        case '\'': {
            // Two hex digits stand for one character, so "\'e9" is byte 0xE9 and also uses up just
            // one pending fallback character. If the two characters are not a hex number, pos_
            // stays where it is and they are read on as ordinary text.
            const QString hex = in_.mid(pos_, 2);
            bool ok = false;
            const uint byte = hex.size() == 2 ? hex.toUInt(&ok, 16) : 0;
            if (ok) {
                pos_ += 2;
                put(state, pendingSkip, platform::codepage::AnsiChar(static_cast<unsigned char>(byte)));
            }
            break;
        }
        // A backslash before a line break acts like \par. When the file has CR LF there, the CR
        // produces both characters and Read then drops the LF.
        case '\r': case '\n': put(state, pendingSkip, QChar(u'\r')); put(state, pendingSkip, QChar(u'\n')); break;
        default: break;   // "\-" optional hyphen, "\*" outside a group start, and unknown symbols
        }
    }

    // Words that stand for a printable character go through put and can be dropped as a fallback,
    // while paragraph breaks and tabs are appended directly and leave pendingSkip alone. Words not
    // named here have no effect on the text, which is how "\rtf1" itself disappears.
    void controlWord(GroupState& state, int& pendingSkip, const QString& word, bool hasParam, long long param) {
        if (word == QLatin1String("par") || word == QLatin1String("line") || word == QLatin1String("sect") ||
            word == QLatin1String("page")) {
            if (!state.skip) out_.append(QLatin1String("\r\n"));
        } else if (word == QLatin1String("tab")) {
            if (!state.skip) out_.append(u'\t');
        } else if (word == QLatin1String("emdash")) {
            put(state, pendingSkip, QChar(0x2014));
        } else if (word == QLatin1String("endash")) {
            put(state, pendingSkip, QChar(0x2013));
        } else if (word == QLatin1String("lquote")) {
            put(state, pendingSkip, QChar(0x2018));
        } else if (word == QLatin1String("rquote")) {
            put(state, pendingSkip, QChar(0x2019));
        } else if (word == QLatin1String("ldblquote")) {
            put(state, pendingSkip, QChar(0x201C));
        } else if (word == QLatin1String("rdblquote")) {
            put(state, pendingSkip, QChar(0x201D));
        } else if (word == QLatin1String("bullet")) {
            put(state, pendingSkip, QChar(0x2022));
        } else if (word == QLatin1String("uc") && hasParam) {
            state.unicodeSkip = param < 0 ? 0 : int(std::min<long long>(param, 16));
        } else if (word == QLatin1String("u") && hasParam) {
            long long code = param < 0 ? param + 65536 : param;
            if (code < 0 || code > 0xFFFF) code = 0xFFFD;
            if (!state.skip) out_.append(QChar(char16_t(code)));
            pendingSkip = state.unicodeSkip;
        } else if (word == QLatin1String("bin") && hasParam) {
            // Binary data: skip its bytes.
            pos_ += qsizetype(std::min<long long>(std::max<long long>(param, 0), in_.size() - pos_));
        } else if (isSkippedDestination(word)) {
            // Stays set until the enclosing "}" restores the saved state.
            state.skip = true;
        }
    }

    // Only a reference, so the caller's text must outlive the reader.
    const QString& in_;
    qsizetype pos_ = 0;
    QString out_;
};

} // namespace

bool LooksLikeRtf(const QString& text) {
    qsizetype k = 0;
    while (k < text.size() && text[k].isSpace()) ++k;
    // Matches the start only, whatever version digit follows; the case of the letters counts.
    return text.mid(k, 5) == QLatin1String("{\\rtf");
}

QString RtfToPlainText(const QString& text) {
    if (!LooksLikeRtf(text)) return text;
    return RtfReader(text).Read();
}

} // namespace orvale
