/*
 * Reads JSON text, either into a tree of TJsonItem or into the flat node list of a TJsonDocument.
 * Both parsers descend recursively over one lexer, which owns the read position, the depth count
 * and the error reports. Each gathers the items of unfinished containers on a stack and moves them
 * out in one go when the container ends. The first error throws and ends the parse.
 */
#include "base/Guards.h"
#include "base/json/DoubleText.h"
#include "base/json/Json.h"
#include "base/json/JsonDocument.h"
#include "base/json/JsonSource.h"
#include "base/os/Memory.h"
#include "base/text/Numbers.h"
#include "base/text/TextPosition.h"
#include "base/text/Unicode.h"

#include <charconv>

namespace tarn {
namespace {

using enum TJsonModeFlag;

constexpr TCharSet HexDigits = DecimalDigits + "abcdefABCDEF";
/// What a string holds as it is.
constexpr TCharSet PlainChars = TCharSet::Range(' ', 127) - "\"\\";
// A line comment ends before the line break, which is then skipped as whitespace.
constexpr TCharSet CommentChars = ~TCharSet("\r\n");

/// Moves the entries from `first` on into a list of just their size.
template <class T>
std::vector<T> TakeFrom(std::vector<T>& stack, size_t first)
{
    // Nested containers have already taken their own entries off, so what lies from `first` to the
    // end belongs to the caller. Resizing keeps the stack's capacity for the next container.
    std::vector<T> taken(std::move_iterator(stack.begin() + first), std::move_iterator(stack.end()));
    stack.resize(first);
    return taken;
}

/// The grammar's tokens, shared by the parsers of trees and of documents.
class TJsonLexer {
public:
    // FAt and FEnd point into the text of FSource, so FSource must be declared, and thus
    // initialized, before them.
    TJsonLexer(std::string_view bytes, TJsonModeFlags flags, TJsonEncoding encoding)
        : FSource(bytes, encoding), FFlags(flags), FAt(FSource.Text().data()), FEnd(FAt + FSource.Text().size())
    {
        // Lets AtEnd() tell, straight after construction, whether the text holds any value.
        SkipWhiteSpace();
    }

    bool AtEnd() const { return FAt == FEnd; }

protected:
    // Reports the place where FAt stands, so callers must not move past the offending character
    // first. The offset within the source's text is turned back into a count of the bytes given.
    [[noreturn]] void Fail(std::string_view problem = {}) const
    {
        const size_t offset = static_cast<size_t>(FAt - FSource.Text().data());
        const TTextPosition place = TextPositionAt(FSource.Text(), offset);
        throw EJsonSyntaxError(static_cast<int64_t>(FSource.BytesThrough(offset)) + 1,
                               static_cast<int64_t>(place.ShownLine()), static_cast<int64_t>(place.ShownColumn()),
                               problem);
    }

    [[noreturn]] void FailTooDeep() const
    {
        Fail(FormatDot("arrays and objects are nested too deeply, past {}", TJson::MaxDepth));
    }

    std::string_view Rest() const { return {FAt, FEnd}; }
    // The end of the text reads as a NUL, which matches no character the grammar asks for, so
    // callers need no check of their own.
    char Peek() const { return AtEnd() ? '\0' : *FAt; }

    // Does not move at the end of the text, since no caller passes a NUL.
    bool Accept(char c)
    {
        const bool found = Peek() == c;
        FAt += found;
        return found;
    }

    void Expect(char c)
    {
        if (!Accept(c))
            Fail();
    }

    std::string_view ReadRun(const TCharSet& chars)
    {
        const char* at = FAt;
        while (at != FEnd && chars.Contains(*at))
            ++at;
        // The exchange yields the old position as the start of the run and moves FAt to its end.
        // The run may be empty, and is a view into the source's text.
        return {std::exchange(FAt, at), at};
    }

    void ExpectRun(const TCharSet& chars)
    {
        if (ReadRun(chars).empty())
            Fail();
    }

    void SkipWhiteSpace()
    {
        // Whitespace and comments may alternate, so each comment is followed by another run.
        // Without the Comments flag a slash stays unread and fails in the caller.
        for (ReadRun(WhiteSpaces); Peek() == '/' && FFlags.Contains(Comments); ReadRun(WhiteSpaces))
            SkipComment();
    }

    void SkipComment()
    {
        Expect('/');
        if (Accept('*')) {
            const size_t close = Rest().find("*/");
            // A block comment that is never closed runs to the end of the text.
            FAt = close == std::string_view::npos ? FEnd : FAt + close + 2;
        } else {
            Expect('/');
            ReadRun(CommentChars);
        }
    }

