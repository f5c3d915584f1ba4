/*
 * Covers how a shader part turns its url list into source text: the first usable entry wins,
 * entries that fail before it leave a warning, and the text is kept until the url gets an event.
 */
#include "base/url/Uri.h"
#include "support/TemporaryFolder.h"
#include "support/Warnings.h"
#include "x3d/nodes/shaders/ShaderPartNode.h"
#include "x3d/support/RecordingScene.h"

#include <gmock/gmock.h>

namespace tarn {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

TEST(ShaderPart, TakesTheFirstEntryThatIsSourceOrLeadsToIt)
{
    TCapturedWarnings warnings;
    const auto part = MakeNode<TShaderPartNode>();
    // An entry with a line break is source itself; the first has none, so it is taken as an
    // address and fails to load. The third is not tried, as the single warning shows.
    part->SetUrl({"void main() {}", "void main()\n{}", "never.txt"});
    EXPECT_EQ(part->GetContents(), "void main()\n{}");
    EXPECT_THAT(warnings.Take(), ElementsAre(HasSubstr("Cannot load shader source \"void main() {}\": ")));

    // An unexpected MIME type only warns, and the text is used all the same.
    part->SetUrl({"data:text/html,a\nb"});
    EXPECT_EQ(part->GetContents(), "a\nb");
    EXPECT_THAT(warnings.Take(), ElementsAre(HasSubstr("MIME type \"text/html\"")));

    part->SetContents("a %20 b");
    EXPECT_EQ(part->GetContents(), "a %20 b");
    EXPECT_THAT(part->Url(), ElementsAre("data:text/plain,a %20 b"));
}

TEST(ShaderPart, TakesNoEmptyEntryForTheFileThatHoldsIt)
{
    TTemporaryFolder folder;
    TCapturedWarnings warnings;
    const auto part = MakeNode<TShaderPartNode>();
    // An empty relative url would resolve to this existing file, whose text would then pass for
    // shader source.
    part->SetBaseUrl(FilenameToUriSafe(folder.Write("model.x3dv", "#X3D V3.3 utf8\nShape {}\n")));
    part->SetUrl({"", "void main()\n{}"});
    EXPECT_EQ(part->GetContents(), "void main()\n{}");
    EXPECT_THAT(warnings.Take(), ElementsAre("VRML/X3D: Empty URL of shader source ignored"));
}

TEST(ShaderPart, ReadsItsFileAgainOnlyAfterAnEvent)
{
    TTemporaryFolder folder;
    TRecordingScene scene;
    const auto part = scene.Make<TShaderPartNode>();
    part->SetBaseUrl(FilenameToUriSafe(folder.Path("model.x3d")));
    part->SetUrl({"shader.txt"});

    folder.Write("shader.txt", "old");
    EXPECT_EQ(part->GetContents(), "old");
    folder.Write("shader.txt", "new");
    EXPECT_EQ(part->GetContents(), "old");
    // Sending the value it already has is enough to drop the kept text.
    part->FdUrl.Send(part->FdUrl);
    EXPECT_EQ(part->GetContents(), "new");
}

} // namespace
} // namespace tarn
