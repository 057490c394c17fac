// The in-memory property store.
#include "cartbank/PropertyBag.h"

namespace orvale {

iPropertyBag::~iPropertyBag() = default;

QVariant cPropertyBag::ReadProperty(const QString& Name, const QVariant& DefaultValue) {
    const auto it = Values.constFind(Name);
    return it == Values.constEnd() ? DefaultValue : *it;
}

bool cPropertyBag::WriteProperty(const QString& Name, const QVariant& Value, const QVariant& DefaultValue) {
    // Writing the default erases any earlier value, so a later read that passes a different
    // default gets that default, not the one written here.
    if (Value == DefaultValue)
        Values.remove(Name);
    else
        Values.insert(Name, Value);
    return true;
}

} // namespace orvale
