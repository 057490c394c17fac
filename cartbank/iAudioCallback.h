// Told by the program that hosts the cart controls that a cart has changed or
// should be shown.  Carts are named by their reference text.  The class's own
// bodies do nothing; the pad and the cart browser implement it.
#pragma once
#include "cartbank/export.h"
#include <QString>

namespace orvale {

class HVCARTBANK2_EXPORT iAudioCallback {
public:
    static constexpr char ClassId[] = "{3974A230-815A-4E95-981A-5737476C3676}";
    static constexpr char InterfaceId[] = "{9992EB09-286B-4853-978B-956505B6D391}";

    virtual ~iAudioCallback() = default;
    // The cart with this reference has been changed.
    virtual void HardDiskItemUpdated(const QString& HDRef) {}
    // The cart with this reference is to be shown.
    virtual void DisplayHardDiskItem(const QString& HDRef) {}
};

} // namespace orvale
