#include "x3d/io/ValueParsing.h"

#include "base/Log.h"
#include "base/Parallel.h"
#include "base/os/Memory.h"
#include "base/text/Format.h"
#include "base/xml/XMLDocument.h"
#include "images/Image.h"
#include "math/NonFinite.h"
#include "x3d/fields/PixelColor.h"
#include "x3d/fields/VisitField.h"
#include "x3d/io/Lexer.h"
#include "x3d/io/Reader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <span>
#include <utility>

namespace tarn {

using enum TX3DToken;

namespace {

bool ParseBool(TX3DLexer& lexer)
{
    const bool isDigit = lexer.Token() == vtInteger && (lexer.TokenInteger() == 0 || lexer.TokenInteger() == 1);
    if (!isDigit && !lexer.TokenIsKeyword({TX3DKeyword::vkTRUE, TX3DKeyword::vkFALSE}))
        lexer.RaiseExpected("boolean constant (TRUE, FALSE)");
    if (isDigit && lexer.Version().Major > 1)
        WritelnWarning("X3D", "In X3D and VRML >= 2.0 you cannot express boolean values as 0 (instead of FALSE) or 1 "
                              "(instead of TRUE)");

    const bool value = isDigit ? lexer.TokenInteger() == 1 : lexer.TokenIsKeyword(TX3DKeyword::vkTRUE);
    lexer.NextToken();
    return value;
}

/// What an integer out of 32-bit range is read as: -1 in most fields, and in a field of indexes one that names nothing
/// and ends no face, so that the face that holds it is left out, rather than cut short.
constexpr int32_t OutOfRangeInteger = -1;
constexpr int32_t OutOfRangeIndex = std::numeric_limits<int32_t>::max();

int32_t NarrowLargeInteger(TX3DLexer& lexer, int32_t outOfRange)
{
    // An RGBA pixel of a 3D texture needs all 32 bits.
    if (lexer.TokenIsHexadecimal() && std::in_range<uint32_t>(lexer.TokenInteger()))
        return static_cast<int32_t>(lexer.TokenInteger());

    lexer.NoteIntegerPastRange();
    return outOfRange;
}

/// An integer that 64 bits cannot hold is out of range as one that 32 bits cannot.
int32_t WideInteger(TX3DLexer& lexer, int32_t outOfRange)
{
    lexer.NoteIntegerPastRange();
    lexer.NextToken();
    return outOfRange;
}

inline int32_t ParseInt32(TX3DLexer& lexer, int32_t outOfRange = OutOfRangeInteger)
{
    if (lexer.Token() == vtFloat && lexer.TokenIsWideInteger()) [[unlikely]]
        return WideInteger(lexer, outOfRange);
    lexer.CheckTokenIs(vtInteger);
    const int64_t wide = lexer.TokenInteger();
    const int32_t value =
        std::in_range<int32_t>(wide) ? static_cast<int32_t>(wide) : NarrowLargeInteger(lexer, outOfRange);
    lexer.NextToken();
    return value;
}

std::string ParseString(TX3DLexer& lexer)
{
    lexer.CheckTokenIs(vtString);
    std::string value(lexer.TokenString());
    lexer.NextToken();
    return value;
}

template <class T>
T ParsePlain(TX3DLexer& lexer)
{
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, uint8_t>) {
        return ParseBool(lexer);
    } else if constexpr (std::is_same_v<T, int32_t>) {
        return ParseInt32(lexer);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return ParseString(lexer);
    } else if constexpr (std::is_floating_point_v<T>) {
        return static_cast<T>(ParseFloat(lexer));
    } else {
        T value;
        for (int i = 0; i < T::Dimensions; ++i) {
            if constexpr (requires { typename T::TColumn; })
                value.Data[i] = ParsePlain<typename T::TColumn>(lexer);
            else
                value[i] = ParsePlain<typename T::TScalar>(lexer);
        }
        return value;
    }
}

/// One value for the field, or one item of it, with any angle in radians.
template <class T, class TField>
T ConvertAngles(const TField& field, T value, const TX3DReader& reader)
{
    if constexpr (TField::StaticType == TFieldType::SFRotation || TField::StaticType == TFieldType::MFRotation) {
        value.W = static_cast<float>(value.W * reader.AngleConversionFactor);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (field.Info().Flags.Angle)
            value = static_cast<T>(value * reader.AngleConversionFactor);
    }
    return value;
}

template <class T, class TField>
T ParseItem(const TField& field, TX3DLexer& lexer, const TX3DReader& reader)
{
    return ConvertAngles(field, ParsePlain<T>(lexer), reader);
}

/// How many floating-point numbers make an item that is read from plain numbers; none for any other item.
template <class T>
constexpr size_t PlainNumbersPerItem()
{
    if constexpr (std::is_floating_point_v<T>)
        return 1;
    else if constexpr (requires { typename T::TColumn; })
        return 0;
    else if constexpr (requires { typename T::TScalar; })
        return std::is_floating_point_v<typename T::TScalar> ? T::Dimensions : 0;
    else
        return 0;
}

/// The item of these numbers, and of those still to be read where fewer than an item's are given.
template <class T>
T ItemOfNumbers(std::span<const double> numbers, TX3DLexer& lexer)
{
    if constexpr (std::is_floating_point_v<T>) {
        return numbers.empty() ? ParsePlain<T>(lexer) : static_cast<T>(numbers[0]);
    } else {
        T value;
        for (int i = 0; i < T::Dimensions; ++i) {
            using TScalar = typename T::TScalar;
            value[i] = std::cmp_less(i, numbers.size()) ? static_cast<TScalar>(numbers[i]) : ParsePlain<TScalar>(lexer);
        }
        return value;
    }
}

/// The item of the numbers from `numbers` on, which are all there.
template <class T>
T ItemOfWholeNumbers(const double* numbers)
{
    if constexpr (std::is_floating_point_v<T>) {
        return static_cast<T>(numbers[0]);
    } else {
        T value;
        for (int i = 0; i < T::Dimensions; ++i)
            value[i] = static_cast<typename T::TScalar>(numbers[i]);
        return value;
    }
}

/// Adds the items of the plain numbers from the current token on, as reading them one by one would, and keeps reading
/// them so past any other numbers and comments. Where an error stops the reading, the item in which it stands is
/// lost, and those before are kept, as they would be. The list does not go past the stream position `listEnd`.
template <class TItem, class TField>
void AppendPlainNumberItems(const TField& field, TX3DLexer& lexer, const TX3DReader& reader, std::vector<TItem>& items,
                            size_t listEnd)
{
    constexpr size_t PerItem = PlainNumbersPerItem<TItem>();
    std::array<double, 512 * PerItem> numbers;
    size_t filled = 0;
    const auto add = [&](size_t from, size_t to) {
        for (size_t i = from; i != to; i += PerItem)
            items.push_back(ConvertAngles(field, ItemOfWholeNumbers<TItem>(&numbers[i]), reader));
    };
    // Until the token after them is read, the last item may yet be lost, so the last number always stays.
    const auto keepLast = [&] {
        const size_t safe = (filled - 1) / PerItem * PerItem;
        add(0, safe);
        std::copy(numbers.begin() + static_cast<ptrdiff_t>(safe), numbers.begin() + static_cast<ptrdiff_t>(filled),
                  numbers.begin());
        filled -= safe;
    };
    // After keepLast: the items of the numbers kept and of `more`, but for the last number and those of its item.
    const auto takeMore = [&](std::span<const double> more) {
        const size_t total = filled + more.size();
        if (total <= PerItem) {
            std::copy(more.begin(), more.end(), numbers.begin() + static_cast<ptrdiff_t>(filled));
            filled = total;
            return;
        }
        const size_t keep = (total - 1) % PerItem + 1;
        const size_t used = PerItem - filled;
        std::copy_n(more.begin(), used, numbers.begin() + static_cast<ptrdiff_t>(filled));
        add(0, PerItem);
        for (size_t i = used; i + keep != more.size(); i += PerItem)
            items.push_back(ConvertAngles(field, ItemOfWholeNumbers<TItem>(&more[i]), reader));
        std::copy(more.end() - static_cast<ptrdiff_t>(keep), more.end(), numbers.begin());
        filled = keep;
    };

    bool inParallel = true;
    for (;;) {
        const size_t count = lexer.TakePlainNumbers(std::span(numbers).subspan(filled));
        if (count == 0) {
            if (filled == 0)
                return;
            // The item goes on with a token of another kind.
            items.push_back(ConvertAngles(field, ItemOfNumbers<TItem>({numbers.data(), filled}, lexer), reader));
            filled = 0;
            continue;
        }
        filled += count;
        if (inParallel && filled == numbers.size()) {
            keepLast();
            inParallel = lexer.TakeMorePlainNumbers(listEnd, takeMore);
        }
        keepLast();
        lexer.NextToken();
        const size_t whole = filled / PerItem * PerItem;
        add(0, whole);
        std::copy(numbers.begin() + static_cast<ptrdiff_t>(whole), numbers.begin() + static_cast<ptrdiff_t>(filled),
                  numbers.begin());
        filled -= whole;
    }
}

template <class TField>
concept ListField = requires
{
    typename TField::TItem;
};

/// A list that reaches this length is given room for the rest at once. Growing by steps would copy it again and again,
/// and touch twice the memory.
constexpr size_t SampleItems = 1024;

/// The length of the whole list, with a margin, if it goes on as it began at the position `start` and ends at
/// `listEnd`.
size_t EstimateItemCount(const TX3DLexer& lexer, size_t start, size_t listEnd)
{
    const size_t sampleBytes = lexer.Stream().Position() - start;
    const size_t restBytes = listEnd - lexer.Stream().Position();
    return 2 * SampleItems + restBytes * (SampleItems + SampleItems / 8) / sampleBytes;
}

/// Where the first closing bracket in the text stands, or its end. A long list is searched on all cores, in rounds of
/// a megabyte for each, so that the search does not run far past the bracket.
size_t FindClosingBracket(std::string_view text)
{
    constexpr size_t Block = size_t{1} << 20;
    if (const size_t first = text.substr(0, Block).find(']'); first != text.npos || text.size() <= Block)
        return std::min(first, text.size());

    const size_t blocksPerRound = ProcessorCount();
    std::vector<size_t> found(blocksPerRound);
    for (size_t start = Block; start < text.size(); start += Block * blocksPerRound) {
        const size_t count = std::min(blocksPerRound, (text.size() - start + Block - 1) / Block);
        ParallelFor(count, [&](size_t index) {
            const size_t from = start + index * Block;
            const size_t at = text.substr(from, Block).find(']');
            found[index] = at == text.npos ? at : from + at;
        });
        for (size_t index = 0; index != count; ++index)
            if (found[index] != text.npos)
                return found[index];
    }
    return text.size();
}

/// Replaces the items by those up to the token `end`. A field also keeps what came before an error.
template <ListField TField>
void ParseItems(TField& field, TX3DLexer& lexer, const TX3DReader& reader, TX3DToken end, bool needsCommas)
{
    using TItem = typename TField::TItem;

    field.Clear();
    if (lexer.Token() == end)
        return;

    std::vector<TItem>& items = field.EditItems();
    const size_t start = lexer.Stream().Position();
    [[maybe_unused]] const int32_t outOfRange = field.Info().Flags.Indexes ? OutOfRangeIndex : OutOfRangeInteger;
    while (lexer.Token() != end) {
        if (items.size() == SampleItems) {
            // The list goes no further than the next bracket that closes one.
            const size_t listEnd = lexer.Stream().Position() + FindClosingBracket(lexer.TextLeft());
            ReserveLarge(items, EstimateItemCount(lexer, start, listEnd));
            if constexpr (std::is_same_v<TItem, int32_t>)
                if (!needsCommas)
                    lexer.AppendPlainIntegers(items, listEnd);
            if constexpr (PlainNumbersPerItem<TItem>() != 0)
                if (!needsCommas)
                    AppendPlainNumberItems(field, lexer, reader, items, listEnd);
            if (lexer.Token() == end)
                break;
        }
        if constexpr (std::is_same_v<TItem, int32_t>)
            items.push_back(ParseInt32(lexer, outOfRange));
        else
            items.push_back(ParseItem<TItem>(field, lexer, reader));
        if (needsCommas && lexer.Token() != end)
            lexer.Skip(vtComma);
    }

    // The spare room of a larger array is pages that were never touched, and cost nothing.
    constexpr size_t LargeArraySize = 1 << 20;
    if (items.capacity() * sizeof(TItem) < LargeArraySize)
        items.shrink_to_fit();
}

template <ListField TField>
void Parse(TField& field, TX3DLexer& lexer, const TX3DReader& reader)
{
    if (lexer.Token() != vtOpenSqBracket) {
        field.Clear();
        field.SetValue({ParseItem<typename TField::TItem>(field, lexer, reader)});
        return;
    }

    lexer.NextToken();
    ParseItems(field, lexer, reader, vtCloseSqBracket, lexer.Version().Major < 2);
    lexer.NextToken();
}

template <class TField>
requires requires
{
    typename TField::TValue;
}
void Parse(TField& field, TX3DLexer& lexer, const TX3DReader& reader)
{
    field.SetValue(ParseItem<typename TField::TValue>(field, lexer, reader));
}

TTarnImageClass ImageClassOf(uint32_t components, const TX3DLexer& lexer)
{
    switch (components) {
    case 1: return TTarnImageClass::Grayscale;
    case 2: return TTarnImageClass::GrayscaleAlpha;
    case 3: return TTarnImageClass::RGB;
    case 4: return TTarnImageClass::RGBAlpha;
    default:
        throw EX3DParserError(
            lexer, FormatDot("Invalid components count for SFImage : is {}, should be 1, 2, 3 or 4.", components));
    }
}

void Parse(TSFImage& field, TX3DLexer& lexer, const TX3DReader&)
{
    field.SetValue(nullptr);
    const uint32_t width = ParseUInt32(lexer);
    const uint32_t height = ParseUInt32(lexer);
    const uint32_t components = ParseUInt32(lexer);
    if (width == 0 || height == 0)
        return;

    const TTarnImageClass imageClass = ImageClassOf(components, lexer);
    // The first pixel is the current token, and each of the others takes at least a byte.
    const uint64_t count = uint64_t{width} * height;
    if (count - 1 > lexer.TextLeft().size())
        throw EX3DParserError(lexer, FormatDot("Not enough data for an SFImage of {} x {} pixels", width, height));

    const std::shared_ptr<TTarnImage> image = CreateImage(imageClass, width, height);
    field.SetValue(image);
    for (uint64_t i = 0; i < count; ++i)
        DecodeX3DColor(ParseUInt32(lexer), {image->RawPixels() + i * components, components});
}

void Parse(TSFEnum& field, TX3DLexer& lexer, const TX3DReader&)
{
    const auto index = ArrayPosText(lexer.TokenName(), field.EnumNames(), TCase::Sensitive);
    if (lexer.Token() != vtName || !index)
        lexer.RaiseExpected("enumerated type constant");
    field.SetValue(static_cast<int>(*index));
    lexer.NextToken();
}

uint32_t ParseFlagWord(TX3DLexer& lexer, const TWordTable& flags)
{
    constexpr std::string_view Description = "bit mask constant";
    lexer.CheckTokenIs(vtName, Description);

    uint32_t bits = 0;
    if (const auto index = ArrayPosText(lexer.TokenName(), flags.Words, TCase::Sensitive))
        bits = 1u << *index;
    else if (lexer.TokenName() == flags.AllWord)
        bits = static_cast<uint32_t>((uint64_t{1} << flags.Words.size()) - 1);
    else if (lexer.TokenName() != flags.NoneWord)
        lexer.RaiseExpected(Description);

    lexer.NextToken();
    return bits;
}

void Parse(TSFBitMask& field, TX3DLexer& lexer, const TX3DReader&)
{
    field.SetValue(ParseBitMask(lexer, field.FlagNames()));
}

void Parse(TNodeField& field, TX3DLexer&, const TX3DReader&)
{
    throw EInternalError("The nodes of {} cannot be read as a plain value", field.NiceName());
}

/// A number that the field's type cannot hold, an infinity or a NaN costs the field that number alone, with a warning
/// naming the field, as every reader of a model reads one.
void ReplaceNonFiniteNumbers(TX3DField& field)
{
    WarnOfNonFinite("X3D", field.ReplaceNonFiniteNumbers(), FormatDot("the field \"{}\"", field.X3DName()));
}

/// Says in one warning for the field how many of its integers were past the range of their type, and what became of
/// them, as the lexer counted them.
void WarnOfIntegersPastRange(const TX3DField& field, size_t count)
{
    if (count == 0)
        return;
    const bool image = field.Type() == TFieldType::SFImage;
    const bool one = count == 1;
    std::string_view fate;
    if (image)
        fate = one ? "and keeps its low 32 bits" : "they keep their low 32 bits";
    else if (field.Info().Flags.Indexes)
        fate = one ? "and names nothing" : "they name nothing";
    else
        fate = one ? "and is read as -1" : "they are read as -1";
    WritelnWarning("X3D", "{} {} of the field \"{}\" {} past the range of {}{}{}", count, one ? "integer" : "integers",
                   field.X3DName(), one ? "is" : "are", image ? "an unsigned 32-bit integer" : "32 bits",
                   one ? ", " : "; ", fate);
}

/// Whether the unit of angles may have taken an angle of the field past the range of a float, beside the numbers that
/// the lexer counts.
bool ScalesAngles(const TX3DField& field, const TX3DReader& reader)
{
    return reader.AngleConversionFactor != 1 && (field.Type() == TFieldType::SFRotation ||
                                                 field.Type() == TFieldType::MFRotation || field.Info().Flags.Angle);
}

template <class TField>
void ParseAttributeTokens(TField& field, TX3DLexer& lexer, const TX3DReader& reader)
{
    if (reader.ForgetsReadText)
        lexer.ForgetPassedText();
    if constexpr (ListField<TField>)
        ParseItems(field, lexer, reader, vtEnd, false);
    else
        Parse(field, lexer, reader);
    if (lexer.NumbersPastFloatRange() != 0 || ScalesAngles(field, reader))
        ReplaceNonFiniteNumbers(field);
    WarnOfIntegersPastRange(field, lexer.IntegersPastRange());
}

/// The error, placed on the line of the file where it is rather than on one of the attribute's value.
std::string PlacedMessage(const EX3DClassicReadError& error, std::string_view text, const TX3DReader& reader)
{
    const auto position =
        reader.SourceDocument ? reader.SourceDocument->SourcePosition(text, error.Offset()) : std::nullopt;
    return position ? FormatDot("Error at line {} column {}: {}", position->ShownLine(), position->ShownColumn(),
                                error.Problem())
                    : error.Message();
}

template <class TField>
void ParseAttribute(TField& field, std::string_view text, const TX3DReader& reader)
{
    std::optional<TX3DLexer> lexer;
    try {
        lexer.emplace(text, reader.Version());
        ParseAttributeTokens(field, *lexer, reader);
    } catch (const EX3DClassicReadError& error) {
        WritelnWarning("VRML/X3D", "Error when reading field \"{}\" value: {}", field.X3DName(),
                       PlacedMessage(error, text, reader));
        // What was read before the error may hold such a number too.
        ReplaceNonFiniteNumbers(field);
        if (lexer)
            WarnOfIntegersPastRange(field, lexer->IntegersPastRange());
    }
}

void ParseAttribute(TSFString& field, std::string_view text, const TX3DReader&)
{
    const std::string_view unquoted = PrefixSuffixRemove("\"", "\"", text);
    // A value that has quotes of its own was written in one more pair: no mistake to warn of.
    if (unquoted.size() != text.size() && !IsPrefixSuffix("\"", "\"", unquoted))
        WritelnWarning("X3D",
                       "X3D XML: found extra quotes around SFString value. Assuming this is a mistake, and stripping "
                       "quotes from '{}'. Fix your model: SFString field values should not be enclosed in extra "
                       "quotes!",
                       text);
    field.SetValue(unquoted);
}

void ParseAttribute(TMFString& field, std::string_view text, const TX3DReader& reader)
{
    try {
        TX3DLexer lexer(text, reader.Version());
        ParseAttributeTokens(field, lexer, reader);
    } catch (const EX3DClassicReadError& error) {
        WritelnWarning("X3D",
                       "Error when reading MFString field \"{}\" value. Possibly missing double quotes (treating as a "
                       "single string): {}",
                       field.X3DName(), PlacedMessage(error, text, reader));
        field.SetValue({std::string(text)});
    }
}

} // namespace

