/*
 * Turns one field's value into the text of the classic or the XML encoding, as the writer's
 * `IsXml` tells. `SaveToStreamValue` lets `VisitField` pick the `WriteValue` overload for the
 * concrete field type, which passes single items to `WriteItem` and lists to `TItemsWriter`.
 * Numbers, vectors and matrices go through the `Format` overloads, which fill a plain char buffer
 * and never touch the writer, so that long lists can be formatted on several threads while their
 * text is still written in order. `SaveToXmlValue` tells the caller beforehand which quotes or
 * element the value needs.
 */
#include "x3d/io/ValueWriting.h"

#include "base/Log.h"
#include "base/Parallel.h"
#include "base/text/Strings.h"
#include "images/Image.h"
#include "x3d/fields/VisitField.h"
#include "x3d/io/StringLiterals.h"
#include "x3d/io/Writer.h"

#include <cmath>
#include <limits>

namespace tarn {

namespace {

/// Longer lists are not indented, which keeps large files smaller.
constexpr size_t MaxIndentedItems = 10;

// No separator is longer, so its 3 characters are what `MaxTextSize` reserves after an item.
constexpr std::string_view ItemAndLineEnd = ",\r\n";

char* Append(char* out, std::string_view text)
{
    for (const char c : text)
        *out++ = c;
    return out;
}

// Each `Format` puts the text of a value at `out`, and returns its end.

char* Format(char* out, int32_t value)
{
    return WriteDecimal(out, value);
}

/// X3D has no number for an infinity or a NaN, which SaveToStreamValue warns of: they are written as the largest
/// number of their sign and as 0.
template <std::floating_point T>
T WrittenNumber(T value)
{
    if (std::isfinite(value))
        return value;
    return std::isnan(value) ? 0 : std::copysign(std::numeric_limits<T>::max(), value);
}

char* Format(char* out, float value)
{
    return WriteShortestFloatDot(out, WrittenNumber(value));
}

char* Format(char* out, double value)
{
    value = WrittenNumber(value);
    // Tries more digits until the text reads back as the same number, so short values stay short.
    // The loop ends at 17 digits (`max_digits10`), which identify any finite double; that is why
    // infinities and NaNs must be replaced before it.
    for (int precision = DefaultFloatPrecision;; ++precision) {
        char* end = WriteFloatDot(out, value, precision);
        if (precision == std::numeric_limits<double>::max_digits10 || TryStrToFloatDot({out, end}) == value)
            return end;
    }
}

template <class T, int N>
char* Format(char* out, const TVector<T, N>& vector)
{
    out = Format(out, vector[0]);
    for (int i = 1; i < N; ++i)
        out = Format(Append(out, " "), vector[i]);
    return out;
}

// Rows are parted by line ends instead of spaces. This form serves matrices in lists; a single
// matrix field is written row by row with indentation by its own `WriteValue`.
template <class T, int N>
char* Format(char* out, const TMatrix<T, N>& matrix)
{
    out = Format(out, matrix.Data[0]);
    for (int i = 1; i < N; ++i)
        out = Format(Append(out, FileLineEnding), matrix.Data[i]);
    return out;
}

/// Room for a value's text with the separators in and after it. No number is smaller than a float.
template <class T>
constexpr size_t MaxTextSize = sizeof(T) / sizeof(float) * MaxFloatTextSize + ItemAndLineEnd.size();

template <class T>
concept Numeric = requires(char* out, const T& value)
{
    // Keeps bool out: it would convert to `int32_t` and be written as 1 or 0 instead of as a word,
    // and `MaxTextSize` would count no number in it.
    requires sizeof(T) >= sizeof(float);
    Format(out, value);
};

template <Numeric T>
void WriteItem(const T& value, TX3DWriter& writer)
{
    char text[MaxTextSize<T>];
    writer.Write(std::string_view(text, Format(text, value)));
}

void WriteItem(bool value, TX3DWriter& writer)
{
    if (writer.IsXml())
        writer.Write(value ? "true" : "false");
    else
        writer.Write(value ? "TRUE" : "FALSE");
}

void WriteItem(const std::string& item, TX3DWriter& writer)
{
    writer.Write(writer.IsXml() ? StringToX3DXmlMulti(item) : StringToX3DClassic(item));
}

/// Writes the items of a list and what stands between them.
template <class T>
class TItemsWriter {
public:
    TItemsWriter(std::span<const T> items, bool lineUptoNegative, TX3DWriter& writer)
        : FItems(items), FLineUptoNegative(lineUptoNegative), FXml(writer.IsXml()), FWriter(writer)
    {}

