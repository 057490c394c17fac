// The log XML writer: one log entry as an item element, its cart as an
// hditem block, and the whole document.  Every value element is written only
// when its text differs from its default; a block only when it got a child.
#include "tools/rundownoutput/XML.h"
#include "components/helpers/FileHelper.h"
#include "engine/core/iPlaySysAudio.h"
#include "platform/FileSystem.h"
#include "platform/VbText.h"
#include "tools/common/frame/ToolFrame.h"
#include <sstream>

namespace orvale::XML {
namespace {

// The document of the last item written; its elements are copied into the
// caller's document.
pugi::xml_document& currentDocument() {
    static pugi::xml_document document;
    return document;
}

QString intText(int64_t value) { return QString::number(value); }

// Characters left out of the texts of the document being written.
int32_t& leftOutCharacters() {
    // Lasts beyond one document: LogDocumentText must set it to zero before the first item and
    // read it after the last. A direct call of LogItemToXML or CartToXML adds to it too.
    static int32_t count = 0;
    return count;
}

// The spelling must match the "False" default in addLoopElement, which is compared as text.
QString boolText(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

// The text for "no date", 1899-12-30T00:00:00, used as the default of the date elements. It is
// computed at start-up; DateTimeText relies on no other start-up object, so the order between
// source files does not matter.
const QString kZeroDate = DateTimeText(0, 0);

// A block built into a detached element and appended only when it got a child.
class Block {
public:
    Block(pugi::xml_node parent, const QString& name) : parent_(parent), name_(name.toStdString()) {
        node_ = scratch_.append_child(name_.c_str());
    }
    pugi::xml_node node() const { return node_; }
    void add(const char* name, const QString& value, const QString& def) {
        AddElementUnlessDefault(node_, name, value, def);
    }
    // The block lands in its parent when the object goes out of scope, so its place among the
    // siblings is set by where the add function returns. The copy is deep and is made while
    // scratch_, which owns node_, still exists.
    ~Block() {
        if (node_.first_child()) parent_.append_copy(node_);
    }

private:
    pugi::xml_node parent_;
    std::string name_;
    pugi::xml_document scratch_;
    pugi::xml_node node_;
};

void addArtistElements(pugi::xml_node parent, int16_t index, const cHardDiskItem& cart) {
    Block b(parent, QStringLiteral("Artist%1").arg(index));
    b.add("Name", cart.ArtistName(index), {});
    // The cart holds a single artist URL, so it goes with the first artist. A URL without a name
    // still produces an Artist1 block.
    if (index == 1) b.add("URL", cart.ArtistURL, {});
}

void addIntroElement(pugi::xml_node parent, const cHardDiskItem& cart) {
    Block b(parent, QStringLiteral("Intro1"));
    b.add("Start", FloatText(cart.IntroStart()), QStringLiteral("0"));
    b.add("StartHardware", intText(cart.IntroStartHW), QStringLiteral("0"));
    b.add("End", FloatText(cart.IntroEnd()), QStringLiteral("0"));
    b.add("EndHardware", intText(cart.IntroEndHW), QStringLiteral("0"));
    // Derived from the two positions: an intro from 2.5 to 10 has a length of 7.5. Equal positions
    // give 0 and no element.
    b.add("Length", FloatText(cart.IntroEnd() - cart.IntroStart()), QStringLiteral("0"));
}

void addHookElement(pugi::xml_node parent, const cHardDiskItem& cart) {
    Block b(parent, QStringLiteral("Hook"));
    b.add("Start", FloatText(cart.HookStart), QStringLiteral("0"));
    b.add("StartHardware", intText(cart.HookStartHW), QStringLiteral("0"));
    b.add("End", FloatText(cart.HookEnd), QStringLiteral("0"));
    b.add("EndHardware", intText(cart.HookEndHW), QStringLiteral("0"));
    b.add("Length", FloatText(cart.HookEnd - cart.HookStart), QStringLiteral("0"));
}

void addLoopElement(pugi::xml_node parent, const cHardDiskItem& cart) {
    Block b(parent, QStringLiteral("Loop"));
    // The default here is -1, not 0, so a loop that starts at position 0 is written.
    b.add("Start", FloatText(cart.LoopStart), QStringLiteral("-1"));
    b.add("NumberLoops", intText(cart.LoopNumberLoops), QStringLiteral("0"));
    b.add("PlayToEnd", boolText(cart.LoopPlayToEnd), QStringLiteral("False"));
    b.add("End", FloatText(cart.LoopEnd), QStringLiteral("-1"));
}

void addExtroElement(pugi::xml_node parent, const cHardDiskItem& cart) {
    Block b(parent, QStringLiteral("Extro1"));
    // An extro at the very end of the audio counts as none. With a length of 180, an extro at 170
    // gives Start 170 and Length 10; one at 180 leaves both out, and the block vanishes unless
    // ExtroHW is set.
    b.add("Start", FloatText(cart.Extro()), FloatText(cart.AudioLength()));
    b.add("StartHardware", intText(cart.ExtroHW), QStringLiteral("0"));
    b.add("Length", FloatText(cart.AudioLength() - cart.Extro()), QStringLiteral("0"));
}

void addPictureElements(pugi::xml_node parent, int16_t index, const cHardDiskItem& cart,
                        iPlaySysAudio* store) {
    Block b(parent, QStringLiteral("Picture%1").arg(index));
    // An empty file name leaves the block without a child, so that picture is skipped and the
    // numbers in the document may have gaps.
    b.add("Reference", store ? store->GetHDPictureFileName(cart.Reference, index) : QString(), {});
}

void addCopyrightElement(pugi::xml_node parent, const cHardDiskItem& cart) {
    Block b(parent, QStringLiteral("Copyright"));
    b.add("Code", cart.CopyrightCode, {});
    b.add("Composer", cart.CopyrightComposer, {});
    b.add("MusicDuration", FloatText(cart.CopyrightMusicDuration), QStringLiteral("0"));
    b.add("MusicTitle", cart.CopyrightMusicTitle, {});
    b.add("Performer", cart.CopyrightPerformer, {});
    b.add("ProductTitle", cart.CopyrightProductTitle, {});
    b.add("Publisher", cart.CopyrightPublisher, {});
    b.add("RecordLabel", cart.CopyrightRecordLabel, {});
    b.add("RecordNumber", cart.CopyrightRecordNumber, {});
    b.add("TotalDuration", FloatText(cart.CopyrightTotalDuration), QStringLiteral("0"));
}

void addOriginElement(pugi::xml_node parent, const cHardDiskItem& cart) {
    Block b(parent, QStringLiteral("Origin"));
    b.add("Name", cart.Originator, {});
    b.add("Reference", cart.OriginatorReference, {});
    // Date and time are joined into one text, so a time without a date still differs from
    // kZeroDate and is written.
    b.add("Date", DateTimeText(cart.OriginationDate, cart.OriginationTime), kZeroDate);
}

void addLastPlayElements(pugi::xml_node parent, int16_t index, const cHardDiskItem& cart) {
    Block b(parent, QStringLiteral("LastPlay%1").arg(index));
    // The play time is one number with the time of day as its fraction, hence DateValueText and
    // not DateTimeText as for the dates held in two fields.
    b.add("PlayedAt", DateValueText(cart.LastPlay(index)), kZeroDate);
    b.add("TerminalRef", intText(cart.LastPlayLocation(index)), QStringLiteral("0"));
}

// The order of the calls is the order of the elements in the document; each block function has
// appended its block by the time it returns. A default of {} means that the element is dropped
// when its text is empty.
void addCartFields(pugi::xml_node hd, const cHardDiskItem& cart, iPlaySysAudio* store) {
    auto add = [&](const char* name, const QString& value, const QString& def) {
        AddElementUnlessDefault(hd, name, value, def);
    };
    const QString zero = QStringLiteral("0");
    add("Reference", cart.Reference, {});
    add("Version", intText(cart.Version), zero);
    add("ItemType", CartTypeToName(cart.ItemType), {});
    add("ItemTitle", cart.ItemTitle, {});
    for (int16_t i = 1; i <= 3; ++i) addArtistElements(hd, i, cart);
    // The temporary byte array lives until the end of the call, long enough for the name to be
    // copied into the tree.
    for (int16_t i = 1; i <= 3; ++i)
        add(QStringLiteral("Description%1").arg(i).toLatin1().constData(), cart.description(i), {});
    add("AirStart", DateTimeText(cart.AirStartDate, cart.AirStartTime), kZeroDate);
    add("AirEnd", DateTimeText(cart.AirEndDate, cart.AirEndTime), kZeroDate);
    add("AudioStart1", FloatText(cart.AudioStart()), zero);
    addIntroElement(hd, cart);
    addHookElement(hd, cart);
    addLoopElement(hd, cart);
    addExtroElement(hd, cart);
    const QString length = FloatText(cart.AudioLength());
    // Written when the end differs from the length, so a cart that ends exactly there has no
    // AudioEnd1.
    add("AudioEnd1", FloatText(cart.AudioEnd), length);
    // An empty name gets -1 without asking the file system. A size of 0 also counts as no audio,
    // since hasAudio needs more than 0.
    const double fileSize = cart.AudioFileName.isEmpty() ? -1 : helpers::Files().FileLength(cart.AudioFileName);
    const bool hasAudio = fileSize > 0;
    // With an empty default the -1 is written as well, so a reader of the document can tell a cart
    // without audio from one whose length was left out.
    add("AudioLength", hasAudio ? length : QStringLiteral("-1"), {});
    add("EndType", CartEndingToName(cart.EndType), QStringLiteral("nonspecific"));
    if (hasAudio) {
        add("UNCFilename", cart.AudioFileName, {});
        add("FileLength", QString::number(int64_t(fileSize)), {});
    }
    add("Created", DateTimeText(cart.CreatedDate, cart.CreatedTime), kZeroDate);
    // The default depends on the kind of colour. A system colour is left out when it is the button
    // face; a plain colour has an empty default, so even black is written, as "#000000".
    add("BackColour", ColourText(cart.BackColour),
        cart.BackColour < 0 ? QStringLiteral("COLOR_BTNFACE") : QString());
    // As for the background, but the system colour left out is the button text.
    add("TextColour", ColourText(cart.TextColour),
        cart.TextColour < 0 ? QStringLiteral("COLOR_BTNTEXT") : QString());
    add("ProducerAppName", cart.ProducerAppName, {});
    add("ProducerAppVersion", cart.ProducerAppVersion, {});
    add("Category", cart.Category, {});
    add("SchedulerRef", cart.SchedulerReference, {});
    add("URL", cart.URL, {});
    add("Year", intText(cart.Year), zero);
    add("StudioNotes", cart.Notes, {});
    add("StudioNotesFilename", cart.NotesFileName, {});
    add("DABNotes", cart.DABNotes, {});
    add("Webnotes", cart.WebNotes, {});
    // Written even when 0, because the default is the empty text and not zero.
    add("PictureCount", intText(cart.PictureCount), {});
    for (int16_t i = 1; i <= cart.PictureCount; ++i) addPictureElements(hd, i, cart, store);
    addCopyrightElement(hd, cart);
    addOriginElement(hd, cart);
    add("OnlineStoreReference", cart.OnlineStoreReference, {});
    add("RightsMangementRef", cart.RightsManagementReference, {});
    for (int16_t i = 1; i <= 5; ++i) addLastPlayElements(hd, i, cart);
}

// pugixml hands over the output in several pieces, so each call must append.
struct ByteWriter : pugi::xml_writer {
    QByteArray bytes;
    void write(const void* data, size_t size) override {
        bytes.append(static_cast<const char*>(data), qsizetype(size));
    }
};

} // namespace

// Keeps the characters XML 1.0 allows: tab, line feed, carriage return, 20 to D7FF, E000 to FFFD,
// and surrogate pairs. leftOut is added to and not reset, so one counter can run over many texts:
// "A", U+0001, "B" gives "AB" and adds 1.
QString XmlCarriableText(const QString& text, int32_t& leftOut) {
    QString kept;
    kept.reserve(text.size());
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = text[i].unicode();
        // Half a pair, also one at the very end of the text, falls through to the range test. D800
        // to DFFF lies in neither range, so it is left out and counted.
        if (QChar::isHighSurrogate(c) && i + 1 < size && QChar::isLowSurrogate(text[i + 1].unicode())) {
            kept.append(text[i]);
            kept.append(text[++i]);   // a pair: a character above U+FFFF
            continue;
        }
        const bool carried = c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
                             (c >= 0xE000 && c <= 0xFFFD);
        if (carried) kept.append(text[i]);
        else ++leftOut;
    }
    return kept;
}

void AddElementUnlessDefault(pugi::xml_node Parent, const char* Name, const QString& Value,
                             const QString& Default) {
    // A control character from a scheduler's title would make the document
    // one that no XML reader loads: it is left out, and counted.
    const QString text = XmlCarriableText(Value, leftOutCharacters());
    // Compared after the cleaning, so a value made up of control characters alone equals an empty
    // default and gets no element, though its characters are counted.
    if (text == Default) return;
    pugi::xml_node child = Parent.append_child(Name);
    child.text().set(text.toUtf8().constData());
}

void CartToXML(pugi::xml_node Parent, const QString& HDReference) {
    // Appended before the cart is looked up, so an empty hditem remains when there is no store or
    // no such cart. This differs from the blocks inside it, which vanish when empty.
    pugi::xml_node hd = Parent.append_child("hditem");
    iPlaySysAudio* store = Tool().ToolPlaySysAudio.get();
    if (!store) return;
    enHDInfoLevel level = hiilFull;
    const std::shared_ptr<cHardDiskItem> cart = store->GetHDItem(HDReference, level);
    if (cart) addCartFields(hd, *cart, store);
}

// The returned node belongs to the shared document and is lost at the next call or reset, so the
// caller must copy it before then. It is a null node if the item could not be created.
pugi::xml_node LogItemToXML(const cLogItem& LogItem, bool IncludeHDItem) {
    pugi::xml_document& document = currentDocument();
    document.reset();
    pugi::xml_node item = document.append_child("item");
    if (!item) return {};
    // Rounded to a whole day first, so that a fraction in ItemDate cannot shift the times, which
    // come from the seconds alone.
    const double day = platform::vb::RoundHalfEven(LogItem.ItemDate);
    const QString start = DateTimeText(day, LogItem.EstimatedStartTime);
    const QString reference = DateTimeText(day, LogItem.ReferenceTime);
    // The attribute repeats the EstimatedStart element below. The reader takes the value from the
    // element and looks at no attribute.
    item.append_attribute("estimatedstart").set_value(start.toUtf8().constData());
    item.append_attribute("type").set_value(ItemTypeToName(LogItem.ItemType).toUtf8().constData());
    auto add = [&](const char* name, const QString& value, const QString& def) {
        AddElementUnlessDefault(item, name, value, def);
    };
    const QString zero = QStringLiteral("0");
    // For the volume duck positions -1 is the value left out, so a duck at 0 is written.
    const QString none = QStringLiteral("-1");
    add("Reference", LogItem.ReferenceString(), {});
    // The same text as ReferenceTime below; the reader has a setter for that name and passes over
    // this one.
    add("BaseDateTime", reference, {});
    add("EstimatedStart", start, {});
    // The end is not wrapped at midnight: a start of 86100 with a length of 600 gives 86700, which
    // DateTimeText writes as 00:05:00 on the next day.
    add("EstimatedEnd",
        DateTimeText(day, double(float(LogItem.EstimatedStartTime + LogItem.EstimatedLength))), {});
    add("EstimatedLength", FloatText(LogItem.EstimatedLength), zero);
    add("ScheduledLength", FloatText(LogItem.ScheduledLength), zero);
    add("ItemType", ItemTypeToName(LogItem.ItemType), QStringLiteral("empty"));
    add("ReferenceTime", reference, {});
    for (int16_t i = 1; i <= 3; ++i)
        add(QStringLiteral("Description%1").arg(i).toLatin1().constData(), LogItem.Description(i), {});
    add("ItemFlags", ItemFlagsToText(LogItem.ItemFlags), {});
    add("ItemStatus", ItemStatusToText(LogItem.ItemStatus), {});
    add("ItemReference", LogItem.ItemReference, {});
    add("SchedulerReference", LogItem.SchedulerReference, {});
    add("hdreference", LogItem.HDReference, {});
    // The cart block needs both a reference and the caller's wish. Leaving it out loses nothing
    // for the reader here, which has no setter for hditem.
    if (!LogItem.HDReference.isEmpty() && IncludeHDItem) CartToXML(item, LogItem.HDReference);
    add("voicestartoffset", FloatText(LogItem.VoiceStartOffset), zero);
    add("volumeduckstart", FloatText(LogItem.VolumeDuckStart), none);
    add("volumeduckend", FloatText(LogItem.VolumeDuckEnd), none);
    add("playatsweepervolume", intText(LogItem.PlayAtSweeperVolume), zero);
    add("studionotes", LogItem.Notes, {});
    add("webtext", LogItem.WebText, {});
    add("dabtext", LogItem.DABText, {});
    add("rdstext", LogItem.RDSText, {});
    add("precueoverride", FloatText(LogItem.PreCueOverride), zero);
    add("extrooverride", FloatText(LogItem.ExtroOverride), zero);
    add("earlyfadestart", FloatText(LogItem.EarlyFadeStart), zero);
    add("earlyfadelength", FloatText(LogItem.EarlyFadeLength), zero);
    add("autofadestart", FloatText(LogItem.AutoFadeStart), zero);
    add("autofadelength", FloatText(LogItem.AutoFadeLength), zero);
    // An ending type is written just for items with a cart. The default is empty, so "nonspecific"
    // is written too, unlike EndType in the cart block.
    if (!LogItem.HDReference.isEmpty()) add("hdendingtype", CartEndingToName(LogItem.ItemEndingType), {});
    add("actualendtype", EndTypeToName(LogItem.ActualEndType), {});
    add("scheduledendtype", EndTypeToName(LogItem.ScheduledEndType), {});
    return item;
}

// Entries that cannot be written do not stop the document: they are left out and counted in
// failed. Both counters may be null.
QByteArray LogDocumentText(const std::vector<std::shared_ptr<cLogItem>>& items, bool IncludeHDItem,
                           int32_t* failed, int32_t* leftOut) {
    pugi::xml_document document;
    leftOutCharacters() = 0;
    pugi::xml_node section = document.append_child("log").append_child("logsection");
    int32_t missed = 0;
    for (const auto& entry : items) {
        pugi::xml_node item = entry ? LogItemToXML(*entry, IncludeHDItem) : pugi::xml_node();
        // The copy is required, because the next LogItemToXML resets the document that owns item.
        // A null entry arrives here as a null node and counts as missed.
        if (!item || !section.append_copy(item)) ++missed;
    }
    // Frees the tree of the last item, which would otherwise stay in memory until the next write.
    // It must follow the loop, as item points into it.
    currentDocument().reset();
    if (failed) *failed = missed;
    if (leftOut) *leftOut = leftOutCharacters();
    ByteWriter writer;
    // The declaration must stay out: the reader keeps declarations as nodes and expects the log
    // element to be the very first one. Raw format adds no line breaks or indents between
    // elements.
    document.save(writer, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return writer.bytes;
}

// The carts are included in every saved document. On failure the reason, if wanted, comes from the
// file object.
bool SaveLogDocument(const QString& path, const std::vector<std::shared_ptr<cLogItem>>& items,
                     int32_t* failed, int32_t* leftOut, QString* reason) {
    platform::fs::FileReplacer file;
    // Each step runs when the one before succeeded, and Commit comes last. If Open fails, the
    // document is not built, so failed and leftOut keep the values the caller gave them.
    if (file.Open(path) && file.Write(LogDocumentText(items, true, failed, leftOut)) && file.Commit()) return true;
    // The error text is taken before Discard, while the file object still stands as the failed
    // step left it.
    if (reason) *reason = file.ErrorText();
    file.Discard();
    return false;
}

} // namespace orvale::XML
