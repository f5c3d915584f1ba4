/*
 * Turns a sheet into an X3D graph in which one textured quad plays all the animations. Each frame
 * becomes four corners and four texture coordinates; the first frame met also creates the shape.
 * Each animation with frames then gets a time sensor that drives interpolators, and these write
 * into the coordinate nodes of that one shape. A modified sheet has its atlas regenerated first,
 * because the export reads the positions of the frames in it.
 */
#include "base/url/Uri.h"
#include "formats/ImportedGraph.h"
#include "formats/spritesheet/SpriteAppearance.h"
#include "formats/spritesheet/SpriteSheet.h"
#include "x3d/graph/RootNode.h"
#include "x3d/graph/statements/Route.h"
#include "x3d/nodes/interpolation/ListInterpolators.h"
#include "x3d/nodes/rendering/CoordinateNode.h"
#include "x3d/nodes/rendering/TriangleSets.h"
#include "x3d/nodes/shape/AppearanceNode.h"
#include "x3d/nodes/shape/ShapeNode.h"
#include "x3d/nodes/texturing/ImageTextureNode.h"
#include "x3d/nodes/texturing/PixelTextureNode.h"
#include "x3d/nodes/texturing/TextureCoordinateNode.h"
#include "x3d/nodes/time/TimeSensorNode.h"

#include <algorithm>

namespace tarn {
namespace {

using TQuad = std::array<TVector3, 4>;
using TQuadTexture = std::array<TVector2, 4>;

/// Centred on the untrimmed frame, in atlas pixels, from the lower-left corner counter-clockwise.
TQuad FrameQuad(const TTarnSpriteSheetFrame& frame)
{
    // The anchor is the place of the untrimmed centre within the stored rectangle, as a fraction
    // from its left and top. For a 10x10 frame stored as 4x6 with offsets -1 and -2, anchorX is (5
    // - 1) / 4 = 1 and anchorY is (5 - 2) / 6 = 0.5, so the quad runs from -4 to 0 across and from
    // -3 to 3 upwards.
    const double width = frame.WidthInAtlas();
    const double height = frame.HeightInAtlas();
    double anchorX = 0.5;
    double anchorY = 0.5;
    // A rectangle without width or height keeps the middle as its anchor, which avoids a division
    // by zero.
    if (frame.Trimmed() && width != 0 && height != 0) {
        // The centre of the untrimmed frame is taken in whole pixels.
        const int32_t centreX = frame.FrameWidth() / 2;
        const int32_t centreY = frame.FrameHeight() / 2;
        anchorX = (centreX + frame.LeftOffset()) / width;
        anchorY = (centreY + frame.TopOffset()) / height;
    }
    const auto left = static_cast<float>(-width * anchorX);
    const auto right = static_cast<float>(width * (1 - anchorX));
    // The anchor is measured from the top while Y points up, hence the swapped fractions.
    const auto bottom = static_cast<float>(-height * (1 - anchorY));
    const auto top = static_cast<float>(height * anchorY);
    return {TVector3(left, bottom, 0), TVector3(right, bottom, 0), TVector3(right, top, 0), TVector3(left, top, 0)};
}

// Gives the corners in the same order as FrameQuad, so the two arrays pair up by index. In an
// atlas 64 wide, a frame at x 16 with width 32 spans 0.25 to 0.75. The size is taken as at least
// 1, so an empty atlas causes no division by zero.
TQuadTexture FrameTexture(const TTarnSpriteSheetFrame& frame, const TTarnSpriteSheet& sheet)
{
    const auto atlasWidth = static_cast<float>(std::max(sheet.AtlasWidth(), 1));
    const auto atlasHeight = static_cast<float>(std::max(sheet.AtlasHeight(), 1));
    const float u0 = static_cast<float>(frame.XInAtlas()) / atlasWidth;
    const float u1 = static_cast<float>(frame.XInAtlas() + frame.WidthInAtlas()) / atlasWidth;
    const float v0 = static_cast<float>(frame.YInAtlas()) / atlasHeight;
    const float v1 = static_cast<float>(frame.YInAtlas() + frame.HeightInAtlas()) / atlasHeight;
    return {TVector2(u0, v0), TVector2(u1, v0), TVector2(u1, v1), TVector2(u0, v1)};
}

class TTarnSpriteSheetX3DExporter {
public:
    // A sheet without a URL of its own, such as one just read from a Starling file, takes the
    // address it was loaded from, less the anchor.
    TTarnSpriteSheetX3DExporter(const TTarnSpriteSheet& sheet, std::string_view loadedFrom)
        : FSheet(sheet), FRoot(MakeImportedRoot(sheet.Url().empty() ? UriDeleteAnchor(loadedFrom) : sheet.Url()))
    {}

    TNodePtr<TX3DRootNode> Export()
    {
        // AddAnimation needs at least one frame: it compares the first four points with those of
        // the shape, and the shape is made from a frame.
        for (size_t i = 0; i < FSheet.AnimationCount(); ++i)
            if (FSheet.Animation(i).FrameCount() != 0)
                AddAnimation(FSheet.Animation(i));
        return FRoot;
    }

private:
    const std::string& BaseUrl() const { return FRoot->BaseUrl(); }

