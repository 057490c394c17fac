/*
 * Stores the three parts of an error and offers the description as the standard exception text as
 * well.
 */
#include "Common/Components/Datastores/AutomationError.h"

#include <utility>

namespace orvale {

AutomationError::AutomationError(int32_t number, std::string source, std::string description)
    : mNumber(number), mSource(std::move(source)), mDescription(std::move(description))
{
}

AutomationError::~AutomationError() = default;

const char* AutomationError::what() const noexcept
{
    // The pointer is valid only while this exception object lives.
    return mDescription.c_str();
}

} // namespace orvale
