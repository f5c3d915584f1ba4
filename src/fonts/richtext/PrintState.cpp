/*
 * Keeps the family in the style that the tags read so far ask for. Bold and italic are counters,
 * while colour and size are saved on a stack. This state runs on from line to line, so the pieces
 * must be passed to Process in order with none left out, even those that are not drawn.
 */
#include "fonts/richtext/PrintState.h"

#include "base/Log.h"
#include "fonts/FontFamily.h"
#include "fonts/richtext/Markup.h"

#include <algorithm>

namespace tarn {
namespace {

void CloseTag(size_t& openCount, std::string_view warning)
{
    // The counter is unsigned: lowering it from 0 would wrap to a huge value and leave the style
    // on.
    if (openCount == 0)
        WritelnWarning("HTML", warning);
    else
        --openCount;
}

} // namespace

// Size() is kept for the destructor to put back, EffectiveSize() as the base for the sizes in
// tags.
TPrintState::TPrintState(TTarnFontFamily& font, const TTarnColor& color)
    : FFont(font), FRestoreBold(std::exchange(font.InternalBold, false)),
      FRestoreItalic(std::exchange(font.InternalItalic, false)), FRestoreSize(font.Size()), FColor(color),
      FDefaultSize(font.EffectiveSize())
{}

TPrintState::~TPrintState()
{
    FFont.InternalBold = FRestoreBold;
    FFont.InternalItalic = FRestoreItalic;
    FFont.SetSize(FRestoreSize);
}

std::string_view TPrintState::Process(const TTextProperty& piece)
{
    if (const auto* text = std::get_if<std::string>(&piece))
        return *text;

    Apply(std::get<TTextPropertyCommand>(piece));
    return {};
}

void TPrintState::Apply(const TTextPropertyCommand& command)
{
    using enum TTextCommand;
    switch (command.Command) {
    case tcBold: ++FBold; break;
    case tcBoldEnd: CloseTag(FBold, "Mismatched </b>"); break;
    case tcItalic: ++FItalic; break;
    case tcItalicEnd: CloseTag(FItalic, "Mismatched </i>"); break;
    case tcFontColor:
        PushFontState();
        FColor = command.Color;
        break;
    case tcFontSize:
        PushFontState();
        // Taken from the default size, so nested size tags do not multiply. tcSmall works from the
        // current size and does: from 20 it gives 16.5, and nested again about 13.6.
        FFont.SetSize(FDefaultSize * command.RelativeSize);
        break;
    case tcSmall:
        PushFontState();
        FFont.SetSize(FFont.EffectiveSize() * SmallerFontScale);
        break;
    case tcFontEnd:
    // Both closing tags undo the latest push, whichever tag made it.
    case tcSmallEnd: PopFontState(); break;
    }
    FFont.InternalBold = FBold > 0;
    FFont.InternalItalic = FItalic > 0;
}

float TPrintState::LargestSize(const TTextLine& line) const
{
    float largest = FFont.EffectiveSize();
    if (!FFontStack.empty())
        largest = std::max(largest, FFontStack.back().LargestSaved);

    // Only tcFontSize needs a look: tcSmall makes the size smaller, and closing tags return to a
    // size that is saved already or is met in this line.
    for (const TTextProperty& piece : line)
        if (const auto* tag = std::get_if<TTextPropertyCommand>(&piece);
            tag && tag->Command == TTextCommand::tcFontSize)
            largest = std::max(largest, FDefaultSize * tag->RelativeSize);
    return largest;
}

void TPrintState::PushFontState()
{
    const float size = FFont.EffectiveSize();
    // Saving the sizes 20, 40 and 10 in turn stores 20, 40 and 40 as the largest, so popping needs
    // no new search.
    FFontStack.push_back({FColor, size, FFontStack.empty() ? size : std::max(size, FFontStack.back().LargestSaved)});
}

void TPrintState::PopFontState()
{
    if (FFontStack.empty()) {
        WritelnWarning("HTML", "Mismatched </font> or </small>");
        return;
    }

    FColor = FFontStack.back().Color;
    FFont.SetSize(FFontStack.back().Size);
    FFontStack.pop_back();
}

} // namespace tarn
