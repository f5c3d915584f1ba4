/*
 * Checks that vertex attributes are packed one after another, with a layout that can still be read
 * once the data is freed, and that adding a component again in a different form raises an error.
 */
#include "scene/geometry/GeometryArrays.h"

#include "support/Errors.h"

namespace tarn {
namespace {

using enum TTextureCoordinateGeneration;

TEST(GeometryArrays, ComponentsFollowEachOtherAndOutliveTheData)
{
    TGeometryArrays arrays;
    arrays.AddTangent();
    arrays.AddTangent();
    arrays.AddTexCoord(tgExplicit, 3, 2);
    arrays.AddTexCoordGenerated(tgBounds2d, 1);
    arrays.AddTexCoordCopy(3, 2);
    arrays.AddColor(TColorMode::cmReplace, false);
    arrays.AddFogCoord();
    arrays.SetIndexes({0, 1, 1, 0, 0, 1, 1});
    arrays.SetCount(2);
    // Each vertex takes 12 bytes for unit 2, 12 for its copy in unit 3, 12 for the color and 4 for
    // the fog, so two take 80. The generated unit 1 takes none.
    EXPECT_EQ(arrays.AttributeArray().size(), 80u);

    arrays.FreeData();
    EXPECT_EQ(arrays.CoordinateSize(), 40u);
    EXPECT_FALSE(arrays.TexCoords()[0]);
    EXPECT_EQ(arrays.TexCoords()[3]->Offset, 12u);
    EXPECT_EQ(arrays.ColorOffset(), 24u);
    EXPECT_EQ(arrays.FogCoordOffset(), 36u);
    // With indexes set, this counts the 7 indexes, not the 2 stored vertices.
    EXPECT_EQ(arrays.VerticesCount(), 7u);
    // With the data freed, the pointer is a byte offset: 6 indexes of 4 bytes.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(arrays.IndexesPtr(6)), 24u);
}

TEST(GeometryArrays, RefusesAComponentInASecondForm)
{
    TGeometryArrays arrays;
    arrays.AddTexCoord(tgExplicit, 2, 0);
    arrays.AddGLSLAttribute(TGeometryAttribType::atFloat, "a", false);

    EXPECT_ERROR(arrays.AddTexCoord(tgExplicit, 3, 0), EError, "2-dimensional tex coords (while 3 requested)");
    EXPECT_ERROR(arrays.AddTexCoordGenerated(tgCoord, 0), EError, "different tex coords generation method");
    EXPECT_ERROR(arrays.AddGLSLAttribute(TGeometryAttribType::atMatrix3, "a", false), EError, "type (float) than");
    // Names are case-sensitive: only "a" was added.
    EXPECT_ERROR(arrays.GLSLAttribute("A"), EError, "\"A\" is not allocated");
}

} // namespace
} // namespace tarn