    // Up to `ChunkItems` numeric items, and strings and bools at any length, are written one by
    // one. The parallel path must give the same text, so a change to the separators belongs in
    // `SeparatorAfter`, which both use for the classic encoding.
    void Write()
    {
        if constexpr (Numeric<T>)
            if (FItems.size() > ChunkItems)
                return WriteInParallel();

        const bool indented = !FXml && FItems.size() <= MaxIndentedItems;
        bool lineStart = true;
        for (size_t i = 0; i < FItems.size(); ++i) {
            if (indented && lineStart)
                FWriter.WriteIndent();
            const std::string_view separator = SeparatorAfter(i);
            WriteItem(FItems[i], FWriter);
            FWriter.Write(separator);
            // The next item is indented only if this one ended its line: 0, 1, 2, -1, 3 with
            // `FLineUptoNegative` gives two lines, the second starting at 3.
            lineStart = separator == ItemAndLineEnd;
        }
    }

private:
    static constexpr size_t ChunkSize = 1 << 20;
    // As many items as fit if each takes its full `MaxTextSize`, so `FormatChunk` needs no bounds
    // checks. It is also the length above which a list is written in parallel.
    static constexpr size_t ChunkItems = ChunkSize / MaxTextSize<T>;

    struct TChunk {
        // Left uninitialised, since `FormatChunk` overwrites what it uses. `Text` points into this
        // buffer and holds only until the chunk is filled again.
        std::unique_ptr<char[]> Buffer = std::make_unique_for_overwrite<char[]>(ChunkSize);
        std::string_view Text;
    };

    // In the classic encoding, vectors, matrices, strings and bools take a line each, floats and
    // doubles run on, and integers break after a negative one if the field asks for it, as with
    // the -1 that closes a face.
    bool EndsLine(const T& item) const
    {
        if constexpr (std::is_same_v<T, int32_t>)
            return FLineUptoNegative && item < 0;
        else
            return !std::is_floating_point_v<T>;
    }

    std::string_view SeparatorAfter(size_t index) const
    {
        const bool last = index + 1 == FItems.size();
        if (FXml)
            return last ? "" : " ";
        // The last item gets a comma and line end too, which puts the closing bracket on a line of
        // its own.
        return last || EndsLine(FItems[index]) ? ItemAndLineEnd : ", ";
    }

    // `first` counts from the start of the whole list, so separators come out right across chunk
    // borders. It must lie below the list's size, or the XML branch would step back over a space
    // it never wrote.
    void FormatChunk(TChunk& chunk, size_t first) const
    {
        char* out = chunk.Buffer.get();
        const size_t end = std::min(first + ChunkItems, FItems.size());
        if (FXml) {
            for (size_t i = first; i < end; ++i) {
                out = Format(out, FItems[i]);
                *out++ = ' ';
            }
            // The list's last item has nothing after it.
            out -= end == FItems.size();
        } else {
            for (size_t i = first; i < end; ++i)
                out = Append(Format(out, FItems[i]), SeparatorAfter(i));
        }
        chunk.Text = {chunk.Buffer.get(), out};
    }

    /// A few chunks for each core are made ahead of the one that is written, so that the memory needed does not grow
    /// with the list.
    void WriteInParallel()
    {
        // Rounded up, so a partly filled last chunk counts: items for two and a half chunks give
        // 3.
        const size_t total = (FItems.size() + ChunkItems - 1) / ChunkItems;
        std::vector<TChunk> chunks(std::min(total, 2 * ProcessorCount()));
        // Chunks `i` and `i + chunks.size()` share a buffer. This relies on `ParallelInOrder`,
        // given that size as its limit, not to make the later one before the earlier is written.
        ParallelInOrder(
            total, chunks.size(), [&](size_t i) { FormatChunk(chunks[i % chunks.size()], i * ChunkItems); },
            [&](size_t i) { FWriter.Write(chunks[i % chunks.size()].Text); });
    }

