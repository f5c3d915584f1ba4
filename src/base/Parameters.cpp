/*
 * Takes options out of a command line in place and checks how many parameters remain. Parse hands
 * the list to a short-lived parser that walks it once from item 1: a parameter that is an option
 * is removed, then its arguments, and then the callback gets the result. Errors are thrown in the
 * middle of this walk, so options before the bad one may already be removed and reported.
 */
#include "base/Parameters.h"

#include "base/Lists.h"
#include "base/text/Unicode.h"

namespace tarn {

TParameters Parameters;

namespace {

using enum TOptionArgument;

// `count` is the difference, which callers make sure is above 0: 1 parameter where 3 are needed
// gives "Expected 2 more parameters".
[[noreturn]] void RaiseExpected(size_t count, std::string_view moreOrLess)
{
    throw EInvalidParams("Expected {} {} parameter{}", count, moreOrLess, count == 1 ? "" : "s");
}

// Relies on the order of the enumerators: oaRequired2Separate comes right after oaRequired, so it
// gives 1 + 1 = 2, and oaRequired9Separate gives 8 + 1 = 9. A new kind in between would shift the
// counts.
size_t SeparateArgsCount(TOptionArgument kind)
{
    return kind >= oaRequired2Separate ? static_cast<size_t>(kind) - static_cast<size_t>(oaRequired) + 1 : 0;
}

// Lives for one Parse call and refers to that call's arguments. FAt moves only past parameters
// that stay, since removing one brings the next into its place.
class TOptionParser {
public:
    TOptionParser(TParameters& parameters, std::span<const TOption> options, const TOptionProc& optionProc,
                  bool onlyKnown)
        : FParameters(parameters), FOptions(options), FOptionProc(optionProc), FOnlyKnown(onlyKnown)
    {}

    void Run()
    {
        while (!AtEnd() && FParameters[FAt] != "--")
            if (!ParseOption(FParameters[FAt]))
                ++FAt;

        // What follows the "--" is not looked at, so a "-x" there stays as a plain argument.
        if (!AtEnd() && !FOnlyKnown)
            Take();
    }

private:
    bool AtEnd() const { return FAt >= FParameters.size(); }

    std::string Take()
    {
        // Moved out before the erase, which shifts the later items down onto this place.
        std::string parameter = std::move(FParameters[FAt]);
        FParameters.erase(FParameters.begin() + static_cast<ptrdiff_t>(FAt));
        return parameter;
    }

    /// False when the parameter is not ours, and stays. It is a copy, because the list changes.
    // NOLINTNEXTLINE(performance-unnecessary-value-param)
    bool ParseOption(const std::string parameter)
    {
        // A lone "-" is left as a plain argument.
        if (parameter.size() < 2 || parameter[0] != '-')
            return false;

        const bool isLong = parameter[1] == '-';
        // The name ends at the first "=": "--size=a=b" has the name "size" and the argument "a=b".
        const size_t equals = parameter.find('=');
        const std::string_view name = std::string_view(parameter).substr(0, equals).substr(isLong ? 2 : 1);
        if (name.empty())
            throw EInvalidParams("Invalid empty parameter \"{}\"", parameter);

        const auto optionNum = isLong ? FindLong(name, parameter) : ParseShortGroup(name, parameter);
        if (!optionNum)
            return false;

        TParsedOption option;
        option.OptionNum = *optionNum;
        // "--name=" gives an empty argument, which counts as given; only without a "=" is there
        // none.
        if (equals != std::string::npos)
            option.Argument = parameter.substr(equals + 1);
        // The option itself goes first, so that FAt is at its arguments when they are taken.
        // `name` stays valid, as it views the copy and not the list.
        Take();
        TakeArguments(option, isLong ? FormatDot("--{}", name) : FormatDot("-{}", name.back()));
        FOptionProc(option);
        return true;
    }

    std::optional<size_t> FindLong(std::string_view name, std::string_view parameter) const
    {
        for (size_t i = 0; i < FOptions.size(); ++i)
            if (FOptions[i].Long == name)
                return i;
        if (!FOnlyKnown)
            throw EInvalidLongOption("Invalid long option \"{}\"", parameter);
        return std::nullopt;
    }

