#pragma once

#include "base/ListenerList.h"
#include "base/component/Component.h"
#include "base/text/Strings.h"
#include "math/Color.h"
#include "math/Rectangle.h"

namespace tarn {

class TTarnImage;

struct TFontMetrics {
    float Height = 0;
    float CapHeight = 0;
    float DescenderHeight = 0;
};

/// Where a text is broken, in bytes: the line ends at `End` and the next one begins at `Next`.
struct TLineBreak {
    size_t End;
    size_t Next;
};

/// Base of all fonts. Positions are in pixels with Y growing upwards, and that of a line is the left end of its
/// baseline. Measuring needs no OpenGL context.
///
/// Where a text may be `html`, it has the markup that TRichText reads.
class TTarnAbstractFont : public TTarnComponent {
    TARN_COMPONENT

    TTarnAbstractFont();
    ~TTarnAbstractFont() override;

    virtual bool FontLoaded() const = 0;

    /// Makes the OpenGL objects now instead of in the first print.
    virtual void PrepareResources() {}
    /// Frees them until they are needed again. Closing the context calls it.
    virtual void GLContextClose() {}

    // How the text is drawn.

    float Size() const { return FSize; }
    virtual void SetSize(float value) { FSize = value; }
    /// The size that is really drawn, which a font of size 0 may take from another.
    virtual float EffectiveSize() const { return FSize; }
    float RealSize() const { return EffectiveSize(); }

    /// In pixels, around every character.
    uint32_t Outline() const { return FOutline; }
    void SetOutline(uint32_t value);
    TTarnColor OutlineColor = Black;
    /// Makes the outline of eight copies of the text instead of four.
    bool OutlineHighQuality = false;

    /// When set, printing goes unscaled into this image instead of to the screen. Not owned.
    TTarnImage* TargetImage = nullptr;

    /// Save and restore the size, the outline and the target image. A pop without a push raises EError.
    void PushProperties();
    void PopProperties();

    /// The listeners hear of loading and of other changes to the shapes of the characters, but not of SetSize.
    void AddFontSizeChangeNotification(TNotifyEvent listener) { FFontSizeNotifications.Add(listener); }
    void RemoveFontSizeChangeNotification(TNotifyEvent listener) { FFontSizeNotifications.Remove(listener); }

    // Measuring.

    virtual float TextWidth(std::string_view text) const = 0;
    /// With the descenders.
    virtual float TextHeight(std::string_view text) const = 0;
    /// Above the baseline.
    virtual float TextHeightBase(std::string_view text) const = 0;
    /// How far printing moves the pen.
    virtual TVector2 TextMove(std::string_view text) const = 0;
    TVector2 TextSize(std::string_view text) const { return {TextWidth(text), TextHeight(text)}; }

    float MaxTextWidth(std::span<const std::string> lines, bool html = false);

    /// The height of a line, and so the step between lines.
    float Height() const { return Metrics().Height; }
    float CapHeight() const { return Metrics().CapHeight; }
    float DescenderHeight() const { return Metrics().DescenderHeight; }
    float RowHeight() const { return Height(); }
    float RowHeightBase() const { return CapHeight(); }
    float Descend() const { return DescenderHeight(); }

    /// Measures those heights anew, on the sample texts.
    virtual TFontMetrics Measure() const;

    const std::string& MeasureHeight() const { return FMeasureHeight; }
    void SetMeasureHeight(std::string value);
    const std::string& MeasureCapHeight() const { return FMeasureCapHeight; }
    void SetMeasureCapHeight(std::string value);
    /// A character with a descender and a like one without; or empty.
    const std::string& MeasureDescenderHeight() const { return FMeasureDescenderHeight; }
    void SetMeasureDescenderHeight(std::string value);

    // Wrapping.

    /// Adds the widths of the characters to `lineWidth` until one would pass the maximum; the first always fits. The
    /// break is at the last white space before that one, which is dropped, or else just before it.
    virtual std::optional<TLineBreak> FindLineBreak(std::string_view text, float& lineWidth, float maxLineWidth) const;

