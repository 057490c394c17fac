/*
 * Keeps one code-page text and its character set for the whole process; InitialiseLocaleInfo sets
 * both together and the getters hand them out. The set comes from a search of a fixed table that
 * falls back to 0, also the value for "1252", so 0 alone does not tell a Western page from an
 * unknown one.
 */
#include "engine/core/LocalisationFN.h"
#include "platform/CodePage.h"

namespace orvale {
namespace {

struct LocaleState {
    int16_t charset = 0;
    QString codePage;
};

LocaleState& state() {
    static LocaleState s;
    return s;
}

struct CharsetRow {
    const char* codePage;
    int16_t charset;
};

constexpr CharsetRow kCharsets[] = {
    {"932", 128},   // SHIFTJIS_CHARSET
    {"936", 134},   // GB2312_CHARSET
    {"949", 129},   // HANGUL_CHARSET
    {"950", 136},   // CHINESEBIG5_CHARSET
    {"1250", 238},  // EASTEUROPE_CHARSET
    {"1251", 204},  // RUSSIAN_CHARSET
    {"1252", 0},    // ANSI_CHARSET
    {"1253", 161},  // GREEK_CHARSET
    {"1254", 162},  // TURKISH_CHARSET
    {"1255", 177},  // HEBREW_CHARSET
    {"1256", 178},  // ARABIC_CHARSET
    {"1257", 186},  // BALTIC_CHARSET
};

} // namespace

int16_t LocaleCharset() { return state().charset; }

QString LocaleCodePage() { return state().codePage; }

void InitialiseLocaleInfo() {
    auto& s = state();
    s.codePage = CutAtNull(QString::number(platform::codepage::CurrentCodePage()));
    s.charset = CodePageToCharset(s.codePage);
}

int16_t CodePageToCharset(const QString& CodePage) {
    // "1251" matches its row and gives 204; "01251" matches no row and gives 0.
    for (const auto& row : kCharsets)
        if (CodePage == QLatin1String(row.codePage)) return row.charset;
    return 0;
}

QString CutAtNull(const QString& Text) {
    const qsizetype at = Text.indexOf(QChar(u'\0'));
    return at < 0 ? Text : Text.left(at);
}

} // namespace orvale