    std::optional<size_t> FindShort(char32_t letter, std::string_view parameter) const
    {
        // A Short of 0 means that the option has no letter, so a null character in the parameter
        // must not match it.
        for (size_t i = 0; i < FOptions.size(); ++i)
            if (letter != 0 && static_cast<char32_t>(FOptions[i].Short) == letter)
                return i;
        if (!FOnlyKnown)
            throw EInvalidShortOption("Invalid short option character \"{}\" in parameter \"{}\"",
                                      letter == 0 ? "#0 (null char)" : UnicodeCharToString(letter), parameter);
        return std::nullopt;
    }

    /// Reports all options of the group but the last, which alone may have arguments, and returns that one.
    std::optional<size_t> ParseShortGroup(std::string_view letters, std::string_view parameter) const
    {
        if (FOnlyKnown && letters.size() > 1)
            return std::nullopt;

        std::vector<std::optional<size_t>> group;
        // All letters are looked up before the first is reported, so an unknown one raises before
        // any callback for this group.
        while (!letters.empty())
            group.push_back(FindShort(UnicodeStringNextChar(letters), parameter));

        for (size_t i = 0; i + 1 < group.size(); ++i) {
            // This item has a value: an unknown letter has raised in FindShort, and with only
            // known options there is a single letter, for which the loop does not run.
            const TOption& option = FOptions[*group[i]];
            if (option.Argument >= oaRequired)
                throw EMissingOptionArgument("Missing argument for short option -{}; when combining short options only "
                                             "the last option can have an argument",
                                             option.Short);
            FOptionProc({*group[i], {}, {}});
        }
        return group.back();
    }

    void TakeArguments(TParsedOption& option, std::string_view name)
    {
        const TOptionArgument kind = FOptions[option.OptionNum].Argument;
        if (kind == oaNone && option.Argument)
            throw EExcessiveOptionArgument("Excessive argument for option {}", name);

        if (kind == oaRequired && !option.Argument) {
            if (AtEnd())
                throw EMissingOptionArgument("Missing argument for option {}", name);
            option.Argument = Take();
        }

        const size_t count = SeparateArgsCount(kind);
        if (count > 0 && option.Argument)
            throw EExcessiveOptionArgument("Option {} requires {} arguments, you cannot give them using the form "
                                           "--option=argument, you must give all the arguments as separate parameters",
                                           name, count);
        // Each Take brings the next argument to FAt, so they keep their order. When they run out,
        // those taken before are already gone from the list.
        for (size_t taken = 0; taken < count; ++taken) {
            if (AtEnd())
                throw EMissingOptionArgument(
                    "Not enough arguments for option {}, this option needs {} arguments but we have only {}", name,
                    count, taken);
            option.SeparateArgs.push_back(Take());
        }
    }

    TParameters& FParameters;
    std::span<const TOption> FOptions;
    const TOptionProc& FOptionProc;
    bool FOnlyKnown;
    size_t FAt = 1;
};

} // namespace

void TParameters::CheckHigh(size_t count) const
{
    CheckHighAtLeast(count);
    CheckHighAtMost(count);
}

void TParameters::CheckHighAtLeast(size_t count) const
{
    // Compared before subtracting, because the counts are unsigned and would wrap below 0.
    if (High() < count)
        RaiseExpected(count - High(), "more");
}

void TParameters::CheckHighAtMost(size_t count) const
{
    if (High() > count)
        RaiseExpected(High() - count, "less");
}

bool TParameters::IsPresent(std::initializer_list<std::string_view> names) const
{
    // Item 0, the program, is not compared. Unlike in Parse, a "--" does not end the search.
    for (size_t i = 1; i < size(); ++i)
        if (Contains(names, (*this)[i]))
            return true;
    return false;
}

void TParameters::Parse(std::span<const TOption> options, const TOptionProc& optionProc, bool parseOnlyKnownOptions)
{
    TOptionParser(*this, options, optionProc, parseOnlyKnownOptions).Run();
}

std::string OptionDescription(std::string_view name, std::string_view description)
{
    constexpr size_t NameColumnWidth = 24;
    constexpr size_t DescriptionWidth = 51;
    const std::string indent(NameColumnWidth, ' ');

    std::string text = FormatDot("  {}", name);
    const size_t length = StringLength(text);
    // A name of length 10 makes 12 with its two spaces and is padded by 12 more; from 24 on, the
    // description starts on a new line, in the same column.
    text += length < NameColumnWidth ? indent.substr(length) : "\n" + indent;
    return text + BreakLine(description, DescriptionWidth, WhiteSpaces, "\n", indent);
}

} // namespace tarn
