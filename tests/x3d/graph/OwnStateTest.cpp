#include "x3d/graph/OwnState.h"

#include "support/Warnings.h"
#include "x3d/support/ModelText.h"

#include <gtest/gtest.h>

namespace tarn {
namespace {

struct TOwnStateCase {
    std::string_view Model;
    bool HasState;
};

class OwnState : public testing::TestWithParam<TOwnStateCase> {};

TEST_P(OwnState, OfAModel)
{
    const TCapturedWarnings warnings;
    const auto root = ModelFromText(ClassicFile(std::string(GetParam().Model)));
    EXPECT_EQ(HasOwnState(*root), GetParam().HasState) << GetParam().Model;
}

INSTANTIATE_TEST_SUITE_P(
    Graph, OwnState,
    testing::Values(
        // What only shows itself, however it is shared or lit.
        TOwnStateCase{"Transform { children [ DEF S Shape { appearance Appearance { material Material {} texture "
                      "ImageTexture {} } geometry Sphere {} } Transform { children USE S } DirectionalLight {} ] }",
                      false},
        TOwnStateCase{"Switch { whichChoice 0 children [ Shape { geometry Text { string \"a\" } } ] }", false},
        TOwnStateCase{"PROTO P [ field SFVec3f where 0 0 0 ] { Transform { translation IS where children Shape { "
                      "geometry Box {} } } } P { where 1 2 3 } P {}",
                      false},
        // Nodes that act, wherever they stand: in a choice not shown, or in the rest of a prototype's body.
        TOwnStateCase{"Switch { whichChoice -1 children [ Group { children TouchSensor {} } ] }", true},
        TOwnStateCase{"PROTO P [] { Shape { geometry Box {} } TimeSensor {} } P {}", true},
        TOwnStateCase{"Script {}", true}, TOwnStateCase{"PositionInterpolator {}", true},
        TOwnStateCase{"BooleanToggle {}", true}, TOwnStateCase{"Viewpoint {}", true},
        TOwnStateCase{"Sound { source AudioClip {} }", true},
        TOwnStateCase{"Shape { appearance Appearance { texture MovieTexture {} } geometry Box {} }", true},
        TOwnStateCase{"Shape { appearance Appearance { texture GeneratedCubeMapTexture {} } geometry Box {} }", true},
        TOwnStateCase{"LOD { children Shape { geometry Box {} } }", true},
        TOwnStateCase{"Anchor { children Shape { geometry Box {} } }", true},
        TOwnStateCase{"RigidBodyCollection {}", true}, TOwnStateCase{"PointLight { }", false},
        TOwnStateCase{"SpotLight { shadows TRUE }", true},
        // Ways in for events from outside.
        TOwnStateCase{"Group { children [ DEF A Transform {} DEF B Transform {} ROUTE A.translation_changed TO "
                      "B.set_translation ] }",
                      true},
        TOwnStateCase{"DEF S Shape { geometry Box {} } EXPORT S", true},
        TOwnStateCase{"DEF I Inline { load FALSE url \"other.x3dv\" } IMPORT I.X AS Y", true},
        // What a prototype that could not be loaded would do is unknown.
        TOwnStateCase{"EXTERNPROTO E [] \"missing.x3dv\" E {}", true}));

} // namespace
} // namespace tarn
