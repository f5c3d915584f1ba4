/*
 * Runs the lights editor on one viewport at a time, with one menu among the window's controls and
 * a small picture in the world that marks a light's location. Open() stores the viewport and
 * window, builds the list menu and adds the gizmo, and Close() takes them off again. In between,
 * the menus call back to swap the menu on screen, move the gizmo or ask for a direction. Swapping
 * menus, measuring the box and asking for a direction use the stored pointers unchecked, so they
 * need an open editor.
 */
#include "viewer/LightsEditor.h"

#include "base/Errors.h"
#include "base/text/Format.h"
#include "base/text/Numbers.h"
#include "base/text/Strings.h"
#include "images/Image.h"
#include "math/VectorFromText.h"
#include "renderer/RootTransform.h"
#include "renderer/Scene.h"
#include "transform/camera/Camera.h"
#include "ui/Container.h"
#include "viewer/InternalScene.h"
#include "viewer/LightMenus.h"
#include "viewer/NumberPrompts.h"
#include "viewer/ViewerImages.h"
#include "viewport/Viewport.h"
#include "window/Messages.h"
#include "window/Window.h"
#include "window/menu/MenuItem.h"
#include "x3d/classic/ClassicReader.h"
#include "x3d/graph/RootNode.h"
#include "x3d/graph/Search.h"
#include "x3d/nodes/texturing/PixelTextureNode.h"

