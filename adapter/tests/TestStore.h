// A Cartbank under the test's machine root: every location in one folder,
// the profile "Profile1" in the registry, the store-wide settings file, and an
// adapter initialised on it.  Records are put into and read out of the list
// files byte for byte, past the adapter.
#pragma once
#include "adapter/CartStore.h"
#include "adapter/InfoRecord.h"
#include "adapter/cOrvalev2.h"
#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace orvale::components {
class DirectoryObject;
}

namespace orvale::testing {

struct TestStoreOptions {
    int32_t NumberCarts = 9999;
    QString Version = QStringLiteral("2.6");
    bool Initialise = true;
    // When set, locations 2 to 11 lie in this folder and only location 1 in
    // TestStore::Folder (a Cartbank spread over two folders).
    QString OtherLocationsFolder;
};

class TestStore {
public:
    static constexpr const char* Folder = "d:\\Carts";

    explicit TestStore(const TestStoreOptions& options = {});

    cOrvalev2& Adapter() { return *adapter_; }
    std::shared_ptr<cOrvalev2> Shared() { return adapter_; }
    CartStore& Store() { return adapter_->Store(); }

    QString ListFile(int16_t location) const;
    void PutRecord(int32_t n, const InfoWorkRecord& w);
    QByteArray RawRecord(int32_t n) const;

    // A used cart with a title and a length.
    static InfoWorkRecord Cart(const QString& title, float length = 10.0f);

private:
    std::shared_ptr<cOrvalev2> adapter_;
};

// A station directory with the user "editor" logged in (ORVALE_USERNAME is
// set to it), given to the store's root object: the store's edits are allowed.
std::shared_ptr<components::DirectoryObject> LogInEditor(TestStore& store);

// Runs work(0) .. work(count-1) in child processes at once and waits for
// them; the children's exit codes (work's result), -1 for one that did not
// exit normally.
std::vector<int> RunInChildren(int count, const std::function<int(int)>& work);

// A mono 8-bit PCM file at 8000 Hz of the given length, without chunks of
// information, every sample `sample`.
bool WriteTestWav(const QString& path, int seconds, char sample = char(0x80));

// Registry and settings file of profile "Profile1" with every location in
// `folder` (locations 2 to 11 in `otherLocations` when it is given).
void WriteProfile(const QString& folder, int32_t numberCarts, const QString& version,
                  const QString& otherLocations = QString());

} // namespace orvale::testing