    /// Goes past the bracket that opens a container, and the whitespace after it.
    void EnterContainer()
    {
        if (++FDepth > TJson::MaxDepth)
            FailTooDeep();
        // The caller has already seen the bracket with Peek().
        ++FAt;
        SkipWhiteSpace();
    }

    void LeaveContainer(char closer)
    {
        Expect(closer);
        --FDepth;
    }

    // False at the end of the text as well, which stops the member loops. The missing bracket is
    // then reported by the caller, while for an implicit root object this is the normal end.
    bool AtMember(char closer) const { return !AtEnd() && *FAt != closer; }

    /// Goes past what follows a member, and tells whether another one is due.
    bool SkipSeparator(char closer)
    {
        SkipWhiteSpace();
        // With OptionalCommas, [1 2] goes on to the 2 because something other than the closer
        // follows.
        if (!Accept(','))
            return FFlags.Contains(OptionalCommas) && AtMember(closer);

        SkipWhiteSpace();
        // A closer right after the comma still counts as a member due, so [1,] fails when the
        // value is read. At the end of the text none is due, so an implicit root object may end in
        // a comma.
        return !AtEnd();
    }

    /// Reads a member's key, and goes past the colon after it and the whitespace around that.
    void AppendKey(std::string& text)
    {
        // Even with UnquotedKeys, a key that starts with any other character has to be quoted.
        if (FFlags.Contains(UnquotedKeys) && TJson::UnquotedKeyChars.Contains(Peek()))
            text += ReadRun(TJson::UnquotedKeyChars);
        else
            AppendString(text);
        SkipWhiteSpace();
        Expect(FFlags.Contains(EqualsForColon) ? '=' : ':');
        SkipWhiteSpace();
    }

    std::string ReadString()
    {
        std::string text;
        AppendString(text);
        return text;
    }

    // Appends to the caller's string, which lets the document parser write straight into its
    // shared text. Plain runs are copied whole, and the loop deals with one special character
    // between runs. At the end of the text ReadUnescaped raises the error, so the loop cannot run
    // on.
    void AppendString(std::string& text)
    {
        Expect('"');
        text += ReadRun(PlainChars);
        while (!Accept('"')) {
            AppendUtf8(text, Accept('\\') ? ReadEscaped() : ReadUnescaped());
            text += ReadRun(PlainChars);
        }
    }

    char32_t ReadUnescaped()
    {
        // The cast matters where char is signed: the bytes of multi-byte characters would be
        // negative there and pass for control characters.
        if (AtEnd() || (static_cast<uint8_t>(*FAt) < ' ' && !FFlags.Contains(MultilineStrings)))
            Fail();

        std::string_view rest = Rest();
        const char32_t c = UnicodeStringNextChar(rest);
        FAt = rest.data();
        return c == 0xFFFE || c == 0xFFFF ? ReplacementCharacter : c;
    }

    char32_t ReadEscaped()
    {
        // The two lists run in parallel: the letter n is at index 5, and so is the line feed it
        // stands for. Any other letter must be the u that ReadCodeUnit expects.
        constexpr std::string_view Letters = "\"\\/bfnrt";
        constexpr std::string_view Meanings = "\"\\/\b\f\n\r\t";
        if (const size_t index = Letters.find(Peek()); index != std::string_view::npos) {
            ++FAt;
            return Meanings[index];
        }

        const char16_t unit = ReadCodeUnit();
        if (Rest().starts_with("\\u")) {
            const char* const afterUnit = FAt++;
            if (const std::optional<char32_t> pair = JoinSurrogates(unit, ReadCodeUnit()))
                return *pair;
            FAt = afterUnit;
        }
        return unit;
    }

    char16_t ReadCodeUnit()
    {
        Expect('u');
        int unit = 0;
        // FAt moves only after a digit was accepted, so an error points at the offending
        // character. Four digits reach at most 0xFFFF, which fits the result.
        for (int i = 0; i < 4; ++i, ++FAt) {
            const std::optional<int> digit = HexDigitValue(Peek());
            if (!digit)
                Fail();
            unit = unit * 16 + *digit;
        }
        return static_cast<char16_t>(unit);
    }

