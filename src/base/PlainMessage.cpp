/*
 * Turns an exception into text for the user that is not empty, even without a message.
 */
#include "base/PlainMessage.h"

#include "base/Errors.h"

namespace tarn {

std::string PlainMessage(const std::exception& error)
{
    const std::string message = error.what();
    return message.empty() ? FormatDot("Exception \"{}\"", ExceptClassName(error)) : message;
}

} // namespace tarn
