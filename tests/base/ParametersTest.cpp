/*
 * Checks how a command line is parsed into options, which are reported and removed, and
 * parameters, which stay in the list. Most cases go through one helper that turns the outcome into
 * a string, with errors as their message. The rest cover counting and finding parameters and the
 * layout of help text.
 */
#include "base/Parameters.h"

#include "support/Errors.h"

namespace tarn {
namespace {

// A parsed option names its entry by its index in this table. The last one has no short letter.
constexpr TOption Options[] = {
    {'h', "help", TOptionArgument::oaNone},
    {'w', "width", TOptionArgument::oaRequired},
    {'r', "range", TOptionArgument::oaRequired3Separate},
    {0, "log", TOptionArgument::oaOptional},
};

/// The options that were reported, then "|" and the parameters that are left; or the message of the error.
std::string Parsed(std::string_view commandLine, bool onlyKnown = false)
{
    // The program's name starts with a dash here, to show that the parser passes over the first
    // entry.
    TParameters parameters{"-program"};
    for (const std::string_view parameter : CreateTokens(commandLine))
        parameters.emplace_back(parameter);

    std::string reported;
    const auto report = [&](const TParsedOption& option) {
        // The colon tells an empty argument, "width:", from none, "log". Separate arguments follow
        // the name directly, as in "rangea,-b,c".
        reported += FormatDot("{}{}{} ", Options[option.OptionNum].Long, option.Argument ? ":" + *option.Argument : "",
                              GlueStrings(option.SeparateArgs, ","));
    };
    try {
        parameters.Parse(Options, report, onlyKnown);
    } catch (const EInvalidParams& error) {
        return ExceptMessage(error);
    }
    return reported + "|" + GlueStrings(std::span(parameters).subspan(1), " ");
}

TEST(Parameters, ParsesAndRemovesOptions)
{
    // An argument starts after the first "=", so "--width=1=2" gives "1=2". A required argument
    // takes the next word even if that looks like an option, while an optional one counts only
    // after "=". A lone "-" is a parameter, and the first "--" is removed and ends the options.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"a -h - b", "help |a - b"},
        {"--width=1=2 --width 3 -w=", "width:1=2 width:3 width: |"},
        {"--width --help", "width:--help |"},
        {"-hw 5", "help width:5 |"},
        {"-r a -b c d", "rangea,-b,c |d"},
        {"--log a --log=b", "log log:b |a"},
        {"-- -h --", "|-h --"},
        {"-w", "Missing argument for option -w"},
        {"--help=1", "Excessive argument for option --help"},
        {"--=1", "Invalid empty parameter \"--=1\""},
        {"--Help=1", "Invalid long option \"--Help=1\""},
        {"-hş", "Invalid short option character \"ş\" in parameter \"-hş\""},
        {"-r a b", "Not enough arguments for option -r, this option needs 3 arguments but we have only 2"},
    };
    for (const auto& [commandLine, result] : cases)
        EXPECT_EQ(Parsed(commandLine), result);

    EXPECT_THAT(Parsed("-wh"), testing::StartsWith("Missing argument for short option -w;"));
    EXPECT_THAT(Parsed("--range=1"), testing::StartsWith("Option --range requires 3 arguments"));
}

TEST(Parameters, LeavesWhatItDoesNotKnowForTheNextParser)
{
    // The group "-hw" stays whole although both letters are known, and "--" stays too, so that the
    // next parser also stops there.
    EXPECT_EQ(Parsed("--other -x -hw -h -- --help", true), "help |--other -x -hw -- --help");
}

TEST(Parameters, ChecksTheirCount)
{
    const TParameters parameters{"program", "a", "b"};
    // The limit is the index of the last parameter, not their number: here 2, as the program's
    // name is at 0.
    EXPECT_NO_THROW(parameters.CheckHigh(2));
    EXPECT_ERROR(parameters.CheckHigh(1), EInvalidParams, "Expected 1 less parameter");
    EXPECT_ERROR(parameters.CheckHigh(4), EInvalidParams, "Expected 2 more parameters");
    EXPECT_TRUE(parameters.IsPresent({"x", "b"}));
    EXPECT_FALSE(parameters.IsPresent({"program"}));
}

TEST(Parameters, DescriptionsStandInAColumn)
{
    const std::string indent(24, ' ');
    EXPECT_EQ(OptionDescription("-h / --help", "Show\nhelp."), "  -h / --help           Show\n" + indent + "help.");
    // Two spaces and 22 characters fill the 24 columns, so the text moves to the next line.
    EXPECT_EQ(OptionDescription("--twenty-two-character", "Text"), "  --twenty-two-character\n" + indent + "Text");
}

} // namespace
} // namespace tarn
