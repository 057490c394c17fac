// Creation, destruction and the simple properties of the adapter.
#include "adapter/cOrvalev2.h"
#include "Common/General/DebugLog.h"

#include "cartbank/cAudioSettings.h"
#include "cartbank/cCartbank.h"
#include "components/helpers/GeneralHelper.h"
#include "components/helpers/RegistryHelper.h"
#include "engine/core/cOrvale3.h"
#include "Common/General/TextTrim.h"
#include "platform/InstallPaths.h"

#include <QFileInfo>
#include <QFile>

namespace orvale {
namespace {

// The real folder this library was loaded from (links resolved).
QString libraryFolder() { return platform::install::CodeFolder(reinterpret_cast<const void*>(&libraryFolder)); }

} // namespace

QString AdapterInstallFolder() {
    // A value of blanks alone is trimmed to nothing and counts as missing. The registry is read on
    // every call, so a changed path takes effect at once.
    const QString stored = TrimBlanks(helpers::Registry().ReadRegistryString(
        helpers::HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Halvern\\Orvale v3"),
        QStringLiteral("InstallationPath"), QString()));
    return stored.isEmpty() ? libraryFolder() : stored;
}

// Members are built in the order the class declares them. cartbank_ must stay ahead of store_,
// which is given it, and cartChunkWired_ must stay after store_, because its initialiser already
// uses the store.
cOrvalev2::cOrvalev2()
    : cartbank_(std::make_shared<cCartbank>()), audioSettings_(std::make_shared<cAudioSettings>()),
      orvale3_(std::make_shared<cOrvale3>()), store_(std::make_unique<CartStore>(cartbank_)) {}

cOrvalev2::~cOrvalev2() {
    // The list files close before the configuration they were opened from goes.
    store_.reset();
    // This gives up only the adapter's share; a caller still holding the pointer from CartBank()
    // keeps the object alive.
    cartbank_.reset();
    audioSettings_.reset();
    orvale3_.reset();
}

DebugLevel cOrvalev2::DebugMode() const { return helpers::General().ProcessDebugLevel(); }

void cOrvalev2::SetDebugMode(DebugLevel level) { helpers::General().SetProcessDebugLevel(level); }

// A null pointer is ignored and the present settings stay.
void cOrvalev2::SetAudioSettings(std::shared_ptr<cAudioSettings> settings) {
    if (settings) audioSettings_ = std::move(settings);
}

void cOrvalev2::SetOrvale3(std::shared_ptr<cOrvale3> root) {
    if (root) orvale3_ = std::move(root);
}

// The copy is newly built and takes over none of this adapter's settings, reference or shared
// objects. Any exception is logged and becomes a null pointer, which callers must check for.
std::shared_ptr<iPlaySysAudio> cOrvalev2::EmptyCopy() const {
    try {
        return std::make_shared<cOrvalev2>();
    } catch (...) {
        LogEscapedError("cOrvalev2.EmptyCopy");
        return nullptr;
    }
}

} // namespace orvale
