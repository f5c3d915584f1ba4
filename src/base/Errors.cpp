/*
 * Builds the texts of errors, from the system's last error code or from an exception's class and
 * message.
 */
#include "base/Errors.h"

#include "base/TypeName.h"

#include <cerrno>
#include <system_error>

namespace tarn {

EInternalError::EInternalError(std::string_view detail)
    : EError("Internal error occured. Please submit a bugreport providing this information to the developers: {}",
             detail)
{}

void OSCheck(bool condition, std::string_view place)
{
    if (condition)
        return;
    // Fetched before the error is put together, as other calls may change errno.
    const std::string reason = LastOSErrorText();
    throw place.empty() ? EOSError(reason) : EOSError("{}: {}", place, reason);
}

std::string LastOSErrorText()
{
    return std::generic_category().message(errno);
}

std::string ExceptClassName(const std::exception& error)
{
    // The reference makes typeid give the class that was thrown, not std::exception.
    return TypeName(typeid(error));
}

std::string ExceptMessage(const std::exception& error)
{
    std::string message = error.what();
    // Without a message, the class name is all there is to show, even for an EShortErrorMessage.
    if (message.empty())
        return FormatDot("Exception \"{}\"", ExceptClassName(error));
    if (dynamic_cast<const EShortErrorMessage*>(&error))
        return message;
    return FormatDot("Exception \"{}\":\n{}", ExceptClassName(error), message);
}

} // namespace tarn
