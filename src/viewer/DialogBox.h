#pragma once

#include "ui/View.h"

#include <memory>
#include <string>

namespace tarn {

class TTarnButton;
class TTarnLabel;

/// A long text that scrolls, with a button that closes it and one that copies the text. Enter and Escape close it,
/// Ctrl + C copies.
class TViewDialogBox : public TTarnView {
public:
    TViewDialogBox();
    ~TViewDialogBox() override;

    /// Set before the view starts.
    std::string Message;

    /// Since the view started.
    bool ButtonClicked() const { return FButtonClicked; }

    void Start() override;
    void Stop() override;
    bool Press(const TInputPressRelease& event) override;

private:
    /// Only while the view runs.
    std::unique_ptr<TTarnComponent> FDesign;
    TTarnUserInterface* FRoot = nullptr;
    TTarnLabel* FLabelMessage = nullptr;
    TTarnButton* FButtonOK = nullptr;
    TTarnButton* FButtonCopyClipboard = nullptr;
    bool FButtonClicked = false;
};

/// Shows the text in a window of its own, and returns when the user has closed it.
void WindowMessageOK(const std::string& text);

} // namespace tarn
