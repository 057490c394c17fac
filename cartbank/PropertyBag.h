// The container's property store of a window control: one value per key, a
// value equal to its default not stored, a missing key read as its default.
#pragma once
#include "cartbank/export.h"
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace orvale {

class HVCARTBANK2_EXPORT iPropertyBag {
public:
    virtual ~iPropertyBag();
    virtual QVariant ReadProperty(const QString& Name, const QVariant& DefaultValue) = 0;
    // False when the value could not be stored.
    virtual bool WriteProperty(const QString& Name, const QVariant& Value, const QVariant& DefaultValue) = 0;
};

// A property store in memory (a host keeps its Values wherever it likes).
// Keys are compared exactly.
class HVCARTBANK2_EXPORT cPropertyBag : public iPropertyBag {
public:
    QVariantMap Values;
    QVariant ReadProperty(const QString& Name, const QVariant& DefaultValue) override;
    bool WriteProperty(const QString& Name, const QVariant& Value, const QVariant& DefaultValue) override;
};

} // namespace orvale
