/*
 * Writes the camera, the bounding box, octree statistics and texture memory use as text and shows
 * it in a box from which it can be copied. The Commands table ties menu numbers to functions that
 * take the viewer, and ClipboardMenuCommands hands that table out. Each function builds its text
 * with \r\n line ends and gives it to MessageReport, which changes them only on the way to the
 * clipboard. The camera functions dereference the camera of the main viewport, so they may run
 * only while there is one.
 */
#include "base/Errors.h"
#include "base/text/Format.h"
#include "base/text/Strings.h"
#include "base/url/Uri.h"
#include "glbase/textures/TextureMemoryProfiler.h"
#include "scene/spatial/ShapeOctree.h"
#include "ui/text/Clipboard.h"
#include "viewer/MenuCommands.h"
#include "viewer/Viewer.h"
#include "viewport/navigation/ExamineNavigation.h"
#include "window/Messages.h"
#include "x3d/nodes/navigation/CameraNodes.h"

// The Clipboard menu: the camera and the bounding box as text to copy.

namespace tarn {
namespace {

// Two decimals keep the code readable but round the vector: 0.004 becomes 0.00f. The "f" makes
// each number a float literal in C++.
std::string Vector3ToCode(const TVector3& v)
{
    return FormatDot("Vector3({:.2f}f, {:.2f}f, {:.2f}f)", v.X, v.Y, v.Z);
}

/// Code that gives a viewport named `viewport` this camera.
void PrintCameraSettingsCode(TViewer& viewer)
{
    const TTarnCamera& camera = *viewer.MainViewport.Camera();
    const TViewVectors view = camera.WorldView();
    // The current up vector and the gravity up vector can differ, for example when the camera is
    // tilted, so the code sets both.
    MessageReport(viewer, "// Set camera vectors using Tarn Game Engine.\r\n"
                          "viewport.Camera()->SetWorldView({\r\n  " +
                              Vector3ToCode(view.Translation) + ", // position\r\n  " + Vector3ToCode(view.Direction) +
                              ", // direction\r\n  " + Vector3ToCode(view.Up) + "  // up (current)\r\n});\r\n" +
                              "viewport.Camera()->SetGravityUp(" + Vector3ToCode(camera.GravityUp()) + ");");
}

/// Three numbers, each in its shortest form.
std::string Components(const TVector3& v)
{
    return FormatDot("{} {} {}", v.X, v.Y, v.Z);
}

// Version and encoding are template arguments so that each combination is a plain function that
// fits an entry of Commands.
template <TX3DCameraVersion Version, bool Xml>
void PrintCameraSettings(TViewer& viewer)
{
    const TTarnCamera& camera = *viewer.MainViewport.Camera();
    const TViewVectors view = camera.WorldView();
    TMakeX3DViewpoint viewpoint{.Version = Version,
                                .Xml = Xml,
                                .Position = view.Translation,
                                .Direction = view.Direction,
                                .Up = view.Up,
                                .GravityUp = camera.GravityUp()};
    // Only examine navigation is asked for a centre of rotation; with any other, or with none, the
    // viewpoint keeps its defaults. A fixed centre is passed on only when it is not found
    // automatically.
    if (const auto* examine = dynamic_cast<const TTarnExamineNavigation*>(viewer.MainViewport.Navigation())) {
        viewpoint.AutoCenterOfRotation = examine->AutoCenterOfRotation();
        if (!viewpoint.AutoCenterOfRotation)
            viewpoint.CenterOfRotation = examine->CenterOfRotation();
    }
    const TProjection& projection = viewer.MainViewport.Projection();
    // Each projection fills only the field of view that belongs to it, the vertical angle in
    // radians for perspective. Any other type leaves the defaults, whereas PrintSunfinchCommand
    // throws.
    if (projection.ProjectionType == TProjectionType::ptOrthographic) {
        viewpoint.OrthographicFieldOfView = projection.Dimensions;
        viewpoint.ProjectionType = TProjectionType::ptOrthographic;
    } else if (projection.ProjectionType == TProjectionType::ptPerspective) {
        viewpoint.PerspectiveFieldOfView = projection.PerspectiveAnglesRad.Y;
        viewpoint.ProjectionType = TProjectionType::ptPerspective;
    }
    MessageReport(viewer, viewpoint.ToString());
}

/// The command line of the separate ray tracer that renders this view.
void PrintSunfinchCommand(TViewer& viewer)
{
    const TViewVectors view = viewer.MainViewport.Camera()->WorldView();
    const TTarnColor& background = viewer.Display.BGColor;
    const TProjection& projection = viewer.MainViewport.Projection();
    // The scene's URL and the picture's name are quoted so that spaces do not split them. The
    // picture takes the last part of the URL with its extension replaced, so model.gltf gives
    // model-rt.png.
    std::string text =
        FormatDot("Call sunfinch like this to render this view :\r\n"
                  "  sunfinch classic {} {} {} \"{}\" \"{}\" \\\r\n"
                  "    --camera-pos {} \\\r\n"
                  "    --camera-dir {} \\\r\n"
                  "    --camera-up {} \\\r\n"
                  "    --scene-bg-color {:.2f} {:.2f} {:.2f} \\\r\n",
                  3, viewer.Window.Width(), viewer.Window.Height(), viewer.SceneUrl,
                  ChangeUriExt(ExtractUriName(viewer.SceneUrl), "-rt.png"), Components(view.Translation),
                  Components(view.Direction), Components(view.Up), background.X, background.Y, background.Z);
    switch (projection.ProjectionType) {
    case TProjectionType::ptPerspective:
        // The option gets the horizontal angle in degrees, hence X and the factor 180 / pi: 1.0472
        // radians are written as 60.00.
        text += FormatDot("    --view-angle-x {:.2f}", projection.PerspectiveAnglesRad.X * 57.29577951308232);
        break;
    case TProjectionType::ptOrthographic: {
        const TFloatRectangle& d = projection.Dimensions;
        text += FormatDot("    --ortho {:.2f} {:.2f} {:.2f} {:.2f}", d.Left, d.Bottom, d.Right(), d.Top());
        break;
    }
    // Without a projection option the command would render another view than the one on screen, so
    // an unexpected type is an error and no text is shown.
    default: throw EInternalError("PrintSunfinchCommand:ProjectionType?");
    }
    MessageReport(viewer, text);
}

/// Needs the octree that collisions build.
void OctreeStatistics(TViewer& viewer, const TShapeOctree* octree)
{
    // A null octree means that none has been built. The user is then told which menu item switches
    // it on, and nothing is offered for copying.
    if (octree)
        MessageReport(viewer, octree->Statistics());
    else
        MessageOK(viewer.Window, "Sekizli ağaç (octree) üretilmediği için bu yapılamıyor. Etkinleştirmek için "
                                 "\"Gezinme -> Çarpışma Algılama ve Seçim\" seçeneğini açın.");
}

void CollisionsOctreeStatistics(TViewer& viewer)
{
    OctreeStatistics(viewer, viewer.Scene.InternalOctreeCollisions());
}

void RenderingOctreeStatistics(TViewer& viewer)
{
    OctreeStatistics(viewer, viewer.Scene.InternalOctreeRendering());
}

void WriteBoundingBox(TViewer& viewer)
{
    const TBox3D box = viewer.Scene.BoundingBox();
    // Tested before the centre and size are read, since an empty box has neither.
    if (box.IsEmpty()) {
        MessageOK(viewer.Window, "Sınırlayıcı kutu boş.");
        return;
    }
    const TVector3 center = box.Center();
    const TVector3 size = box.Size();
    const std::string translation = Components(center);
    // The same box is written twice, as a Cube and as a Box. Both shapes are centred on their own
    // origin, so the centre of the bounding box becomes the translation. Doubled braces stand for
    // single ones in the output, and the arguments follow the order of the placeholders:
    // translation and size come once for each version.
    MessageReport(viewer,
                  FormatDot("# ----------------------------------------\r\n"
                            "# BoundingBox {}:\r\n"
                            "# Version for VRML 1.0\r\n"
                            "DEF BoundingBox Separator {{\r\n"
                            "  Translation {{\r\n"
                            "    translation {}\r\n"
                            "  }}\r\n"
                            "  Cube {{\r\n"
                            "    width {}\r\n"
                            "    height {}\r\n"
                            "    depth {}\r\n"
                            "  }} }}\r\n"
                            "\r\n"
                            "# Version for VRML 2.0 / X3D\r\n"
                            "DEF BoundingBox Transform {{\r\n"
                            "  translation {}\r\n"
                            "  children Shape {{\r\n"
                            "    geometry Box {{\r\n"
                            "      size {} {} {}\r\n"
                            "    }} }} }}",
                            box.ToString(), translation, size.X, size.Y, size.Z, translation, size.X, size.Y, size.Z));
}

void TextureMemorySummary(TViewer& viewer)
{
    // This is the same profiler that the command-line option --debug-texture-memory enables.
    MessageReport(viewer, TextureMemoryProfiler().Summary());
}

constexpr TMenuCommand Commands[] = {
    {101, CollisionsOctreeStatistics},
    {103, RenderingOctreeStatistics},
    {104, PrintCameraSettingsCode},
    {105, PrintSunfinchCommand},
    {106, PrintCameraSettings<TX3DCameraVersion::cvVrml1_Inventor, false>},
    {107, PrintCameraSettings<TX3DCameraVersion::cvVrml2_X3d, false>},
    {108, PrintCameraSettings<TX3DCameraVersion::cvVrml2_X3d, true>},
    {109, WriteBoundingBox},
    {110, WriteBoundingBox},
    {120, TextureMemorySummary},
};

} // namespace

// The answer is the character of the chosen button, and the characters stand in the order of the
// captions: \x03, which is Ctrl+C, for copying and \r, which is Enter, for closing. Only the
// answer 3 touches the clipboard, and the copied text gets one more line end after its last line.
void MessageReport(TViewer& viewer, const std::string& text)
{
    // Lines on the clipboard end as on a terminal.
    // Escape closes it too, as it does every other box.
    if (MessageChoice(viewer.Window, text, {"Panoya Kopyala (Ctrl + C)", "Kapat (Enter)"}, U"\x03\r", {}, true) == 3)
        Clipboard().SetAsText(StringReplaceAll(text, "\r\n", "\n") + "\n");
}

// The table lasts as long as the program, so the caller may keep the span.
std::span<const TMenuCommand> ClipboardMenuCommands()
{
    return Commands;
}

} // namespace tarn
