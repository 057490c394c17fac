// The one error type of the data structure library.  Its classes report misuse
// the automation way, by raising a numbered error with a source ("class.member")
// and a description; here that is a C++ exception the caller catches.
#pragma once
#include "Common/Components/Datastores/export.h"

#include <cstdint>
#include <exception>
#include <string>

namespace orvale {

// Base of object-defined automation error numbers.
inline constexpr int32_t vbObjectError = -2147221504;

class HVDATASTORES_EXPORT AutomationError : public std::exception {
public:
    AutomationError(int32_t number, std::string source, std::string description);
    ~AutomationError() override;

    int32_t Number() const noexcept { return mNumber; }
    const std::string& Source() const noexcept { return mSource; }
    const std::string& Description() const noexcept { return mDescription; }
    const char* what() const noexcept override;

private:
    int32_t mNumber;
    std::string mSource;
    std::string mDescription;
};

} // namespace orvale