namespace tarn {
namespace {

/// Where the light stands on the picture of the gizmo, in its pixels from the bottom left.
constexpr TVector2 GizmoHotSpot{58.5f, 87.5f};

/// A quad of the picture that always faces the viewer, its hot spot at the origin and `size` wide.
TNodePtr<TX3DRootNode> GizmoGraph(const TTarnImage& image, float size)
{
    // Pixels are scaled so that the hot spot falls on the origin. For a picture 100 pixels wide
    // and a size of 2 the scale is 0.02, so the quad runs from x = -1.17 to 0.83 and starts at y =
    // -1.75.
    const float scale = size / static_cast<float>(image.Width());
    const TVector2 min = GizmoHotSpot * -scale;
    const TVector2 max = min + TVector2(size, static_cast<float>(image.Height()) * scale);
    // Doubled braces become single ones in the graph's text; {0} to {3} are the left, bottom,
    // right and top of the quad.
    TNodePtr<TX3DRootNode> root = LoadX3DClassicInternal(
        FormatDot("#X3D V4.0 utf8\nPROFILE Interchange\n"
                  "Billboard {{ axisOfRotation 0 0 0 children Shape {{\n"
                  "  appearance Appearance {{ shadowCaster FALSE material UnlitMaterial {{ emissiveColor 1 1 0 }}\n"
                  "    texture DEF GizmoTexture PixelTexture {{ }} }}\n"
                  "  geometry QuadSet {{\n"
                  "    coord Coordinate {{ point [ {0} {1} 0, {2} {1} 0, {2} {3} 0, {0} {3} 0 ] }}\n"
                  "    texCoord TextureCoordinate {{ point [ 0 0, 1 0, 1 1, 0 1 ] }} }} }} }}\n",
                  min.X, min.Y, max.X, max.Y),
        "");
    FindNodeByName<TPixelTextureNode>(*root, "GizmoTexture").FdImage.SetValue(image.MakeCopy());
    return root;
}

} // namespace

TLightsEditor::TLightsEditor() = default;

TLightsEditor::~TLightsEditor()
{
    Close();
}

void TLightsEditor::Open(TTarnViewport& viewport, TTarnWindow& window, float toolbarHeight)
{
    // Opening again on the same viewport keeps the present menu; another viewport closes the
    // editor first.
    if (FViewport == &viewport)
        return;
    Close();
    FViewport = &viewport;
    FWindow = &window;
    FToolbarHeight = toolbarHeight;

    FLightsMenu.reset();
    if (TTarnScene* scene = viewport.Items().MainScene())
        FLightsMenu = std::make_unique<TLightsMenu>(*this, *scene);
    else
        throw EInternalError("The lights editor needs a main scene");
    SetCurrentMenu(FLightsMenu.get());
    if (MenuItem)
        MenuItem->SetChecked(true);
    if (!FGizmo)
        InitializeGizmo();
    viewport.Items().Add(*FGizmo);
}

void TLightsEditor::Close()
{
    if (!IsOpen())
        return;
    // Has to come before FWindow is cleared, since SetCurrentMenu() reaches the controls through
    // it.
    SetCurrentMenu(nullptr);
    if (FGizmo) {
        FViewport->Items().Remove(*FGizmo);
        FGizmo.reset();
    }
    // The menu is emptied but not freed, because Close() can be running from a click or a node's
    // notification inside this very menu. The next Open() replaces it.
    if (FLightsMenu)
        FLightsMenu->ClearLights();
    FViewport = nullptr;
    FWindow = nullptr;
    if (MenuItem)
        MenuItem->SetChecked(false);
}

TTarnOnScreenMenu* TLightsEditor::CurrentMenu() const
{
    if (!FWindow)
        return nullptr;
    for (TTarnUserInterface* control : FWindow->Controls())
        if (auto* menu = dynamic_cast<TTarnOnScreenMenu*>(control))
            return menu;
    return nullptr;
}

void TLightsEditor::SetCurrentMenu(TTarnOnScreenMenu* menu)
{
    TInternalChildrenControls& controls = FWindow->Controls();
    // The new menu takes the index of the old one, so its place among the other controls stays the
    // same. A null menu only removes the one shown.
    if (TTarnOnScreenMenu* shown = CurrentMenu()) {
        const size_t index = *controls.IndexOf(*shown);
        controls.Remove(*shown);
        if (menu)
            controls.Insert(index, *menu);
    } else if (menu)
        controls.InsertFront(*menu);
}

TBox3D TLightsEditor::ViewportLargerBox() const
{
    const TBox3D box = FViewport->ItemsBoundingBox();
    if (box.IsEmpty())
        return {{-10, -10, -10}, {10, 10, 10}};
    // Three times the box on each axis, so that a light can be moved outside the model: 0 to 4
    // becomes -4 to 8.
    const TVector3 size = box.Size();
    return {box.Min() - size, box.Max() + size};
}

bool TLightsEditor::MessageInputQueryDirection(std::string_view title, TVector3& value)
{
    const auto camera = [](const std::string& text) { return LowerCase(Trim(text)) == "c"; };
    const auto vector = [](const std::string& text) -> std::optional<TVector3> {
        try {
            return Vector3FromStr(text);
        } catch (const std::exception&) {
            return std::nullopt;
        }
    };
    // An empty refusal accepts the text, so an answer that comes back is either "C", in any case
    // and with spaces around it, or three numbers that parse. That is why the vector can be
    // dereferenced below without a check.
    const std::optional<std::string> answer = MessageInputQuery(
        *FWindow, title,
        GlueStrings(std::vector{OfferedFloat(value.X), OfferedFloat(value.Y), OfferedFloat(value.Z)}, " "),
        {.Refusal = [&](const std::string& text) {
            return camera(text) || vector(text) ? std::string()
                                                : std::string("Üç sayı yazın (örneğin 0 -1 0) ya da \"C\".");
        }});
    if (!answer)
        return false;
    value = camera(*answer) ? FViewport->Camera()->WorldView().Direction : *vector(*answer);
    return true;
}

void TLightsEditor::InitializeGizmo()
{
    const TTarnImage& image = ViewerImage(TViewerImage::Light_gizmo);
    // An empty scene has the substitute box 20 wide, which gives a gizmo 20 / 50 = 0.4 wide.
    const float size = ViewportLargerBox().AverageSize() / 50;
    FGizmo = std::make_unique<TInternalScene>();
    FGizmo->Load(GizmoGraph(image, size));
    // The billboard turns by events.
    FGizmo->SetProcessEvents(true);
    // Hidden until the menu of a light with a location calls ShowGizmo().
    FGizmo->SetExists(false);
}

void TLightsEditor::ShowGizmo(const TVector3& location)
{
    if (!FGizmo)
        return;
    FGizmo->SetTranslation(location);
    FGizmo->SetExists(true);
}

void TLightsEditor::HideGizmo()
{
    if (FGizmo)
        FGizmo->SetExists(false);
}

} // namespace tarn
