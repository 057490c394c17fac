// The log XML reader: item elements back into log entries, and the walk of a
// whole document.  Names are matched in any case, texts trimmed; names it
// does not know are passed over, and the cart block is never read.
#include "tools/rundownoutput/XML.h"
#include "platform/Paths.h"
#include "platform/VbText.h"
#include <QFile>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <limits>
#include <unordered_map>

namespace orvale::XML {
namespace {

// Limited before the cast because converting a double beyond the float range is undefined. Text
// without a leading number gives 0.
float number(const QString& text) {
    const double value = LeadingNumber(text);
    const double limit = double(std::numeric_limits<float>::max());
    return float(value > limit ? limit : value < -limit ? -limit : value);
}

// Rounds first and limits second, so the cast gets a value an int16 holds: "40000" gives 32767.
int16_t wholeNumber(const QString& text) {
    const double value = platform::vb::RoundHalfEven(LeadingNumber(text));
    return int16_t(value > 32767 ? 32767 : value < -32768 ? -32768 : value);
}

using Setter = std::function<void(cLogItem&, const QString&)>;

// Takes a pointer to a member, so one function serves all the plain float fields. The lambda
// copies the pointer because it outlives this call.
Setter floatField(float cLogItem::*field) {
    return [field](cLogItem& e, const QString& t) { e.*field = number(t); };
}
Setter textField(QString cLogItem::*field) {
    return [field](cLogItem& e, const QString& t) { e.*field = t; };
}

// Built once, on the first call. The keys must be lower case, since XMLToLogItem looks up
// lower-case names; an element the writer adds without a key here, such as EstimatedEnd, is simply
// passed over.
const std::unordered_map<std::string, Setter>& setters() {
    static const std::unordered_map<std::string, Setter> table = [] {
        std::unordered_map<std::string, Setter> t;
        t["reference"] = [](cLogItem& e, const QString& s) { e.SetReferenceString(s); };
        // One element fills two fields, the date and the start time. The text may be relative, as
        // in "nowday+1", and is then counted from the clock at the moment of reading; text the
        // parser cannot use leaves the current date and time.
        t["estimatedstart"] = [](cLogItem& e, const QString& s) {
            const tySerialDate d = ParseDateExpression(s);
            e.ItemDate = d.SerialDate;
            e.EstimatedStartTime = d.SerialTime;
        };
        // Keeps the time and drops the date, so ItemDate comes from estimatedstart alone and the
        // order of the two elements does not matter.
        t["referencetime"] = [](cLogItem& e, const QString& s) {
            e.ReferenceTime = ParseDateExpression(s).SerialTime;
        };
        t["estimatedlength"] = floatField(&cLogItem::EstimatedLength);
        t["scheduledlength"] = floatField(&cLogItem::ScheduledLength);
        // Unlike the end types below, an unknown name here overwrites the field, with litEmpty.
        t["itemtype"] = [](cLogItem& e, const QString& s) { e.ItemType = NameToItemType(s); };
        t["itemflags"] = [](cLogItem& e, const QString& s) { e.ItemFlags = TextToItemFlags(s); };
        t["itemstatus"] = [](cLogItem& e, const QString& s) {
            e.ItemStatus = enLogItemStatus(TextToItemStatus(s));
        };
        t["itemreference"] = textField(&cLogItem::ItemReference);
        t["schedulerreference"] = textField(&cLogItem::SchedulerReference);
        t["hdreference"] = textField(&cLogItem::HDReference);
        t["voicestartoffset"] = floatField(&cLogItem::VoiceStartOffset);
        t["volumeduckstart"] = floatField(&cLogItem::VolumeDuckStart);
        t["volumeduckend"] = floatField(&cLogItem::VolumeDuckEnd);
        t["playatsweepervolume"] = [](cLogItem& e, const QString& s) { e.PlayAtSweeperVolume = wholeNumber(s); };
        t["studionotes"] = textField(&cLogItem::Notes);
        t["webtext"] = textField(&cLogItem::WebText);
        t["dabtext"] = textField(&cLogItem::DABText);
        t["rdstext"] = textField(&cLogItem::RDSText);
        t["precueoverride"] = floatField(&cLogItem::PreCueOverride);
        t["extrooverride"] = floatField(&cLogItem::ExtroOverride);
        t["earlyfadestart"] = floatField(&cLogItem::EarlyFadeStart);
        t["earlyfadelength"] = floatField(&cLogItem::EarlyFadeLength);
        t["autofadestart"] = floatField(&cLogItem::AutoFadeStart);
        t["autofadelength"] = floatField(&cLogItem::AutoFadeLength);
        // A name not in its table leaves the field as it was (a new entry's value).
        t["hdendingtype"] = [](cLogItem& e, const QString& s) { NameToCartEnding(s, e.ItemEndingType); };
        t["actualendtype"] = [](cLogItem& e, const QString& s) { NameToEndType(s, e.ActualEndType); };
        t["scheduledendtype"] = [](cLogItem& e, const QString& s) { NameToEndType(s, e.ScheduledEndType); };
        // The number is captured by value because the loop variable is gone when the setter runs.
        // The keys are description1 to description3.
        for (int16_t i = 1; i <= 3; ++i)
            t["description" + std::to_string(i)] = [i](cLogItem& e, const QString& s) { e.SetDescription(i, s); };
        return t;
    }();
    return table;
}

QString lowerName(pugi::xml_node node) { return QString::fromUtf8(node.name()).trimmed().toLower(); }

// Compares as unsigned because a plain char may be signed, and 0xFF would then read as -1. Text
// shorter than the mark does not match.
bool startsWith(const QByteArray& text, std::initializer_list<unsigned char> bytes) {
    if (text.size() < qsizetype(bytes.size())) return false;
    qsizetype i = 0;
    for (unsigned char b : bytes)
        if (static_cast<unsigned char>(text[i++]) != b) return false;
    return true;
}

} // namespace

// Returns the offset of the first byte of the faulty sequence, not of the byte that broke it, or
// -1 when the whole text passes. For the bytes 41 C3 28 the result is 1, where C3 stands, although
// 28 is the wrong one. Empty text passes.
qsizetype FirstNonUtf8Byte(const QByteArray& text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.constData());
    const qsizetype size = text.size();
    qsizetype i = 0;
    while (i < size) {
        const unsigned char lead = bytes[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        int more = 0;
        unsigned char low = 0x80, high = 0xBF;   // the bounds of the second byte
        if (lead >= 0xC2 && lead <= 0xDF) more = 1;
        else if (lead == 0xE0) more = 2, low = 0xA0;          // no overlong form
        else if (lead == 0xED) more = 2, high = 0x9F;         // no surrogate
        else if (lead >= 0xE1 && lead <= 0xEF) more = 2;
        else if (lead == 0xF0) more = 3, low = 0x90;          // no overlong form
        else if (lead == 0xF4) more = 3, high = 0x8F;         // nothing above U+10FFFF
        else if (lead >= 0xF1 && lead <= 0xF3) more = 3;
        else return i;
        // The narrowed bounds hold for the second byte alone; later ones need just 80 to BF. So E0
        // 80 80 fails at once, as 80 is below A0. A sequence cut off by the end of the text fails
        // as well.
        for (int k = 1; k <= more; ++k) {
            if (i + k >= size) return i;
            const unsigned char b = bytes[i + k];
            if (k == 1 ? (b < low || b > high) : (b < 0x80 || b > 0xBF)) return i;
        }
        i += more + 1;
    }
    return -1;
}

// Fills the given entry in place: a field whose element is absent keeps its value, and when an
// element occurs twice the later one wins. Any node other than an item element is ignored.
void XMLToLogItem(cLogItem& LogItem, pugi::xml_node ItemElement) {
    if (!ItemElement || ItemElement.type() != pugi::node_element) return;
    if (lowerName(ItemElement) != QLatin1String("item")) return;
    for (pugi::xml_node child : ItemElement.children()) {
        if (child.type() != pugi::node_element) continue;
        // child_value gives the first text node alone, so text after a comment inside the element
        // is not read.
        const QString text = QString::fromUtf8(child.child_value()).trimmed();
        // Writes the trimmed text back, so the caller's tree is changed by reading it.
        child.text().set(text.toUtf8().constData());
        const auto found = setters().find(lowerName(child).toStdString());
        if (found != setters().end()) found->second(LogItem, text);
    }
}

// Three outcomes to tell apart: a refusal text means the bytes were not acceptable, loaded false
// without one means the XML did not parse, and loaded true with an empty list means no items were
// found. Both pointers may be null.
std::vector<std::shared_ptr<cLogItem>> ReadLogDocumentText(const QByteArray& text, bool* loaded, QString* refusal) {
    std::vector<std::shared_ptr<cLogItem>> items;
    if (loaded) *loaded = false;
    if (refusal) refusal->clear();
    pugi::xml_encoding encoding = pugi::encoding_utf8;
    // The UTF-16 marks must be tested before the UTF-8 check, which would refuse FF or FE at
    // offset 0. A UTF-8 mark, EF BB BF, is itself valid UTF-8 and passes.
    if (startsWith(text, {0xFF, 0xFE})) encoding = pugi::encoding_utf16_le;
    else if (startsWith(text, {0xFE, 0xFF})) encoding = pugi::encoding_utf16_be;
    else if (const qsizetype bad = FirstNonUtf8Byte(text); bad >= 0) {
        // Worded as the end of a sentence: ReadLogDocument puts the path and "is" in front of it.
        if (refusal) *refusal = QStringLiteral("not UTF-8 at byte offset %1").arg(bad);
        return items;
    }
    pugi::xml_document document;
    // Declarations, comments and instructions are kept as nodes, so that a
    // document that does not begin with its log element is refused.
    const unsigned options = pugi::parse_default | pugi::parse_declaration | pugi::parse_comments | pugi::parse_pi;
    // load_buffer parses a copy, so the caller's bytes stay unchanged.
    if (!document.load_buffer(text.constData(), size_t(text.size()), options, encoding)) return items;
    if (loaded) *loaded = true;
    const pugi::xml_node log = document.first_child();
    if (log.type() != pugi::node_element || lowerName(log) != QLatin1String("log")) return items;
    // Items of all sections go into one list in document order; where one section ended is not
    // kept.
    for (pugi::xml_node section : log.children()) {
        if (section.type() != pugi::node_element || lowerName(section) != QLatin1String("logsection")) continue;
        for (pugi::xml_node element : section.children()) {
            if (element.type() != pugi::node_element || lowerName(element) != QLatin1String("item")) continue;
            // A fresh entry for each item, so that an absent element means the default of cLogItem
            // and not a value left by the item before.
            auto entry = std::make_shared<cLogItem>();
            XMLToLogItem(*entry, element);
            items.push_back(std::move(entry));
        }
    }
    return items;
}

std::vector<std::shared_ptr<cLogItem>> ReadLogDocument(const QString& path, bool* loaded, QString* refusal) {
    QFile file(platform::paths::ToNative(path));
    // A file that cannot be opened reports through the same two pointers, so callers need one
    // check for both kinds of failure. The message shows the path as the caller gave it, not its
    // native form.
    if (!file.open(QIODevice::ReadOnly)) {
        if (loaded) *loaded = false;
        if (refusal) *refusal = QStringLiteral("'") + path + QStringLiteral("' could not be read: ") + file.errorString();
        return {};
    }
    // Collected locally so that the path can be put in front, and so that a null refusal needs no
    // special case in the call.
    QString why;
    auto items = ReadLogDocumentText(file.readAll(), loaded, &why);
    if (refusal) *refusal = why.isEmpty() ? QString() : QStringLiteral("'") + path + QStringLiteral("' is ") + why;
    return items;
}

} // namespace orvale::XML
