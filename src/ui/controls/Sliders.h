#pragma once

#include "ui/controls/AbstractSlider.h"

// Only the user is held to the range: a value that is set by code may lie outside it.

namespace tarn {

class TTarnFloatSlider : public TTarnAbstractSlider {
    TARN_COMPONENT

    TTarnFloatSlider() = default;
    TTarnFloatSlider(float* valuePointer, float min, float max, TUiNotifyEvent onChange = {});

    float Min() const { return FMin; }
    void SetMin(float value) { Change(FMin, value, chRender); }
    float Max() const { return FMax; }
    void SetMax(float value) { Change(FMax, value, chRender); }
    float Value() const { return FValue; }
    void SetValue(float value) { Change(FValue, value, chRender); }

    /// Unless it is 0, the pointer chooses multiples of this, and the keys step by it.
    float MultipleOf() const { return FMultipleOf; }
    void SetMultipleOf(float value) { FMultipleOf = value; }

    /// A variable that receives each value that the user chooses.
    float* ValuePointer = nullptr;

    virtual std::string ValueToStr(float value) const;

protected:
    void DoChange() override;
    std::optional<double> ThumbPosition() const override;
    void MoveToPosition(double position) override;
    void Step(bool forward) override;
    std::string ValueText() const override { return ValueToStr(FValue); }

private:
    float RoundAndClamp(float value) const;

    float FMin = 0;
    float FMax = 1;
    float FValue = 0;
    float FMultipleOf = 0;
};

class TTarnIntegerSlider : public TTarnAbstractSlider {
    TARN_COMPONENT

    TTarnIntegerSlider() = default;
    TTarnIntegerSlider(int* valuePointer, int min, int max, TUiNotifyEvent onChange = {});

    int Min() const { return FMin; }
    void SetMin(int value) { Change(FMin, value, chRender); }
    int Max() const { return FMax; }
    void SetMax(int value) { Change(FMax, value, chRender); }
    int Value() const { return FValue; }
    void SetValue(int value) { Change(FValue, value, chRender); }

    /// A variable that receives each value that the user chooses.
    int* ValuePointer = nullptr;

    virtual std::string ValueToStr(int value) const { return std::to_string(value); }

protected:
    void DoChange() override;
    std::optional<double> ThumbPosition() const override;
    void MoveToPosition(double position) override;
    void Step(bool forward) override;
    std::string ValueText() const override { return ValueToStr(FValue); }

private:
    int FMin = 0;
    int FMax = 10;
    int FValue = 0;
};

} // namespace tarn
