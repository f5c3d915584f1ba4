#pragma once

#include "base/Errors.h"
#include "base/text/Strings.h"

#include <functional>

namespace tarn {

struct EInvalidParams : EShortErrorMessage {
    using EShortErrorMessage::EShortErrorMessage;
};

struct EInvalidShortOption : EInvalidParams {
    using EInvalidParams::EInvalidParams;
};

struct EInvalidLongOption : EInvalidParams {
    using EInvalidParams::EInvalidParams;
};

struct EWrongOptionArgument : EInvalidParams {
    using EInvalidParams::EInvalidParams;
};

struct EExcessiveOptionArgument : EWrongOptionArgument {
    using EWrongOptionArgument::EWrongOptionArgument;
};

struct EMissingOptionArgument : EWrongOptionArgument {
    using EWrongOptionArgument::EWrongOptionArgument;
};

enum class TOptionArgument {
    oaNone,
    /// Only as "--name=value".
    oaOptional,
    /// After "=", or as the next parameter, whatever that looks like.
    oaRequired,
    /// That many parameters after the option.
    oaRequired2Separate,
    oaRequired3Separate,
    oaRequired4Separate,
    oaRequired5Separate,
    oaRequired6Separate,
    oaRequired7Separate,
    oaRequired8Separate,
    oaRequired9Separate
};

struct TOption {
    /// 0 for none.
    char Short = 0;
    /// Without the dashes; empty for none.
    std::string_view Long;
    TOptionArgument Argument = TOptionArgument::oaNone;
};

struct TParsedOption {
    /// Index in the table of options.
    size_t OptionNum = 0;
    std::optional<std::string> Argument;
    /// Those of oaRequired2Separate and its kin, from index 0.
    TTarnStringList SeparateArgs;
};

using TOptionProc = std::function<void(const TParsedOption& option)>;

/// A command line; item 0 is the program. Each part of a program parses its own options out of it, and what is left
/// in the end are the plain arguments.
class TParameters : public TTarnStringList {
public:
    using TTarnStringList::TTarnStringList;

    /// The number of parameters after the program.
    size_t High() const { return empty() ? 0 : size() - 1; }

    /// These raise EInvalidParams.
    void CheckHigh(size_t count) const;
    void CheckHighAtLeast(size_t count) const;
    void CheckHighAtMost(size_t count) const;

    bool IsPresent(std::initializer_list<std::string_view> names) const;

    /// Reports each option up to a "--", and removes it with its arguments. Short options may be joined: "-hw 5".
    /// With `parseOnlyKnownOptions`, unknown and joined options and the "--" stay for the next parser; without it an
    /// unknown option raises.
    void Parse(std::span<const TOption> options, const TOptionProc& optionProc, bool parseOnlyKnownOptions = false);
};

/// This program's command line; `main` fills it.
extern TParameters Parameters;

/// One entry of a help text, without a final line end: the description is broken into a column beside the name.
std::string OptionDescription(std::string_view name, std::string_view description);

} // namespace tarn
