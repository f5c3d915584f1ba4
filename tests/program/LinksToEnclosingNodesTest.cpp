#include "program/LitPixels.h"
#include "support/Program.h"
#include "support/TemporaryFolder.h"

#include <gmock/gmock.h>

// A node may name one that encloses it where the transformation hierarchy does not pass: a script its parent, the
// field of a prototype's instance a group around it. Such a model converts, and opens, in both encodings and back.

namespace tarn {
namespace {

using testing::HasSubstr;
using testing::Not;

struct TCase {
    const char* Name;
    const char* Model;
    /// What each conversion writes of the reference to the enclosing node.
    const char* Classic;
    const char* Xml;
};

const TCase Cases[] = {
    {"script.wrl",
     "DEF A Transform { children [ DEF S Script { field SFNode self USE A } Shape { geometry Box { } } ] }",
     "initializeOnly SFNode self USE A", "<Transform USE=\"A\" />"},
    {"list.wrl",
     "DEF A Transform { children [ DEF S Script { field MFNode around [ USE A ] } Shape { geometry Box { } } ] }",
     "initializeOnly MFNode around USE A", "<Transform USE=\"A\" />"},
    {"prototype.wrl",
     "PROTO P [ ] { DEF A Transform { children [ DEF S Script { field SFNode self USE A } "
     "Shape { geometry Box { } } ] } }\nP { }",
     "initializeOnly SFNode self USE A", "<Transform USE=\"A\" />"},
    {"drawn-list.wrl",
     "PROTO P [ field MFNode n [ ] ] { Group { children IS n } }\n"
     "DEF A Transform { children [ P { n [ USE A ] } Shape { geometry Box { } } ] }",
     "n USE A", "<Transform USE=\"A\" />"},
    {"drawn-choice.wrl",
     "PROTO P [ field MFNode n [ ] ] { Switch { whichChoice 0 choice IS n } }\n"
     "DEF A Transform { children [ P { n [ USE A ] } Shape { geometry Box { } } ] }",
     "n USE A", "<Transform USE=\"A\" />"},
    // Nothing in the body reads the field: the cycle passes through it, not through what is drawn.
    {"own-field.wrl",
     "PROTO Ball [ field SFNode refs NULL ] { Shape { geometry Sphere { } } }\n"
     "DEF B Ball { refs DEF T Transform { children USE B } }\nTransform { translation 3 0 0 children USE T }",
     "children USE B", "<ProtoInstance name=\"Ball\" USE=\"B\" containerField=\"children\" />"},
};

/// The nodes and statements of a file in the classic encoding, after the lines that say where it came from.
std::string ClassicBody(const std::string& text)
{
    return text.substr(text.find('\n', text.rfind("META ")));
}

class LinksToEnclosingNodes : public testing::Test {
protected:
    std::string Convert(const std::string& path, const std::string& encoding)
    {
        const TRunResult result = RunShell("marlo3d '" + path + "' --write --write-encoding " + encoding);
        EXPECT_EQ(result.ExitCode, 0) << path << ": " << result.Errors;
        EXPECT_EQ(result.Errors, "") << path;
        return result.Output;
    }

    /// The pixels that the model lights.
    size_t Lit(const std::string& path)
    {
        const std::string picture = Folder.Path("picture.png");
        const TRunResult result =
            RunShell("LP_NUM_THREADS=4 marlo3d '" + path + "' --geometry 200x150 --screenshot 0 '" + picture + "'");
        EXPECT_EQ(result.ExitCode, 0) << path << ": " << result.Errors;
        return LitPixels(picture);
    }

    TTemporaryFolder Folder;
};

TEST_F(LinksToEnclosingNodes, ConvertInBothEncodingsAndBackKeepingTheReference)
{
    for (const TCase& one : Cases) {
        const std::string path = Folder.Write(one.Name, std::string("#VRML V2.0 utf8\n") + one.Model);
        const std::string classic = Convert(path, "classic");
        const std::string xml = Convert(path, "xml");
        EXPECT_THAT(classic, HasSubstr(one.Classic)) << one.Name;
        EXPECT_THAT(xml, HasSubstr(one.Xml)) << one.Name;
        const std::string fromClassic = Convert(Folder.Write("again.x3dv", classic), "xml");
        const std::string fromXml = Convert(Folder.Write("again.x3d", xml), "classic");
        EXPECT_EQ(fromClassic.substr(fromClassic.find("<Scene>")), xml.substr(xml.find("<Scene>"))) << one.Name;
        EXPECT_EQ(ClassicBody(fromXml), ClassicBody(classic)) << one.Name;
    }
}

TEST_F(LinksToEnclosingNodes, OpenAsTheirConversionsDo)
{
    for (const TCase& one : Cases) {
        const std::string path = Folder.Write(one.Name, std::string("#VRML V2.0 utf8\n") + one.Model);
        const size_t lit = Lit(path);
        EXPECT_GT(lit, 1000U) << one.Name;
        EXPECT_EQ(Lit(Folder.Write("converted.x3dv", Convert(path, "classic"))), lit) << one.Name;
        EXPECT_EQ(Lit(Folder.Write("converted.x3d", Convert(path, "xml"))), lit) << one.Name;
    }
}

TEST(Convert, AConversionThatFailsNamesTheFile)
{
    const TTemporaryFolder folder;
    std::string model = "#VRML V2.0 utf8\n";
    for (int i = 0; i < 2100; ++i)
        model += "Group { children ";
    model += "Shape { geometry Box { } }" + std::string(2100, '}');
    const std::string path = folder.Write("deep.wrl", model);
    const TRunResult result = RunShell("marlo3d '" + path + "' --write --write-encoding xml");
    EXPECT_EQ(result.ExitCode, 1);
    // As it was typed, as a load that fails names it.
    EXPECT_THAT(result.Errors, HasSubstr("Error saving the scene: \"" + path +
                                         "\": Nodes are nested too deeply for the XML encoding"));
    EXPECT_THAT(result.Errors, Not(HasSubstr("Exception")));
}

} // namespace
} // namespace tarn
