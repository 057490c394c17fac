/*
 * Turns each secret into the byte strings it could be stored as, then reads the files below the
 * machine root and lists those containing one of them. The secrets must not be empty, since an
 * empty byte string is found in every file.
 */
#include "testsupport/SecretScan.h"
#include "platform/CodePage.h"
#include "testsupport/TestRoot.h"
#include <QDir>
#include <QDirIterator>
#include <QFile>

namespace orvale::testing {

QStringList FilesHolding(const QStringList& secrets) {
    std::vector<QByteArray> forms;
    for (const QString& secret : secrets) {
        QByteArray utf16;
        // Low byte first and without a byte order mark: "A" becomes 41 00.
        for (QChar c : secret) utf16.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
        forms.push_back(secret.toUtf8());
        forms.push_back(utf16);
        forms.push_back(platform::codepage::ToAnsi(secret));
    }
    QStringList found;
    const QDir root(MachineRoot());
    QDirIterator it(root.path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QByteArray bytes = file.readAll();
        for (const QByteArray& form : forms) {
            if (bytes.contains(form)) {
                found << root.relativeFilePath(path);
                break;
            }
        }
    }
    return found;
}

} // namespace orvale::testing
