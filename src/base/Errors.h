#pragma once

#include "base/text/Format.h"

#include <exception>
#include <string>
#include <string_view>

namespace tarn {

/// Base of every error that the engine raises. A kind of error is declared as
/// `struct EFoo : EError { using EError::EError; };`.
class EError : public std::exception {
public:
    explicit EError(std::string message) : FMessage(std::move(message)) {}

    template <class TFirst, class... TRest>
    EError(TFormat<TFirst, TRest...> format, const TFirst& first, const TRest&... rest)
        : FMessage(FormatDot(format, first, rest...))
    {}

    const std::string& Message() const { return FMessage; }
    /// Lets a caller add what it knows (a URL, a position) and rethrow the same kind of error.
    void SetMessage(std::string message) { FMessage = std::move(message); }

    const char* what() const noexcept override { return FMessage.c_str(); }

private:
    std::string FMessage;
};

/// A broken assumption of our own code; never the fault of a file or of the user.
class EInternalError : public EError {
public:
    explicit EInternalError(std::string_view detail);

    template <class TFirst, class... TRest>
    EInternalError(TFormat<TFirst, TRest...> format, const TFirst& first, const TRest&... rest)
        : EInternalError(FormatDot(format, first, rest...))
    {}
};

struct ECheckFailed : EError {
    using EError::EError;
};

/// Base of the errors whose message is shown to the user without the class name.
struct EShortErrorMessage : EError {
    using EError::EError;
};

/// A text that does not hold the value it should.
struct EConvertError : EError {
    using EError::EError;
};

struct EListError : EError {
    using EError::EError;
};

struct EListsDifferentCount : EError {
    using EError::EError;
};

struct EVectorInvalidOp : EError {
    using EError::EError;
};

struct ETransformedResultInvalid : EVectorInvalidOp {
    using EVectorInvalidOp::EVectorInvalidOp;
};

/// A failed system call.
struct EOSError : EError {
    using EError::EError;
};

struct EStreamError : EError {
    using EError::EError;
};

/// The data ended before what was to be read.
struct EReadError : EStreamError {
    using EStreamError::EStreamError;
};

struct EWriteError : EStreamError {
    using EStreamError::EStreamError;
};

struct EFOpenError : EStreamError {
    using EStreamError::EStreamError;
};

struct EFCreateError : EStreamError {
    using EStreamError::EStreamError;
};

/// Raises ECheckFailed unless the condition holds.
inline void Check(bool condition, std::string_view message)
{
    if (!condition)
        throw ECheckFailed(std::string(message));
}

/// Raises EOSError, with the text of the last system error after `place`, unless the condition holds.
void OSCheck(bool condition, std::string_view place = {});

/// The system's text for the last failed call of this thread.
std::string LastOSErrorText();

/// The name of the error's class, without its namespace.
std::string ExceptClassName(const std::exception& error);

/// The error as the user is to read it: its class name and its message.
std::string ExceptMessage(const std::exception& error);

} // namespace tarn
