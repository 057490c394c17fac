// The value the data structures hold: a small automation variant.  An object
// is held by reference (the same object, shared), every other kind of value is
// held as a copy, so copying a Variant is exactly the library's storage rule.
#pragma once
#include "Common/Components/Datastores/export.h"

#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <variant>

namespace orvale {

// Base of every object a Variant can refer to; the library's own classes are
// objects too, so a list node or a stack can itself be stored as a value.
class HVDATASTORES_EXPORT AutomationObject {
public:
    virtual ~AutomationObject();
};

using ObjectRef = std::shared_ptr<AutomationObject>;

// Kinds without a C++ type of their own.
struct VariantNull {
    bool operator==(const VariantNull&) const = default;
};
struct VariantCurrency {
    int64_t scaled = 0;     // units of 1/10000
    bool operator==(const VariantCurrency&) const = default;
};
struct VariantDate {
    double days = 0.0;      // days since 30 December 1899
    bool operator==(const VariantDate&) const = default;
};

// Variant type numbers as the automation world counts them.
enum VariantKind : int16_t {
    vkEmpty = 0, vkNull = 1, vkInteger = 2, vkLong = 3, vkSingle = 4, vkDouble = 5,
    vkCurrency = 6, vkDate = 7, vkString = 8, vkObject = 9, vkBoolean = 11, vkByte = 17
};

class Variant {
public:
    // The alternatives, in the order of kindOf() below.
    using Value = std::variant<std::monostate, VariantNull, int16_t, int32_t, float, double,
                               VariantCurrency, VariantDate, std::u16string, ObjectRef, bool, uint8_t>;

    Variant() = default;                                   // Empty
    Variant(VariantNull v) : mValue(v) {}
    Variant(bool v) : mValue(v) {}
    Variant(uint8_t v) : mValue(v) {}
    Variant(int16_t v) : mValue(v) {}
    Variant(int32_t v) : mValue(v) {}
    Variant(float v) : mValue(v) {}
    Variant(double v) : mValue(v) {}
    Variant(VariantCurrency v) : mValue(v) {}
    Variant(VariantDate v) : mValue(v) {}
    Variant(std::u16string v) : mValue(std::move(v)) {}
    Variant(const char16_t* v) : mValue(std::u16string(v)) {}
    Variant(const char*) = delete;                         // would silently become a Boolean
    Variant(std::nullptr_t) : mValue(ObjectRef()) {}      // the object Nothing
    template <class T>
        requires std::derived_from<T, AutomationObject>
    Variant(std::shared_ptr<T> object) : mValue(ObjectRef(std::move(object))) {}

    VariantKind Kind() const { return kKinds[mValue.index()]; }
    bool IsEmpty() const { return mValue.index() == 0; }
    // True for any object value, Nothing included (as the run-time's IsObject).
    bool IsObject() const { return std::holds_alternative<ObjectRef>(mValue); }
    // The object held, or nothing when the value is not an object.
    ObjectRef Object() const
    {
        const ObjectRef* o = std::get_if<ObjectRef>(&mValue);
        return o ? *o : ObjectRef();
    }
    const Value& value() const { return mValue; }

    // Values compare by kind and content; objects by identity.
    bool operator==(const Variant&) const = default;

private:
    static constexpr VariantKind kKinds[] = {vkEmpty, vkNull,     vkInteger, vkLong,   vkSingle, vkDouble,
                                             vkCurrency, vkDate,  vkString,  vkObject, vkBoolean, vkByte};
    Value mValue;
};

} // namespace orvale
