/*
 * Shows a message in controls that are built from a design at each start and thrown away at each
 * stop. Keys act by clicking the same buttons as the mouse, and the OK button only sets a flag:
 * closing is left to whoever runs the view and asks ButtonClicked, as the loop in WindowMessageOK
 * does.
 */
#include "viewer/DialogBox.h"

#include "base/Guards.h"
#include "base/component/Design.h"
#include "ui/Container.h"
#include "ui/controls/Button.h"
#include "ui/controls/Label.h"
#include "ui/text/Clipboard.h"
#include "viewer/ViewerDesigns.h"
#include "window/Application.h"
#include "window/Window.h"

namespace tarn {

TViewDialogBox::TViewDialogBox() = default;

TViewDialogBox::~TViewDialogBox()
{
    // Only for a view destroyed without Stop, which clears FRoot.
    if (FRoot)
        RemoveControl(*FRoot);
}

void TViewDialogBox::Start()
{
    TTarnView::Start();
    FButtonClicked = false;
    FDesign = std::make_unique<TTarnComponent>();
    FRoot = &dynamic_cast<TTarnUserInterface&>(StringToComponent(ViewerDesigns["DialogBox.json"], *FDesign));
    FLabelMessage = &FDesign->FindRequiredComponent<TTarnLabel>("LabelMessage");
    FLabelMessage->SetCaption(Message);
    FButtonOK = &FDesign->FindRequiredComponent<TTarnButton>("ButtonOK");
    FButtonOK->OnClick = [this](TTarnUserInterface&) { FButtonClicked = true; };
    FButtonCopyClipboard = &FDesign->FindRequiredComponent<TTarnButton>("ButtonCopyClipboard");
    FButtonCopyClipboard->OnClick = [this](TTarnUserInterface&) { Clipboard().SetAsText(FLabelMessage->Caption()); };
    InsertFront(*FRoot);
}

void TViewDialogBox::Stop()
{
    // The controls belong to FDesign, so the root leaves the view before the design is destroyed,
    // and the pointers into it are cleared.
    if (FRoot)
        RemoveControl(*FRoot);
    FRoot = nullptr;
    FDesign.reset();
    FLabelMessage = nullptr;
    FButtonOK = nullptr;
    FButtonCopyClipboard = nullptr;
    TTarnView::Stop();
}

bool TViewDialogBox::Press(const TInputPressRelease& event)
{
    if (TTarnView::Press(event))
        return true;
    // Outside Start and Stop there are no buttons to click.
    if (!FButtonOK)
        return false;
    if (event.IsKey(TKey::keyEnter) || event.IsKey(TKey::keyEscape)) {
        FButtonOK->DoClick();
        return true;
    }
    if (event.IsKey(std::string_view("\x03"))) {
        FButtonCopyClipboard->DoClick();
        return true;
    }
    return false;
}

void WindowMessageOK(const std::string& text)
{
    TTarnWindow window;
    window.Open();
    TViewDialogBox dialog;
    dialog.Message = text;
    window.Container().SetView(&dialog);
    // Declared after the window and the dialog, so it runs before either is destroyed, also on an
    // exception: the container never holds a pointer to a dead view.
    const TScopeExit detach([&] { window.Container().SetView(nullptr); });
    while (!window.Closed() && !dialog.ButtonClicked() && Application().ProcessAllMessages()) {
    }
}

} // namespace tarn