    /// Append to `broken`.
    void BreakLines(std::string_view unbroken, TTarnStringList& broken, float maxLineWidth) const;
    void BreakLines(std::span<const std::string> unbroken, TTarnStringList& broken, float maxLineWidth) const;
    /// In place.
    void BreakLines(TTarnStringList& lines, float maxLineWidth, size_t firstToBreak) const;

    // Printing one line.

    virtual void Print(float x, float y, const TTarnColor& color, std::string_view text) = 0;
    void Print(const TVector2& position, const TTarnColor& color, std::string_view text);
    void Print(const TVector2Integer& position, const TTarnColor& color, std::string_view text);

    /// In CurrentColor; the last two at WindowPos.
    void Print(float x, float y, std::string_view text);
    void Print(std::string_view text);
    void PrintAndMove(std::string_view text);

    void PrintRect(const TFloatRectangle& rect, const TTarnColor& color, std::string_view text,
                   THorizontalPosition horizontal, TVerticalPosition vertical);
    void PrintRect(const TRectangle& rect, const TTarnColor& color, std::string_view text,
                   THorizontalPosition horizontal, TVerticalPosition vertical);

    // Printing several lines. The forms without a colour use CurrentColor.

    /// `horizontal` places the block in the rectangle, and `textAlignment` the lines in the block.
    void PrintRectMultiline(const TFloatRectangle& rect, const TTarnColor& color, std::string_view text,
                            THorizontalPosition horizontal, TVerticalPosition vertical, bool html, int lineSpacing,
                            THorizontalPosition textAlignment = THorizontalPosition::hpLeft);
    void PrintRectMultiline(const TRectangle& rect, const TTarnColor& color, std::string_view text,
                            THorizontalPosition horizontal, TVerticalPosition vertical, bool html, int lineSpacing,
                            THorizontalPosition textAlignment = THorizontalPosition::hpLeft);

    /// The last line is at `y`. Each has its left end, its middle or its right end at `x`.
    void PrintStrings(float x, float y, const TTarnColor& color, std::span<const std::string> lines, bool html,
                      float lineSpacing, THorizontalPosition textAlignment = THorizontalPosition::hpLeft);
    void PrintStrings(std::span<const std::string> lines, bool html, float lineSpacing, float x, float y);

    /// These wrap the text and return the number of lines. The position is that of the first line or of the last.
    size_t PrintBrokenString(float x, float y, const TTarnColor& color, std::string_view text, float maxLineWidth,
                             bool positionsFirst, float lineSpacing, bool html = false);
    size_t PrintBrokenString(std::string_view text, float maxLineWidth, float x, float y, bool positionsFirst,
                             float lineSpacing);
    size_t PrintBrokenString(const TFloatRectangle& rect, const TTarnColor& color, std::string_view text,
                             float lineSpacing, THorizontalPosition horizontal, TVerticalPosition vertical,
                             bool html = false);
    size_t PrintBrokenString(const TRectangle& rect, const TTarnColor& color, std::string_view text, float lineSpacing,
                             THorizontalPosition horizontal, TVerticalPosition vertical, bool html = false);

    /// Whether the scissor hides all that this font would print between the two heights.
    virtual bool IsClipped(float bottom, float top) const;

protected:
    void ForgetMetrics() { FMeasuredSize.reset(); }
    /// Forgets the metrics and tells the listeners.
    void FontSizesChanged();

private:
    struct TSavedProperties {
        float Size;
        uint32_t Outline;
        TTarnColor OutlineColor;
        bool OutlineHighQuality;
        TTarnImage* TargetImage;
    };

    const TFontMetrics& Metrics() const;
    float MeasureDescender() const;

    float FSize = 0;
    uint32_t FOutline = 0;
    std::vector<TSavedProperties> FPropertiesStack;

    std::string FMeasureHeight;
    std::string FMeasureCapHeight;
    std::string FMeasureDescenderHeight;
    /// The size that FMetrics holds for.
    mutable std::optional<float> FMeasuredSize;
    mutable TFontMetrics FMetrics;

    TListenerList<TTarnComponent&> FFontSizeNotifications;
    TSubscription FContextClose;
};

} // namespace tarn