    // Also gets any character that starts no other value, and then fails for want of a digit. The
    // text is checked against the grammar first and converted afterwards.
    double ReadNumber()
    {
        const double sign = Accept('-') ? -1 : 1;
        const char* start = FAt;
        const bool leadingZero = Accept('0');
        // Without the HexadecimalNumbers flag, 0x10 reads as 0 and leaves the x to fail in the
        // caller.
        const bool hexadecimal = leadingZero && FFlags.Contains(HexadecimalNumbers) && (Accept('x') || Accept('X'));
        const TCharSet& digits = hexadecimal ? HexDigits : DecimalDigits;
        if (hexadecimal)
            start = FAt;

        // A leading zero must stand alone: 0 and 0.5 are good, 012 is not.
        if (hexadecimal || !leadingZero)
            ExpectRun(digits);
        else if (IsDigit(Peek()))
            Fail();
        if (Accept('.'))
            ExpectRun(digits);
        // Never true for a hexadecimal number, whose runs of digits take in the e: 0x1e5 is 485.
        if (Accept('e') || Accept('E')) {
            FAt += Peek() == '+' || Peek() == '-';
            ExpectRun(DecimalDigits);
        }

        double magnitude = 0;
        // from_chars reports a number out of range, such as 1e999, as an error, and the other
        // conversion then settles its value. Hexadecimal text goes there directly.
        if (hexadecimal || std::from_chars(start, FAt, magnitude).ec != std::errc())
            magnitude = ConvertStringToDouble({start, FAt}, hexadecimal ? 16 : 10).value();
        return sign * magnitude;
    }

    TJsonSource FSource;
    TJsonModeFlags FFlags;
    const char* FAt;
    const char* FEnd;
    // Counts the brackets now open. An implicit root object has none and is not counted.
    int FDepth = 0;
};

// Builds the tree. The recursion goes as deep as the text nests, which the check against MaxDepth
// bounds.
class TJsonParser : TJsonLexer {
public:
    using TJsonLexer::AtEnd;
    using TJsonLexer::TJsonLexer;

    TJsonItem ReadDocument()
    {
        TJsonItem root = FFlags.Contains(ImplicitRootObject) ? ReadProperties() : ReadValue();
        SkipWhiteSpace();
        // Anything but whitespace or permitted comments after the root is an error.
        if (!AtEnd())
            Fail();
        return root;
    }

private:
    TJsonItem ReadValue()
    {
        switch (Peek()) {
        case '"': return ReadString();
        case '[': return ReadNested(&TJsonParser::ReadElements, ']');
        case '{': return ReadNested(&TJsonParser::ReadProperties, '}');
        case 't': return ReadWord("true", true);
        case 'f': return ReadWord("false", false);
        case 'n': return ReadWord("null", {});
        default: return ReadNumber();
        }
    }

    TJsonItem ReadWord(std::string_view word, TJsonItem meaning)
    {
        for (const char c : word)
            Expect(c);
        return meaning;
    }

    // Holds what arrays and objects have in common; `readMembers` reads what lies between the
    // brackets and leaves the closer to this method.
    TJsonItem ReadNested(TJsonItem (TJsonParser::*readMembers)(), char closer)
    {
        const TScopedValue depth(FDepth, FDepth + 1);
        if (FDepth > TJson::MaxDepth)
            FailTooDeep();

        // A large document would otherwise spend much of its time in page faults and misses of the page tables.
        constexpr unsigned ContainersBetweenHints = 1024;
        // The first hint comes with the 1024th container, so a small document never asks for it.
        if (++FContainers % ContainersBetweenHints == 0)
            PreferHugePagesForHeap();

        ++FAt;
        SkipWhiteSpace();
        TJsonItem container = (this->*readMembers)();
        Expect(closer);
        return container;
    }

    TJsonItem ReadElements()
    {
        // An index, because reading a nested value can grow the list and move its entries. In
        // [1,[2,3]] the inner array starts at 1, takes 2 and 3 off again, and is then pushed
        // behind the 1.
        const size_t first = FElements.size();
        for (bool more = AtMember(']'); more; more = SkipSeparator(']'))
            FElements.push_back(ReadValue());
        return TakeFrom(FElements, first);
    }

    TJsonItem ReadProperties()
    {
        const size_t first = FProperties.size();
        for (bool more = AtMember('}'); more; more = SkipSeparator('}')) {
            std::string key;
            AppendKey(key);
            FProperties.push_back({std::move(key), ReadValue()});
        }
        return TJsonItemObject(TakeFrom(FProperties, first));
    }

    unsigned FContainers = 0;
    /// The members of all containers that are still open, so that each gets one allocation of the right size.
    TJsonItemArray FElements;
    TJsonItemObject::TProperties FProperties;
};

} // namespace

// Fills a TJsonDocument. Each ReadValue or ReadProperties call leaves exactly one finished node
// more on FOpen, and the counting in the container methods rests on that.
class TJsonDocument::TParser : TJsonLexer {
public:
    using TJsonLexer::TJsonLexer;

