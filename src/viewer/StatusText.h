#pragma once

#include "ui/controls/Label.h"

#include <memory>

namespace tarn {

class TTarnFont;

/// The lines at the bottom left of the window, as markup in a bold fixed-width face. Above them a message may flash,
/// fading out over a second. Subclasses say what the lines are; they are asked again before each frame.
class TStatusText : public TTarnLabel {
public:
    TStatusText();
    ~TStatusText() override;

    /// An empty text shows nothing. The text is markup.
    void Flash(std::string text);

    void Update(float secondsPassed, bool& handleInput) override;
    void BeforeSizing() override;
    void BeforeRender() override;
    /// Not where the panels of an open inspector cover it, so that only what they say is read there.
    void Render() override;

protected:
    /// The flash line, with an empty line below it, when one shows.
    virtual void CalculateText(TTarnStringList& lines) const;

private:
    bool Flashing() const { return !FFlashText.empty() && FTime < FFlashTime + 1; }
    /// On the first sizing, since screenshots never show the status text and the face takes a while to unpack.
    void LoadFont();

    std::unique_ptr<TTarnFont> FFont;
    /// Seconds of updates since the text was made.
    double FTime = 0;
    double FFlashTime = 0;
    std::string FFlashText;
};

/// Text that comes from a model, so that the status text shows it as it is rather than read it as markup.
std::string StatusTextEscape(std::string_view text);

} // namespace tarn
