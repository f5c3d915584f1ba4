#pragma once

#include "ui/controls/Edit.h"

// The value of these edits is their text, read as a number (0 when it is none) and kept between Min and Max. There is
// no range while Min is above Max. When the focus comes or goes, the text is rewritten from the value.

namespace tarn {

/// Takes a comma for the decimal point too.
class TTarnFloatEdit : public TTarnEdit {
    TARN_COMPONENT

    TTarnFloatEdit();

    float Value() const;
    void SetValue(float value);
    float Min = 1;
    float Max = 0;

    /// At most that many are written; all when it is negative.
    int DecimalDigits() const { return FDecimalDigits; }
    void SetDecimalDigits(int value);

    void SetFocused(bool value) override;

private:
    int FDecimalDigits = 2;
};

class TTarnIntegerEdit : public TTarnEdit {
    TARN_COMPONENT

    TTarnIntegerEdit();

    int64_t Value() const;
    void SetValue(int64_t value) { SetText(std::to_string(value)); }
    int64_t Min = 1;
    int64_t Max = 0;

    void SetFocused(bool value) override;
};

} // namespace tarn