    // Expects an empty document, which must outlive the call, as the parser writes into its lists
    // through pointers.
    void ReadDocument(TJsonDocument& document)
    {
        FNodes = &document.FNodes;
        FText = &document.FText;
        // The strings take at most about the size of the text, and the values seldom more than one for each sixteen
        // bytes of it. Room for that at once spares a large document copying both lists each time they would grow;
        // what is not filled is never touched.
        constexpr size_t BytesPerValue = 16;
        ReserveLarge(*FText, Rest().size());
        ReserveLarge(*FNodes, Rest().size() / BytesPerValue);
        if (FFlags.Contains(ImplicitRootObject))
            ReadProperties();
        else
            ReadValue();
        SkipWhiteSpace();
        if (!AtEnd())
            Fail();
        // By now FOpen holds just the root. It goes in last because Root() takes the last node.
        FNodes->push_back(FOpen.back());
    }

private:
    void ReadValue()
    {
        switch (Peek()) {
        case '"': FOpen.push_back(ReadStringNode()); break;
        case '[':
            EnterContainer();
            ReadElements();
            LeaveContainer(']');
            break;
        case '{':
            EnterContainer();
            ReadProperties();
            LeaveContainer('}');
            break;
        case 't':
            ReadWord("true");
            FOpen.push_back({.Type = TJsonItemType::Boolean_, .Boolean = true});
            break;
        case 'f':
            ReadWord("false");
            FOpen.push_back({.Type = TJsonItemType::Boolean_, .Boolean = false});
            break;
        case 'n':
            ReadWord("null");
            FOpen.push_back({});
            break;
        default: FOpen.push_back({.Type = TJsonItemType::Number, .Number = ReadNumber()});
        }
    }

    void ReadWord(std::string_view word)
    {
        for (const char c : word)
            Expect(c);
    }

    TNode ReadStringNode()
    {
        // An offset rather than a view, since the shared text may move as it grows.
        const size_t first = FText->size();
        AppendString(*FText);
        return {.Type = TJsonItemType::String_, .Count = Count(FText->size() - first), .First = first};
    }

    void ReadElements()
    {
        const size_t first = FOpen.size();
        for (bool more = AtMember(']'); more; more = SkipSeparator(']'))
            ReadValue();
        Close(TJsonItemType::Array_, first, FOpen.size() - first);
    }

    void ReadProperties()
    {
        const size_t first = FOpen.size();
        for (bool more = AtMember('}'); more; more = SkipSeparator('}')) {
            const size_t keyFirst = FText->size();
            AppendKey(*FText);
            // The key's node goes directly before its value's, the pairing that the iterator of
            // TJsonObjectView steps over two nodes at a time.
            FOpen.push_back(
                {.Type = TJsonItemType::String_, .Count = Count(FText->size() - keyFirst), .First = keyFirst});
            ReadValue();
        }
        // Each member put two nodes on the stack, so half their number is the count of members.
        Close(TJsonItemType::Object_, first, (FOpen.size() - first) / 2);
    }

    /// Moves the items of the container that ends here to their place, side by side, and leaves the container open
    /// in their place as an item of its own container.
    void Close(TJsonItemType type, size_t firstOpen, size_t count)
    {
        // For [1,[2,3]] the inner array closes first: 2 and 3 become nodes 0 and 1, and FOpen
        // keeps 1 and an array with First 0. The outer one then puts those two at nodes 2 and 3,
        // and the root follows as node 4.
        const size_t first = FNodes->size();
        FNodes->insert(FNodes->end(), FOpen.begin() + firstOpen, FOpen.end());
        FOpen.resize(firstOpen);
        FOpen.push_back({.Type = type, .Count = Count(count), .First = first});
    }

    // A node has 32 bits for its count, so a longer string or container is an error instead of a
    // count cut short.
    uint32_t Count(size_t count) const
    {
        if (count > std::numeric_limits<uint32_t>::max())
            Fail();
        return static_cast<uint32_t>(count);
    }

    std::vector<TNode>* FNodes = nullptr;
    std::string* FText = nullptr;
    /// The items of all containers that are still open.
    std::vector<TNode> FOpen;
};

// Nodes refer to each other and to the text by index, so they stay right when the document is
// moved. Views point at the document itself and should be taken from its final place.
TJsonDocument TJsonDocument::Parse(std::string_view text, TJsonModeFlags flags, TJsonEncoding encoding)
{
    TJsonDocument document;
    TParser(text, flags, encoding).ReadDocument(document);
    return document;
}

TJsonItem TJson::Parse(std::string_view text, TJsonModeFlags flags, TJsonEncoding encoding)
{
    return TJsonParser(text, flags, encoding).ReadDocument();
}

// Nothing comes back for a text of just whitespace or permitted comments. Parse raises an error
// for it, or gives an empty object with ImplicitRootObject.
std::optional<TJsonItem> TJson::ParseOptional(std::string_view text, TJsonModeFlags flags, TJsonEncoding encoding)
{
    TJsonParser parser(text, flags, encoding);
    if (parser.AtEnd())
        return std::nullopt;
    return parser.ReadDocument();
}

} // namespace tarn