void ParseValue(TX3DField& field, TX3DLexer& lexer, const TX3DReader& reader)
{
    const size_t farNumbers = lexer.NumbersPastFloatRange();
    const size_t farIntegers = lexer.IntegersPastRange();
    const auto mayBeOutOfRange = [&] {
        return lexer.NumbersPastFloatRange() != farNumbers || ScalesAngles(field, reader);
    };
    try {
        VisitField(field, [&](auto& typed) { Parse(typed, lexer, reader); });
    } catch (const EX3DClassicReadError&) {
        // The reader keeps what was read before the error, which may hold such a number too.
        if (mayBeOutOfRange())
            ReplaceNonFiniteNumbers(field);
        WarnOfIntegersPastRange(field, lexer.IntegersPastRange() - farIntegers);
        throw;
    }
    if (mayBeOutOfRange())
        ReplaceNonFiniteNumbers(field);
    WarnOfIntegersPastRange(field, lexer.IntegersPastRange() - farIntegers);
    reader.NoteValueRead(field);
}

void ParseXMLAttribute(TX3DField& field, std::string_view text, const TX3DReader& reader)
{
    VisitField(field, [&](auto& typed) { ParseAttribute(typed, text, reader); });
    reader.NoteValueRead(field);
}

uint32_t ParseBitMask(TX3DLexer& lexer, const TWordTable& flags)
{
    if (lexer.Token() != vtOpenBracket)
        return ParseFlagWord(lexer, flags);

    uint32_t bits = 0;
    do {
        lexer.NextToken();
        bits |= ParseFlagWord(lexer, flags);
    } while (lexer.Token() == vtBar);
    lexer.Skip(vtCloseBracket);
    return bits;
}

} // namespace tarn
