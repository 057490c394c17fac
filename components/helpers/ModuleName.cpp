/*
 * Holds one name pointer that is null until set; ModuleName() then falls back to the program's own
 * name.
 */
#include "components/helpers/ModuleName.h"
#include "platform/SystemInfo.h"

namespace orvale::helpers {
namespace {
const char*& storedName() {
    static const char* name = nullptr;
    return name;
}
} // namespace

QString ModuleName() {
    const char* name = storedName();
    return name ? QString::fromUtf8(name) : platform::sysinfo::ProgramName();
}

void SetModuleName(const char* name) { storedName() = name; }

} // namespace orvale::helpers
