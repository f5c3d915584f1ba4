#include "glbase/context/ContextRequirements.h"
#include "viewer/Viewer.h"
#include "viewer/ViewerLayers.h"
#include "window/headless/HeadlessBackend.h"
#include "window/menu/Menu.h"
#include "window/menu/MenuItem.h"

#include <gmock/gmock.h>

namespace tarn {
namespace {

/// A driver that grants no multisampling and, when told, no stencil buffer either.
class TRefusingBackend final : public THeadlessBackend {
public:
    std::unique_ptr<TNativeWindow> CreateWindow(const TNativeWindowSettings& settings, TNativeWindowHost& host) override
    {
        Requests.push_back(settings.Requirements);
        if (RefuseAll || settings.Requirements.MultiSampling > 1 ||
            (RefuseStencil && settings.Requirements.StencilBits > 0))
            throw EGLContextNotPossible("Refused");
        return THeadlessBackend::CreateWindow(settings, host);
    }

    bool RefuseStencil = false;
    bool RefuseAll = false;
    std::vector<TGLContextRequirements> Requests;
};

class OpenRetry : public testing::Test {
protected:
    OpenRetry() { Application().CustomBackend = &Backend; }
    ~OpenRetry() override { Application().CustomBackend = nullptr; }

    static TCommandLine AntiAliased()
    {
        TCommandLine options;
        options.AntiAliasing = TAntiAliasing::aa4SamplesNicer;
        return options;
    }

    bool Registered = RegisterViewerLayers();
    TRefusingBackend Backend;
    TTarnWindow Window;
};

TEST_F(OpenRetry, GivesUpMultisamplingThenTheStencilBufferAndTheMenuShowsIt)
{
    Window.Visible = false;
    TViewer viewer(Window, AntiAliased());
    const auto checked = [&](int intData) {
        return static_cast<const TMenuItemChecked*>(
                   Window.MainMenu()->FindItem([=](const TMenuItem& item) { return item.IntData == intData; }))
            ->Checked();
    };
    EXPECT_TRUE(checked(604));

    viewer.Open();
    ASSERT_EQ(Backend.Requests.size(), 2u);
    EXPECT_EQ(Window.AntiAliasing(), TAntiAliasing::aaNone);
    EXPECT_TRUE(checked(600));
    EXPECT_FALSE(checked(604));
    EXPECT_EQ(Backend.Requests.back().StencilBits, 8u);

    Window.Close();
    Window.SetAntiAliasing(TAntiAliasing::aa4SamplesNicer);
    Backend.RefuseStencil = true;
    Backend.Requests.clear();
    viewer.Open();
    ASSERT_EQ(Backend.Requests.size(), 3u);
    EXPECT_EQ(Backend.Requests.back().StencilBits, 0u);
    EXPECT_FALSE(Window.Closed());

    // A third refusal ends the opening.
    Window.Close();
    Window.SetAntiAliasing(TAntiAliasing::aa4SamplesNicer);
    Window.Requirements.StencilBits = 8;
    Backend.RefuseAll = true;
    Backend.Requests.clear();
    EXPECT_THROW(viewer.Open(), EGLContextNotPossible);
    EXPECT_EQ(Backend.Requests.size(), 3u);
}

} // namespace
} // namespace tarn
