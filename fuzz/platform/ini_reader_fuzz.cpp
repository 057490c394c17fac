// Any bytes as an INI file: the reader must neither crash nor lose its
// sections when the document is written back and read again.
#include "platform/IniFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using orvale::platform::ini::IniDocument;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    IniDocument doc = IniDocument::Parse(bytes);
    const QStringList sections = doc.Sections();
    for (const QString& section : sections)
        for (const QString& key : doc.Keys(section)) (void)doc.Value(section, key);

    const IniDocument again = IniDocument::Parse(doc.Serialize());
    if (again.Sections().size() != sections.size()) std::abort();

    // A write must read back as written (values are kept on one line).
    doc.SetValue(QStringLiteral("Fuzz"), QStringLiteral("Key"), QStringLiteral("value"));
    if (IniDocument::Parse(doc.Serialize()).Value(QStringLiteral("fuzz"), QStringLiteral("KEY")) !=
        QStringLiteral("value"))
        std::abort();
    if (!sections.isEmpty()) doc.RemoveSection(sections.front());
    return 0;
}
