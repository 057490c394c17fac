// Cart numbers, locations and the names of a cart's files.
#include "adapter/CartStore.h"


#include "cartbank/cCartbank.h"
#include "components/helpers/FileHelper.h"
#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"

#include <QFile>
#include <algorithm>

namespace orvale {
namespace {

// A link file names one path on its first line; nothing longer is a path.
constexpr qint64 kLinkFileReadLimit = 32768;

// Takes the bytes up to the first CR or LF, or everything read when there is neither, and decodes
// them as code-page text. A file that cannot be opened gives empty text, the same as an empty
// first line.
QString firstLineOf(const QString& path) {
    QFile file(platform::paths::ToNative(path));
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.read(kLinkFileReadLimit);
    qsizetype end = bytes.size();
    for (qsizetype k = 0; k < bytes.size(); ++k) {
        if (bytes[k] == '\r' || bytes[k] == '\n') {
            end = k;
            break;
        }
    }
    return platform::codepage::FromAnsi(bytes.constData(), end);
}

} // namespace

// emptyInfo_ is packed from emptyWork_, so emptyWork_ has to stay declared before it in the class:
// members are initialised in declaration order.
CartStore::CartStore(std::shared_ptr<cCartbank> cartbank)
    : cartbank_(std::move(cartbank)), emptyWork_(MakeEmptyWorkRecord()),
      emptyInfo_(PackInfoRecord(emptyWork_)), fileOps_(std::make_shared<CartFileOperations>()) {}

void CartStore::SetFileOperations(std::shared_ptr<CartFileOperations> operations) {
    // Null brings back the default operations, so fileOps_ is never left empty.
    fileOps_ = operations ? std::move(operations) : std::make_shared<CartFileOperations>();
}

CartStore::~CartStore() { CloseLocations(); }

int16_t CartStore::CartLocationIndex(int32_t n) {
    // kLocations is the answer for every number outside the regular locations, negative ones
    // included.
    if (n < 0 || n > 10 * kCartsPerLocation) return kLocations;
    if (n == 0) return 0;
    // Taking 1 off first keeps a location's last cart inside it: number kCartsPerLocation gives 1,
    // and the next number gives 2.
    return int16_t((n - 1) / kCartsPerLocation + 1);
}

int32_t CartStore::RecordInLocation(int32_t n) {
    const int16_t i = CartLocationIndex(n);
    // Numbers past the tenth location count on from there, so the first of them is record 1.
    if (i == kLocations) return n - 10 * kCartsPerLocation;
    return n - (i - 1) * kCartsPerLocation;
}

int32_t CartStore::NumberCarts() const {
    if (!cartbank_) return 0;
    // The cart bank's figure is held within 0 and the store's maximum, since the location
    // arithmetic and number checks build on it.
    return std::clamp<int32_t>(cartbank_->NumberCarts, 0, kMaxNumberCarts);
}

int16_t CartStore::LastLocation() const { return CartLocationIndex(NumberCarts()); }

// Full locations come first and the last one holds the rest: with two full locations and 5 more
// carts, location 3 has 5. A store without carts has last location 0, so every share is 0.
int32_t CartStore::LocationShare(int16_t i) const {
    const int16_t last = LastLocation();
    if (i < 1 || i > last) return 0;
    if (i < last) return kCartsPerLocation;
    return NumberCarts() - (last - 1) * kCartsPerLocation;
}

bool CartStore::validNumber(int32_t n) const { return n >= 1 && n <= NumberCarts(); }

QString CartStore::LocationFolder(int32_t n) const {
    if (n > NumberCarts() || n < 0) return {};
    // Number 0 shares the folder of location kLocations here, although CartLocationIndex(0) is 0.
    if (n < 1 || n > 10 * kCartsPerLocation) return Location(kLocations).Folder;
    return Location(CartLocationIndex(n)).Folder;
}

QString CartStore::CartFileBase(int32_t n) const { return CartFileName(n, {}); }

QString CartStore::CartFileName(int32_t n, QLatin1StringView suffix) const {
    if (!validNumber(n)) return {};
    // Built in one piece: a walk over the store asks for every cart's name.
    const QString& folder = Location(CartLocationIndex(n)).Folder;
    int digits = 5;   // at least five, with leading zeros
    // One more digit for each power of ten from 100000 on: 123456 / 100000 is 1, which makes six
    // digits.
    for (int32_t rest = n / 100000; rest > 0; rest /= 10) ++digits;
    // The text starts uninitialised, so this length must match exactly what is written below; the
    // 4 is for "\\OVL".
    QString name(folder.size() + 4 + digits + suffix.size(), Qt::Uninitialized);
    QChar* out = std::copy(folder.cbegin(), folder.cend(), name.begin());
    for (const char c : {'\\', 'O', 'V', 'L'}) *out++ = QLatin1Char(c);
    // Digits are filled in from the right: 12 writes 2, 1, 0, 0, 0 and reads "00012".
    for (int32_t k = digits - 1, rest = n; k >= 0; --k, rest /= 10) out[k] = QLatin1Char(char('0' + rest % 10));
    out += digits;
    for (const char c : suffix) *out++ = QLatin1Char(c);
    return name;
}

QString CartStore::CartPictureFileName(int32_t n, int16_t k) const {
    const QString extension = cartbank_ ? cartbank_->PictureFileExtension : QString();
    const QString base = CartFileBase(n);
    // The first picture carries no number ("OVL00012.JPG"), the second is "OVL00012-2.JPG". For an
    // invalid cart the base is empty and only the dot and extension remain, so callers check the
    // number first.
    if (k <= 1) return base + QLatin1Char('.') + extension;
    return base + QLatin1Char('-') + QString::number(k) + QLatin1Char('.') + extension;
}

int16_t CartStore::CartPictureCount(int32_t n) const {
    if (!validNumber(n)) return 0;
    int16_t count = 0;
    // Counting stops at the first gap: with pictures 1, 2 and 4 the answer is 2. The upper bound
    // keeps count + 1 from going far beyond the 16-bit range.
    while (count < INT16_MAX && helpers::Files().FileExists(CartPictureFileName(n, int16_t(count + 1))))
        ++count;
    return count;
}

QString CartStore::CartLinkFileName(int32_t n) const { return linkFileOfBase(CartFileBase(n)); }

QString CartStore::linkFileOfBase(const QString& base) const {
    if (!cartbank_ || !cartbank_->AllowAudioFileLinking) return {};
    if (base.isEmpty()) return {};
    const QString link = base + QStringLiteral(".FLK");
    // A missing link file and an empty one both mean that there is no link.
    if (helpers::Files().FileLength(link) <= 0) return {};
    return firstLineOf(link);
}

bool CartStore::WriteLinkFile(int32_t n, const QString& linkedFile) const {
    if (!validNumber(n)) return false;
    QString path = linkedFile;
    // Quotes around a pasted path would otherwise be read back as part of the name.
    path.remove(QLatin1Char('"'));
    // One line: a line break would make the rest another line.
    path.remove(QLatin1Char('\r'));
    path.remove(QLatin1Char('\n'));
    return platform::fs::WriteAllAtomic(CartFileName(n, QLatin1StringView(".FLK")),
                                        platform::codepage::ToAnsi(path + QStringLiteral("\r\n")));
}

bool CartStore::RemoveLinkFile(int32_t n) const {
    if (!validNumber(n)) return false;
    const QString link = CartFileName(n, QLatin1StringView(".FLK"));
    // A link file that is not there counts as removed; one of length 0 is still deleted.
    return helpers::Files().FileLength(link) < 0 || platform::fs::RemoveFile(link);
}

QString CartStore::CartAudioFileName(int32_t n, bool IgnoreLinkedFiles) const {
    // Number 0 has no files: no name (CartFileName gives none outside the store).
    if (!IgnoreLinkedFiles && cartbank_ && cartbank_->AllowAudioFileLinking) {
        const QString linked = linkFileOfBase(CartFileBase(n));
        // The linked path is returned as it was read, without a check that the file exists.
        if (!linked.isEmpty()) return linked;
    }
    return CartFileName(n, QLatin1StringView(".WAV"));
}

// The .RTF file wins when both exist. With neither, the .RTF name is still returned and Found
// stays false, so callers must look at Found rather than at the name.
QString CartStore::CartNotesFileName(int32_t n, bool& Found) const {
    Found = false;
    if (!validNumber(n)) return {};
    const QString base = CartFileBase(n);
    const QString rtf = base + QStringLiteral(".RTF");
    if (helpers::Files().FileExists(rtf)) {
        Found = true;
        return rtf;
    }
    const QString txt = base + QStringLiteral(".TXT");
    if (helpers::Files().FileExists(txt)) {
        Found = true;
        return txt;
    }
    return rtf;
}

} // namespace orvale
