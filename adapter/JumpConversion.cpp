/*
 * Turns the older jump-button lists into the bytes of a jump-button file. ConvertJumpsList reads a
 * binary list and hands its bytes to JumpsListToJumpButtons, while ConvertIniJumps looks up
 * numbered keys and collects its buttons itself. On both paths MakeJumpButton fills each record
 * and WriteAllAtomic puts the finished bytes in place. The functions share no state, so the two
 * conversions do not depend on each other's order.
 */
#include "adapter/JumpConversion.h"

#include "adapter/CartReference.h"

#include "cartbank/wav/MultimediaAPI.h"
#include "components/helpers/FileHelper.h"
#include "components/helpers/RegistryHelper.h"
#include "Common/General/TextTrim.h"
#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/VbText.h"

#include <QFile>
#include <cmath>
#include <cstring>

namespace orvale {
namespace {

// The record buffer in JumpsListToJumpButtons is laid out as 4 + 25 + 4 = 33 bytes, so these two
// sizes have to change together.
constexpr int kOldRecordSize = 33;
constexpr int kOldDescriptionSize = 25;

// Copies the struct's memory as it stands, so the layout of tyJumpButton is the layout of the
// file.
QByteArray buttonBytes(const tyJumpButton& button) {
    return QByteArray(reinterpret_cast<const char*>(&button), sizeof button);
}

} // namespace

tyJumpButton MakeJumpButton(const QString& caption, const QString& destination) {
    tyJumpButton b;
    MultimediaAPI::SetFieldText(b.Caption, caption);
    MultimediaAPI::SetFieldText(b.Destination, destination);
    // Blanks, not zero bytes, mark these two fields as empty in the file.
    std::memset(b.Icon, ' ', sizeof b.Icon);
    std::memset(b.Reserved, ' ', sizeof b.Reserved);
    return b;
}

QByteArray JumpsListToJumpButtons(const QByteArray& jumpsList) {
    // The record count rounds halves to even, as the older system counted.
    const double records = platform::vb::RoundHalfEven(double(jumpsList.size()) / kOldRecordSize);
    // The limit is applied while the value is still a double, before it is narrowed. A tail of 17
    // bytes or more counts as a record and a shorter one is dropped: 83 bytes / 33 = 2.52 gives 3
    // records, 82 / 33 = 2.48 gives 2.
    const int32_t count = int32_t(std::min<double>(records, kMaxJumpButtons));
    QByteArray out;
    out.reserve(qsizetype(count) * qsizetype(sizeof(tyJumpButton)));
    for (int32_t k = 0; k < count; ++k) {
        // A last record cut short reads its missing bytes as blanks and zeros.
        char record[kOldRecordSize];
        std::memset(record, 0, 4);
        std::memset(record + 4, ' ', kOldDescriptionSize);
        std::memset(record + 4 + kOldDescriptionSize, 0, 4);
        const qsizetype from = qsizetype(k) * kOldRecordSize;
        // With 83 bytes the third record starts at 66 and has 17 bytes left: the cart number and
        // 13 characters of the description. The rest keeps the defaults set above.
        const qsizetype available = std::min<qsizetype>(kOldRecordSize, jumpsList.size() - from);
        if (available > 0) std::memcpy(record, jumpsList.constData() + from, size_t(available));
        int32_t cartNumber;
        std::memcpy(&cartNumber, record, 4);
        const QString description =
            TrimBlanks(platform::codepage::FromAnsi(record + 4, kOldDescriptionSize));
        out.append(buttonBytes(MakeJumpButton(description, QString::number(cartNumber))));
    }
    return out;
}

bool ConvertJumpsList(const QString& oldListPath, const QString& newJumpFilePath) {
    if (!(helpers::Files().FileLength(oldListPath) > 0)) return true;
    QFile file(platform::paths::ToNative(oldListPath));
    if (!file.open(QIODevice::ReadOnly)) return false;
    // Bytes past the largest button count would be ignored by the conversion, so they are not
    // read.
    const QByteArray old = file.read(qint64(kMaxJumpButtons) * kOldRecordSize);
    // The length was above zero a moment ago, so an empty read means failure, and no new file is
    // written.
    if (old.isEmpty()) return false;
    return platform::fs::WriteAllAtomic(newJumpFilePath, JumpsListToJumpButtons(old));
}

bool ConvertIniJumps(const QString& iniFileName, const QString& newJumpFilePath) {
    // A name without a folder is a file of the Windows folder.
    QString iniFile = iniFileName;
    if (!iniFile.contains(QLatin1Char('\\')) && !iniFile.contains(QLatin1Char('/')))
        iniFile = helpers::Files().SpecialFolder(36) + QLatin1Char('\\') + iniFileName;

    const QString section = QStringLiteral("CartBank");
    const auto ini = platform::ini::IniDocument::Load(iniFile);
    if (!ini) return true;   // an unreadable file names no buttons
    // A missing or blank key counts as 0, and fractions are cut towards zero, so 12.9 becomes 12.
    auto number = [&](const QString& key) {
        const QString value = ini->Value(section, key).value_or(QString()).trimmed();
        return value.isEmpty() ? 0 : WholeNumber(std::trunc(platform::vb::Val(value)));
    };
    const int32_t count = std::min(number(QStringLiteral("NumberCartJumpButtons")), kMaxJumpButtons);
    if (count <= 0) return true;

    QByteArray out;
    out.reserve(qsizetype(count) * qsizetype(sizeof(tyJumpButton)));
    // Keys are numbered from 1. A number without keys still yields a button, with a blank caption
    // and destination "0", so the later buttons keep their positions.
    for (int32_t n = 1; n <= count; ++n) {
        const QString prefix = QString::number(n);
        const int32_t cartNumber = number(prefix + QStringLiteral("JumpCartNumber"));
        const QString description =
            ini->Value(section, prefix + QStringLiteral("JumpDescription")).value_or(QString());
        out.append(buttonBytes(MakeJumpButton(TrimBlanks(description), QString::number(cartNumber))));
    }
    return platform::fs::WriteAllAtomic(newJumpFilePath, out);
}

} // namespace orvale