    std::span<const T> FItems;
    bool FLineUptoNegative;
    bool FXml;
    TX3DWriter& FWriter;
};

template <class T, TFieldType Type>
void WriteValue(const TSimpleMultField<T, Type>& field, TX3DWriter& writer)
{
    TItemsWriter<T> items(field.Items(), field.Info().Flags.LineUptoNegative, writer);

    if (writer.IsXml()) {
        // Agrees with `sxAttributeCustomQuotes` in `SaveToXmlValue`: the caller adds no quotes to
        // an MFString, so even an empty one must write its pair here.
        const std::string_view quote = Type == TFieldType::MFString ? "'" : "";
        writer.Write(quote);
        items.Write();
        writer.Write(quote);
    } else if (field.Count() == 0) {
        writer.Write("[]");
    } else if (field.Count() == 1) {
        // A lone item needs no brackets, and bypassing `items` also spares it the trailing comma
        // and line end.
        WriteItem(field.Items().front(), writer);
    } else {
        writer.Writeln('[');
        writer.IncIndent();
        items.Write();
        writer.DecIndent();
        writer.WriteIndent(']');
    }
}

template <class T, TFieldType Type>
void WriteValue(const TSimpleSingleField<T, Type>& field, TX3DWriter& writer)
{
    WriteItem(field.Value(), writer);
}

// More specialised than the overload above, so it is chosen for matrices. The first row continues
// the current line, the others are indented, and the value ends with a line end.
template <class T, int N, TFieldType Type>
void WriteValue(const TSimpleSingleField<TMatrix<T, N>, Type>& field, TX3DWriter& writer)
{
    const TIndentGuard indent(writer);
    for (int i = 0; i < N; ++i) {
        if (i > 0)
            writer.WriteIndent();
        WriteItem(field.Value().Data[i], writer);
        writer.Writeln();
    }
}

/// The text of the field, or the standard's spelling of the word that it names.
std::string_view WrittenText(const TSFString& field)
{
    if (const TWordTable* words = field.Info().Words)
        if (const auto standard = words->FindAnySpelling(field.Value()))
            return words->StandardWords[*standard];
    return field.Value();
}

void WriteValue(const TSFString& field, TX3DWriter& writer)
{
    const std::string_view value = WrittenText(field);
    if (!writer.IsXml())
        writer.Write(StringToX3DClassic(value));
    // Readers take a pair of quotes around the whole value for a mistake and remove it. One more pair keeps it.
    else if (IsPrefixSuffix("\"", "\"", value))
        writer.Write(StringToX3DXml(std::string(1, '"').append(value).append(1, '"')));
    else
        writer.Write(StringToX3DXml(value));
}

void WriteValue(const TSFImage& field, TX3DWriter& writer)
{
    const TTarnImage& image = field.Value();
    if (image.IsEmpty())
        return writer.Write("0 0 1");

    const int components = image.ColorComponentsCount();
    // The loop below takes one byte per component, so a pixel of any other size would be misread.
    if (image.PixelSize() != components)
        throw EError("TSFImage.SaveToStreamValue - not implemented TTarnImage descendant");

    writer.Writeln(FormatDot("{} {} {}", image.Width(), image.Height(), components));
    const TIndentGuard indent(writer);
    writer.WriteIndent();

    constexpr std::string_view HexDigits = "0123456789ABCDEF";
    const uint8_t* byte = image.RawPixels();
    // Widened to `size_t` before multiplying, so that the pixel count of a large image does not
    // overflow. An RGB pixel of 255, 128, 0 becomes 0xFF8000.
    for (size_t left = size_t{image.Width()} * image.Height(); left > 0; --left) {
        writer.Write('0', 'x');
        for (int i = 0; i < components; ++i, ++byte)
            writer.Write(HexDigits[*byte / 16], HexDigits[*byte % 16]);
        writer.Write(' ');
    }
}

void WriteValue(const TSFEnum& field, TX3DWriter& writer)
{
    // A field that a file declared has no words.
    if (static_cast<size_t>(field.Value()) < field.EnumNames().size())
        writer.Write(field.EnumNames()[field.Value()]);
}

void WriteValue(const TSFBitMask& field, TX3DWriter& writer)
{
    const TWordTable& names = field.FlagNames();
    if (field.AreAllFlags(false))
        return writer.Write(names.NoneWord);
    if (!names.AllWord.empty() && field.AreAllFlags(true))
        return writer.Write(names.AllWord);

    // The first flag set takes the opening bracket and each later one a bar: bits 0 and 2 of the
    // words A, B, C give (A|C). The check for no flags above keeps a closing bracket from standing
    // alone.
    char before = '(';
    for (size_t i = 0; i < names.Words.size(); ++i)
        if (field.Flag(i))
            writer.Write(std::exchange(before, '|'), names.Words[i]);
    writer.Write(')');
}

// Gives `VisitField` an overload for node fields, so that the visitor compiles for them; reaching
// it is a caller's mistake.
void WriteValue(const TNodeField& field, TX3DWriter&)
{
    throw EInternalError("The nodes of {} cannot be written as a plain value", field.NiceName());
}

} // namespace

TSaveToXmlMethod SaveToXmlValue(const TX3DField& field)
{
    using enum TSaveToXmlMethod;
    switch (field.Type()) {
    case TFieldType::SFString:
    case TFieldType::MFString: return sxAttributeCustomQuotes;
    // An SFNode without a node counts as an attribute, yet `SaveToStreamValue` does not take it,
    // so the caller has to write that value itself.
    case TFieldType::SFNode: return field.As<TSFNode>()->Value() ? sxChildElement : sxAttribute;
    case TFieldType::MFNode: return sxChildElement;
    default: return sxAttribute;
    }
}

void SaveToStreamValue(const TX3DField& field, TX3DWriter& writer)
{
    // Checked once for the whole field, because `WrittenNumber` replaces each such number
    // silently. The value is still written after the warning.
    if (!field.HoldsFiniteNumbers())
        WritelnWarning("X3D",
                       "{} holds an infinity or a NaN, for which X3D has no number: an infinity is written as the "
                       "largest number of its sign, a NaN as 0",
                       field.NiceName());
    VisitField(field, [&](const auto& typed) { WriteValue(typed, writer); });
}

} // namespace tarn
