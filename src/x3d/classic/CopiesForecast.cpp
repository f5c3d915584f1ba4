#include "x3d/classic/CopiesForecast.h"

#include "base/text/StringMap.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace tarn {

namespace {

enum class TMark { Word, Open, Close, OpenSquare, CloseSquare, End };

/// The words and brackets of the text; comments, strings and separators are passed over.
class TGlance {
public:
    explicit TGlance(std::string_view text) : FText(text) {}

    TMark Next()
    {
        while (FPosition < FText.size()) {
            const char c = FText[FPosition];
            if (c == '#') {
                const size_t end = FText.find('\n', FPosition);
                FPosition = end == std::string_view::npos ? FText.size() : end;
            } else if (c == '"') {
                for (++FPosition; FPosition < FText.size() && FText[FPosition] != '"'; ++FPosition)
                    if (FText[FPosition] == '\\')
                        ++FPosition;
                ++FPosition;
            } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ',') {
                ++FPosition;
            } else {
                break;
            }
        }
        if (FPosition >= FText.size())
            return TMark::End;
        switch (FText[FPosition]) {
        case '{': ++FPosition; return TMark::Open;
        case '}': ++FPosition; return TMark::Close;
        case '[': ++FPosition; return TMark::OpenSquare;
        case ']': ++FPosition; return TMark::CloseSquare;
        default: break;
        }
        const size_t begin = FPosition;
        while (FPosition < FText.size() && !IsSeparator(FText[FPosition]))
            ++FPosition;
        Word = FText.substr(begin, FPosition - begin);
        return TMark::Word;
    }

    std::string_view Word;

private:
    static bool IsSeparator(char c)
    {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ',' || c == '{' || c == '}' || c == '[' ||
               c == ']' || c == '"' || c == '#';
    }

    std::string_view FText;
    size_t FPosition = 0;
};

/// Prototypes declared within the bodies of others this deep are not told, which keeps the glance off the stack's end.
constexpr size_t DeepestBody = 64;

/// Past the bound of any load; sums stop there.
constexpr size_t Plenty = std::numeric_limits<size_t>::max() / 4;

size_t Add(size_t a, size_t b)
{
    return std::min(Plenty, std::min(a, Plenty) + std::min(b, Plenty));
}

class TForecaster {
public:
    explicit TForecaster(std::string_view text) : FGlance(text) {}

    std::optional<TCopiesForecast> Run()
    {
        TStringMap<size_t> prototypes;
        if (!Statements(prototypes, TMark::End, false))
            return std::nullopt;
        return FForecast;
    }

private:
    /// Up to `end`; adds to `nodes` those that the statements make. False when the text cannot be told.
    bool Statements(TStringMap<size_t>& prototypes, TMark end, bool inBody, size_t* nodes = nullptr)
    {
        std::string_view type;
        for (;;) {
            const TMark mark = FGlance.Next();
            if (mark == end && FDepth == 0)
                return true;
            switch (mark) {
            case TMark::End: return false;
            case TMark::Close:
            case TMark::CloseSquare:
                if (FDepth == 0)
                    return false;
                --FDepth;
                break;
            case TMark::OpenSquare: ++FDepth; break;
            case TMark::Open: {
                ++FDepth;
                // A type and its brace begin a node; a prototype's instance holds a copy of its body.
                size_t made = 1;
                if (const auto found = prototypes.find(type); !type.empty() && found != prototypes.end()) {
                    made = Add(made, found->second);
                    if (inBody)
                        FForecast.InBodies = Add(FForecast.InBodies, found->second);
                    else
                        FForecast.OutsideBodies = Add(FForecast.OutsideBodies, found->second);
                }
                if (nodes)
                    *nodes = Add(*nodes, made);
                break;
            }
            case TMark::Word:
                if (FGlance.Word == "EXTERNPROTO")
                    return false;
                if (FGlance.Word == "PROTO") {
                    if (!Prototype(prototypes))
                        return false;
                    type = {};
                    continue;
                }
                // The name after these is no type.
                if (FGlance.Word == "DEF" || FGlance.Word == "USE") {
                    if (FGlance.Next() != TMark::Word)
                        return false;
                    type = {};
                    continue;
                }
                type = FGlance.Word;
                continue;
            }
            type = {};
        }
    }

    bool Prototype(TStringMap<size_t>& prototypes)
    {
        if (FGlance.Next() != TMark::Word)
            return false;
        const std::string name(FGlance.Word);
        // The interface: its values are the prototype node's, not copied with the body.
        if (FGlance.Next() != TMark::OpenSquare)
            return false;
        for (size_t depth = 1; depth > 0;)
            switch (FGlance.Next()) {
            case TMark::End: return false;
            case TMark::Open:
            case TMark::OpenSquare: ++depth; break;
            case TMark::Close:
            case TMark::CloseSquare: --depth; break;
            case TMark::Word: break;
            }
        if (FGlance.Next() != TMark::Open)
            return false;

        if (FBodies == DeepestBody)
            return false;
        // A prototype declared in a body is taken for one of the file too: a glance need not tell them apart.
        size_t nodes = 1;
        const size_t depth = std::exchange(FDepth, 0);
        ++FBodies;
        const bool told = Statements(prototypes, TMark::Close, true, &nodes);
        --FBodies;
        FDepth = depth;
        if (!told)
            return false;
        prototypes.insert_or_assign(name, nodes);
        return true;
    }

    TGlance FGlance;
    TCopiesForecast FForecast;
    /// Of the brackets open in the statements being glanced at.
    size_t FDepth = 0;
    /// Of the prototype bodies open.
    size_t FBodies = 0;
};

} // namespace

std::optional<TCopiesForecast> ForecastCopies(std::string_view text)
{
    return TForecaster(text).Run();
}

} // namespace tarn