    void AddShape(const TQuad& quad, const TQuadTexture& texture)
    {
        TNodePtr<TAbstractTexture2DNode> atlas;
        // An atlas generated in edit mode may not be in any file yet, so its pixels go into the
        // graph directly, as a copy that leaves the sheet its own image.
        if (FSheet.EditMode() && FSheet.GeneratedAtlas()) {
            auto pixels = MakeNode<TPixelTextureNode>({}, BaseUrl());
            pixels->FdImage.SetValue(FSheet.GeneratedAtlas()->MakeCopy());
            atlas = pixels;
        } else {
            auto image = MakeNode<TImageTextureNode>({}, BaseUrl());
            const std::string atlasUrl =
                FSheet.Url().empty()
                    ? FSheet.LoadedAtlasPath()
                    : std::string(ExtractUriPath(UriDeleteAnchor(FSheet.Url()))) + FSheet.RelativeAtlasPath();
            image->SetUrl({UrlFromModel(BaseUrl(), atlasUrl)});
            atlas = image;
        }
        const auto appearance = MakeSpriteAppearance(*atlas);

        FCoord = MakeNode<TCoordinateNode>();
        FCoord->FdPoint.SetValue(std::vector<TVector3>(quad.begin(), quad.end()));
        FTexCoord = MakeNode<TTextureCoordinateNode>();
        FTexCoord->FdPoint.SetValue(std::vector<TVector2>(texture.begin(), texture.end()));
        auto triangles = MakeNode<TIndexedTriangleSetNode>();
        // Both triangles share the diagonal from corner 0 to corner 2 and run counter-clockwise
        // like the quad.
        triangles->FdIndex.SetValue({0, 1, 2, 0, 2, 3});
        // Keeps the sprite visible from behind, for instance when it is mirrored.
        triangles->SetSolid(false);
        triangles->SetCoord(FCoord);
        triangles->SetTexCoord(FTexCoord);
        FRoot->FdChildren.Add(MakeShape(*triangles, *appearance));
    }

    void AddAnimation(const TTarnSpriteSheetAnimation& animation)
    {
        auto timeSensor = MakeNode<TTimeSensorNode>(animation.Name(), BaseUrl());
        auto coordInterpolator = MakeNode<TCoordinateInterpolatorNode>(animation.Name() + "_Coord", BaseUrl());
        auto texCoordInterpolator = MakeNode<TCoordinateInterpolator2DNode>(animation.Name() + "_TexCoord", BaseUrl());
        // Steps make the quad jump from one frame to the next; linear interpolation would slide
        // the texture across the atlas between them.
        coordInterpolator->SetInterpolation(TInterpolation::inStep);
        texCoordInterpolator->SetInterpolation(TInterpolation::inStep);

        std::vector<TVector3> points;
        std::vector<TVector2> texPoints;
        points.reserve(animation.FrameCount() * 4);
        texPoints.reserve(animation.FrameCount() * 4);
        for (size_t i = 0; i < animation.FrameCount(); ++i) {
            const TQuad quad = FrameQuad(animation.Frame(i));
            const TQuadTexture texture = FrameTexture(animation.Frame(i), FSheet);
            if (!FCoord)
                AddShape(quad, texture);
            points.insert(points.end(), quad.begin(), quad.end());
            texPoints.insert(texPoints.end(), texture.begin(), texture.end());
        }

        const size_t frames = animation.FrameCount();
        // 12 frames at 8 frames per second give a cycle of 1.5 seconds.
        timeSensor->SetCycleInterval(static_cast<double>(frames) / animation.FramesPerSecond());
        // An interpolator divides its values evenly among its keys, so each frame must supply
        // exactly four points, in frame order.
        texCoordInterpolator->FdKey.SetValue(EvenKeys(frames));
        texCoordInterpolator->FdKeyValue.SetValue(std::move(texPoints));

        // Frames of one size need the quad set only once, and not at all when the shape already has it.
        bool sameQuad = true;
        // Compares each corner with the same corner of the first frame: point 6 is corner 2 of the
        // second frame and is held against point 2.
        for (size_t i = 4; i < points.size() && sameQuad; ++i)
            sameQuad = points[i] == points[i % 4];
        const bool keepCoord =
            !sameQuad || !std::equal(points.begin(), points.begin() + 4, FCoord->FdPoint.Items().begin());
        const bool oneKey = sameQuad;

        FRoot->FdChildren.Add(timeSensor);
        FRoot->FdChildren.Add(texCoordInterpolator);
        // The fraction passes from the sensor to the interpolator, whose output goes straight into
        // the shape's texture coordinates.
        AddRoute(*FRoot, timeSensor->EventFraction_changed, texCoordInterpolator->EventSet_fraction);
        AddRoute(*FRoot, texCoordInterpolator->EventValue_changed, FTexCoord->FdPoint);
        if (!keepCoord)
            return;
        if (oneKey) {
            // With a single key the interpolator gives the same quad for every fraction.
            points.resize(4);
            coordInterpolator->FdKey.SetValue({0});
        } else {
            coordInterpolator->FdKey.ShareValue(texCoordInterpolator->FdKey);
        }
        coordInterpolator->FdKeyValue.SetValue(std::move(points));
        FRoot->FdChildren.Add(coordInterpolator);
        AddRoute(*FRoot, timeSensor->EventFraction_changed, coordInterpolator->EventSet_fraction);
        AddRoute(*FRoot, coordInterpolator->EventValue_changed, FCoord->FdPoint);
    }

    const TTarnSpriteSheet& FSheet;
    TNodePtr<TX3DRootNode> FRoot;
    // Null until the first frame has made the shape; AddAnimation goes by this to create it once.
    // Later animations route to the same two nodes.
    TNodePtr<TCoordinateNode> FCoord;
    TNodePtr<TTextureCoordinateNode> FTexCoord;
};

} // namespace

// Regenerating throws when a frame has no image or the frames do not fit the maximum atlas size.
TNodePtr<TX3DRootNode> TTarnSpriteSheet::ToX3D(std::string_view loadedFrom)
{
    if (FModified)
        RegenerateAtlas();
    return TTarnSpriteSheetX3DExporter(*this, loadedFrom).Export();
}

} // namespace tarn
