// The log XML reader: item elements back into log entries, and the walk of a
// whole document.  Names are matched in any case, texts trimmed; names it
// does not know are passed over, and the cart block is never read.
#include "tools/rundownoutput/XML.h"
#include "platform/Paths.h"
#include "platform/VbText.h"
#include <QFile>
#include <cmath>
#include <functional>
#include <limits>
#include <unordered_map>

namespace orvale::XML {
namespace {

float number(const QString& text) {
    const double value = LeadingNumber(text);
    const double limit = double(std::numeric_limits<float>::max());
    return float(value > limit ? limit : value < -limit ? -limit : value);
}

int16_t wholeNumber(const QString& text) {
    const double value = platform::vb::RoundHalfEven(LeadingNumber(text));
    return int16_t(value > 32767 ? 32767 : value < -32768 ? -32768 : value);
}

using Setter = std::function<void(cLogItem&, const QString&)>;

Setter floatField(float cLogItem::*field) {
    return [field](cLogItem& e, const QString& t) { e.*field = number(t); };
}
Setter textField(QString cLogItem::*field) {
    return [field](cLogItem& e, const QString& t) { e.*field = t; };
}

const std::unordered_map<std::string, Setter>& setters() {
    static const std::unordered_map<std::string, Setter> table = [] {
        std::unordered_map<std::string, Setter> t;
        t["reference"] = [](cLogItem& e, const QString& s) { e.SetReferenceString(s); };
        t["estimatedstart"] = [](cLogItem& e, const QString& s) {
            const tySerialDate d = ParseDateExpression(s);
            e.ItemDate = d.SerialDate;
            e.EstimatedStartTime = d.SerialTime;
        };
        t["referencetime"] = [](cLogItem& e, const QString& s) {
            e.ReferenceTime = ParseDateExpression(s).SerialTime;
        };
        t["estimatedlength"] = floatField(&cLogItem::EstimatedLength);
        t["scheduledlength"] = floatField(&cLogItem::ScheduledLength);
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
        for (int16_t i = 1; i <= 4; ++i) {
            t["description" + std::to_string(i)] = [i](cLogItem& e, const QString& s) { e.SetDescription(i, s); };
            t["information" + std::to_string(i)] = [i](cLogItem& e, const QString& s) {
                e.SetInformation(i, number(s));
            };
            t["informationstring" + std::to_string(i)] = [i](cLogItem& e, const QString& s) {
                e.SetInformationString(i, s);
            };
        }
        for (int16_t i = 1; i <= 2; ++i) {
            t["hardwareendnumber" + std::to_string(i)] = [i](cLogItem& e, const QString& s) {
                e.SetHardwareEndNumber(i, wholeNumber(s));
            };
            t["hardwareendstate" + std::to_string(i)] = [i](cLogItem& e, const QString& s) {
                e.SetHardwareEndState(i, wholeNumber(s));
            };
        }
        return t;
    }();
    return table;
}

QString lowerName(pugi::xml_node node) { return QString::fromUtf8(node.name()).trimmed().toLower(); }

} // namespace

void XMLToLogItem(cLogItem& LogItem, pugi::xml_node ItemElement) {
    if (!ItemElement || ItemElement.type() != pugi::node_element) return;
    if (lowerName(ItemElement) != QLatin1String("item")) return;
    for (pugi::xml_node child : ItemElement.children()) {
        if (child.type() != pugi::node_element) continue;
        const QString text = QString::fromUtf8(child.child_value()).trimmed();
        child.text().set(text.toUtf8().constData());
        const auto found = setters().find(lowerName(child).toStdString());
        if (found != setters().end()) found->second(LogItem, text);
    }
}

std::vector<std::shared_ptr<cLogItem>> ReadLogDocumentText(const QByteArray& text, bool* loaded) {
    std::vector<std::shared_ptr<cLogItem>> items;
    if (loaded) *loaded = false;
    pugi::xml_document document;
    // Declarations, comments and instructions are kept as nodes, so that a
    // document that does not begin with its log element is refused.
    const unsigned options = pugi::parse_default | pugi::parse_declaration | pugi::parse_comments | pugi::parse_pi;
    if (!document.load_buffer(text.constData(), size_t(text.size()), options, pugi::encoding_auto)) return items;
    if (loaded) *loaded = true;
    const pugi::xml_node log = document.first_child();
    if (log.type() != pugi::node_element || lowerName(log) != QLatin1String("log")) return items;
    for (pugi::xml_node section : log.children()) {
        if (section.type() != pugi::node_element || lowerName(section) != QLatin1String("logsection")) continue;
        for (pugi::xml_node element : section.children()) {
            if (element.type() != pugi::node_element || lowerName(element) != QLatin1String("item")) continue;
            auto entry = std::make_shared<cLogItem>();
            XMLToLogItem(*entry, element);
            items.push_back(std::move(entry));
        }
    }
    return items;
}

std::vector<std::shared_ptr<cLogItem>> ReadLogDocument(const QString& path, bool* loaded) {
    QFile file(platform::paths::ToNative(path));
    if (!file.open(QIODevice::ReadOnly)) {
        if (loaded) *loaded = false;
        return {};
    }
    return ReadLogDocumentText(file.readAll(), loaded);
}

} // namespace orvale::XML
