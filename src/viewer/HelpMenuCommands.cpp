/*
 * Answers the commands of the Help menu: most handlers compose a text from the viewer's scene, the
 * build's properties or the OpenGL context and show it as a message, while the others open the web
 * site or pass on to the viewer's own events. The handlers share one signature, so that a constant
 * table can pair each with a command number. HelpMenuCommands() hands out that table, and the
 * handlers themselves stay private to the file.
 */
#include "base/ApplicationProperties.h"
#include "base/WebAddresses.h"
#include "base/os/Platform.h"
#include "base/os/Process.h"
#include "base/text/Format.h"
#include "glbase/GLInformation.h"
#include "scene/SceneInfo.h"
#include "viewer/MenuCommands.h"
#include "viewer/Viewer.h"
#include "window/Application.h"
#include "window/Messages.h"

// The Help menu: what the program and the OpenGL context are.

namespace tarn {
namespace {

void SceneInformation(TViewer& viewer)
{
    const TTarnScene& scene = viewer.Scene;
    const TBox3D box = scene.BoundingBox();
    // The average size is computed only for a box that is not empty. For an empty one the last
    // placeholder receives an empty string, so the line simply ends after the box's own text. An
    // average of 3.14159 is shown as 3.14.
    MessageReport(
        viewer,
        FormatDot("\"{}\" sahne bilgisi:\r\n\r\nSahnede {} üçgen ve {} köşe var.\r\n\r\nSınırlayıcı kutu: {}{}\r\n",
                  viewer.SceneUrl, scene.TrianglesCount(), scene.VerticesCount(), box.ToString(),
                  box.IsEmpty() ? std::string() : FormatDot(", ortalama boyut: {:.2f}", box.AverageSize())));
}

void ManifoldInformation(TViewer& viewer)
{
    const TEdgesCount edges = EdgesCount(viewer.Scene);
    const bool wholeSceneManifold = viewer.Scene.InternalDetectedWholeSceneManifold();
    std::string text =
        FormatDot("Detected manifold edges: {}.\r\nDetected border edges: {}.\r\nDetected \"whole scene is "
                  "2-manifold, but not all shapes are 2-manifold\": {}.\r\n\r\n",
                  edges.Manifold, edges.Border, wholeSceneManifold ? "True" : "False");
    // The border edges decide first: with 12 manifold and 0 border edges the first conclusion is
    // given, whatever the whole-scene flag says. With 8 border edges the flag chooses between the
    // other two.
    if (edges.Border == 0)
        text += "Conclusion: this scene is a VALID shadow caster for shadow volumes, because all shapes are "
                "2-manifold.";
    else if (wholeSceneManifold)
        text += "Conclusion: this scene is a VALID shadow caster for shadow volumes, because whole scene is "
                "2-manifold (even if not all shapes are 2-manifold).";
    else
        text += "Conclusion: this scene is NOT a valid shadow caster for shadow volumes, it is not 2-manifold.";
    MessageReport(viewer, text);
}

void OpenWebSite(TViewer& viewer)
{
    if (!OpenUrl(ViewerWebAddress))
        MessageOK(viewer.Window, "Browser not found on your system.");
}

void Donate(TViewer& viewer)
{
    viewer.EventsHandler.ClickButtonDonate();
}

void About(TViewer& viewer)
{
    MessageReport(viewer, "Marlo3D — 3D Model Görüntüleyici\r\n\r\n"
                          "Tarn Game Engine'in desteklediği tüm 3D ve 2D model biçimleri için görüntüleyici.\r\n\r\n"
                          "Desteklenen biçimler:\r\n- glTF 2.0\r\n- X3D\r\n- VRML 2.0 (aka VRML 97) and 1.0\r\n"
                          "- Spine JSON\r\n- Sprite sayfaları (Tarn Game Engine, Starling, Cocos2d biçimleri)\r\n"
                          "- tarn-anim-frames\r\n- OpenInventor (IV)\r\n- 3DS\r\n- MD3\r\n- Wavefront OBJ\r\n"
                          "- Collada\r\n- STL\r\n- PLY\r\n\r\n"
                          "Sürüm 5.3.0 (Marlo3D Türkçe yapımı).\r\n\r\n"
                          "Tarn Game Engine " +
                              std::string(TarnEngineVersion) +
                              " üzerinde çalışır.\r\n"
                              "Bu program özgür yazılımdır; koşulları için lisansına bakın.\r\n\r\n"
                              "Geliştiricileri desteklemek için: Yardım -> Tarn Game Engine'i Destekle.\r\n\r\n"
                              "Derleyici: " +
                              SCompilerDescription() +
                              ".\r\nPencere altyapısı: " + std::string(Application().BackendName()) + ".");
}

void OpenGLInformation(TViewer& viewer)
{
    MessageReport(viewer, GLInformationString());
}

// A command of this menu is reached only through an entry here, so a new handler needs its own
// pair of number and function.
constexpr TMenuCommand Commands[] = {
    {121, SceneInformation}, {129, ManifoldInformation}, {131, About}, {132, OpenWebSite},
    {134, Donate},           {173, OpenGLInformation},
};

} // namespace

// The span points into the constant array, which lasts for the whole run, so a caller may keep it.
std::span<const TMenuCommand> HelpMenuCommands()
{
    return Commands;
}

} // namespace tarn
