/*
 * Converts small models with marlo3d and checks which names, routes and links the output holds.
 * Most tests go through StableXml, which converts to XML, to the classic encoding and back, and so
 * shows that names given or encoded by a writer are read back as the same. Convert replaces Errors
 * on every call, so a test must look at the warnings before it converts again; after StableXml
 * they are those of its last conversion, not of the original file. Helper files such as inlined
 * scenes are written to the same folder as the model, where relative URLs find them at each step.
 */
#include "support/Fixtures.h"
#include "support/Program.h"
#include "support/TemporaryFolder.h"

#include <gmock/gmock.h>

namespace tarn {
namespace {

using testing::HasSubstr;
using testing::Not;

// Matches do not overlap, as the search goes on behind the last one: "aa" is found once in "aaa".
// `part` must not be empty, or the search would stay at one place and never end.
size_t Count(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// Conversions of what a reader could not understand, or a writer must rename: the output is valid, says the same
// as the input, and comes back the same when it is converted again.
class ConvertNames : public testing::Test {
protected:
    /// The output of converting the file; its warnings are kept in `Errors`.
    std::string Convert(const std::string& path, const std::string& encoding)
    {
        const TRunResult result =
            RunShell("XDG_CONFIG_HOME=" + Home.Path() + " marlo3d '" + path + "' --write --write-encoding " + encoding);
        // An ASSERT would not compile in a function that returns a value, so after a failure the
        // test goes on with whatever output there is.
        EXPECT_EQ(result.ExitCode, 0) << path;
        Errors = result.Errors;
        return result.Output;
    }

    std::string Log() const { return Home.Read("marlo3d/marlo3d.log"); }

    /// Empty when the schema accepts the XML, which it judges as X3D 4.0.
    std::string SchemaRefusal(std::string xml) const
    {
        // Without xmllint on the machine the schema is not checked and the XML counts as accepted,
        // so the other expectations can still be tested.
        if (RunShell("command -v xmllint").ExitCode != 0)
            return {};
        // 13 is the length of version="4.1". The text is a copy, so the caller's XML keeps its
        // version.
        if (const size_t version = xml.find("version=\"4.1\""); version != std::string::npos)
            xml.replace(version, 13, "version=\"4.0\"");
        // xmllint writes its complaints to the standard error, which is joined to the output here
        // so that they can be returned as the reason.
        const TRunResult result = RunShell("xmllint --noout --schema '" + FixturePath("program/schema/x3d-4.0.xsd") +
                                           "' " + Folder.Write("checked.x3d", xml) + " 2>&1");
        return result.ExitCode == 0 ? std::string() : result.Output;
    }

    /// Converted to XML, then to the classic encoding and to XML again, which must be the same.
    std::string StableXml(const std::string& path)
    {
        const std::string xml = Convert(path, "xml");
        const std::string classic = Convert(Folder.Write("again.x3d", xml), "classic");
        const std::string again = Convert(Folder.Write("again.x3dv", classic), "xml");
        // What stands before the scene is not compared. Output without a <Scene> makes substr
        // throw, which also fails the test.
        EXPECT_EQ(again.substr(again.find("<Scene>")), xml.substr(xml.find("<Scene>")));
        EXPECT_EQ(SchemaRefusal(xml), "");
        return xml;
    }

    // GoogleTest makes a new fixture for each test, so both folders start out fresh. Home takes
    // the log and Folder the models.
    TTemporaryFolder Home, Folder;
    std::string Errors;
};

TEST_F(ConvertNames, LeaveOutANodeOfUnknownTypeWithAWarningThatNamesIt)
{
    const std::string path = Folder.Write("camera.wrl", R"(#VRML V2.0 utf8
        DEF Cam PerspectiveCamera { position 1 2 3 }
        DEF Clock TimeSensor { }
        ROUTE Clock.fraction_changed TO Cam.set_position
        Transform { children [ USE Cam Shape { geometry Box { } } ] })");
    const std::string xml = StableXml(path);
    // The name must be gone everywhere: with the node itself, the route to it and the USE among
    // the children have to go too.
    EXPECT_THAT(xml, Not(HasSubstr("Cam")));
    EXPECT_THAT(xml, HasSubstr("<Box />"));
    EXPECT_THAT(Convert(path, "classic"), Not(HasSubstr("Cam")));
    // The camera stands on the second line of the raw string, as the header is the first, so
    // moving it changes the number expected.
    EXPECT_THAT(Log(), HasSubstr("Unknown node of type \"PerspectiveCamera\" (named \"Cam\") at line 2 is left out"));
}

TEST_F(ConvertNames, LeaveOutOnlyTheUseOfANodeNamedInsideANodeOfUnknownType)
{
    for (const std::string header : {"#X3D V4.0 utf8\nPROFILE Immersive\n", "#VRML V2.0 utf8\n"}) {
        const std::string path = Folder.Write("inside.x3dv", header + R"(
            Frob { children [ DEF K Shape { geometry Box { } } ] }
            Transform { children USE K }
            Shape { geometry Sphere { } })");
        EXPECT_THAT(Convert(path, "xml"), HasSubstr("<Sphere />")) << header;
        EXPECT_THAT(Errors, Not(HasSubstr("skip the rest"))) << header;
        // K is defined only inside the node that is left out, so its USE finds nothing and is
        // reported once. This is checked before StableXml below replaces Errors.
        EXPECT_EQ(Count(Errors, "Incorrect USE clause: node name \"K\" undefined"), 1U) << Errors;
        EXPECT_THAT(StableXml(path), HasSubstr("<Sphere />")) << header;
    }
}

TEST_F(ConvertNames, GiveNestedPrototypesTheSameNamesOnEveryConversion)
{
    // The numbered names lie in the way of those that a repeated T could be given: T_2 is an
    // instance in the body of Outer, T_3 a node of the scene. A name written in the file has to
    // win over a generated one, so the instance of Inner stays T_2.
    const std::string xml = StableXml(Folder.Write("nested.x3dv", R"(#X3D V4.0 utf8
        DEF T_3 Transform { }
        PROTO Outer [] {
            PROTO Inner [] { DEF T Transform { } DEF T Transform { } }
            DEF T_2 Inner { }
        }
        DEF T Transform { }
        Outer { })"));
    EXPECT_THAT(xml, HasSubstr("<ProtoInstance name=\"Inner\" DEF=\"T_2\" />"));
}

TEST_F(ConvertNames, GiveTheNodesOfEachScopeNamesOfTheirOwnAndNoAdviceOnMendingTheInput)
{
    const std::string scene = R"(
        PROTO Label [] { Group { children [ DEF T Transform { } DEF T Transform { } USE T ] } }
        DEF B Group { } DEF B Transform { } Label { })";
    for (const std::string header : {"#X3D V4.0 utf8\n", "#VRML V2.0 utf8\n"})
        for (const std::string encoding : {"classic", "xml"}) {
            const std::string output = Convert(Folder.Write("twice.x3dv", header + scene), encoding);
            // One warning for the second T in the prototype and one for the second B in the scene.
            // The T of the prototype does not clash with anything outside it.
            EXPECT_EQ(Count(Errors, "used multiple times"), 2U) << Errors;
            EXPECT_THAT(Errors, Not(HasSubstr("Possible reasons")));
            // Nothing is wrong in what was written.
            Convert(Folder.Write(encoding == "xml" ? "once.x3d" : "once.x3dv", output), encoding);
            // The output has unique names by now, so reading it again must give no warning at all.
            EXPECT_EQ(Errors, "") << header << encoding << output;
        }
}

// A copy of a prototype's body is not written, so it must not take the names or the numbers that the file's nodes
// are given: those would be free at the next reading, and the names written would change again.
TEST_F(ConvertNames, GiveTheSameNamesOnEveryConversionWhateverTheInstancesOfNestedPrototypes)
{
    // T is used in the body of Outer and again in that of Inner, which is a scope of its own. The
    // field `given` lets a scene put more nodes, with names of the scene, inside an instance.
    const std::string nested = R"(
        PROTO Outer [ inputOutput MFNode given [ ] ] {
            PROTO Inner [ ] { DEF T Transform { } }
            Group { children [ DEF T Transform { } Inner { } Group { children IS given } ] }
        }
        )";
    const std::string deeper = R"(
        PROTO Outer [ ] {
            PROTO Middle [ ] {
                PROTO Inner [ ] { DEF T Transform { } }
                DEF T Group { children [ Inner { } Inner { } ] }
            }
            DEF T Group { children [ Middle { } DEF T Transform { } ] }
        }
        )";
    const std::string instances[] = {
        nested + "DEF T Outer { } DEF T Outer { } Transform { children [ DEF T Transform { } ] }",
        nested + "Outer { } DEF T Outer { } DEF T_2 Outer { given DEF T Outer { } } DEF T_3 Transform { }",
        nested + "DEF T Transform { } Outer { given [ DEF T Transform { } USE T ] } DEF T_2 Outer { }",
        deeper + "DEF T Outer { } DEF T Outer { } DEF T Outer { } Transform { children [ DEF T Transform { } ] }",
    };
    // Each scene starts with a PROTO, so this cuts off the header, which is not compared.
    const auto classicScene = [](const std::string& classic) { return classic.substr(classic.find("PROTO")); };
    for (const std::string& scene : instances) {
        // One conversion more than in StableXml, so that the classic text too can be compared with
        // a later one of its own kind.
        const std::string xml = Convert(Folder.Write("instances.x3dv", "#X3D V4.0 utf8\n" + scene), "xml");
        const std::string classic = Convert(Folder.Write("instances.x3d", xml), "classic");
        const std::string xmlAgain = Convert(Folder.Write("again.x3dv", classic), "xml");
        const std::string classicAgain = Convert(Folder.Write("again.x3d", xmlAgain), "classic");
        EXPECT_EQ(xmlAgain.substr(xmlAgain.find("<Scene>")), xml.substr(xml.find("<Scene>"))) << scene;
        EXPECT_EQ(classicScene(classicAgain), classicScene(classic)) << scene;
        EXPECT_EQ(SchemaRefusal(xml), "") << scene;
    }
}

TEST_F(ConvertNames, KeepWholeANameWhoseCodesDoNotDecode)
{
    // The name looks encoded, like Far.37.View for Far%View where 37 is the code of "%", but
    // 99999999999 is far above the last Unicode character, 0x10FFFF. It must be taken as a plain
    // name, the same in DEF, USE and ROUTE.
    const std::string path =
        Folder.Write("odd.x3d", "<X3D version='4.0'><Scene><Transform DEF='TarnEncoded_a.99999999999.b'/>"
                                "<Group USE='TarnEncoded_a.99999999999.b'/><PositionInterpolator DEF='P'/>"
                                "<ROUTE fromNode='P' fromField='value_changed' toNode='TarnEncoded_a.99999999999.b' "
                                "toField='set_translation'/></Scene></X3D>");
    // The classic encoding does not allow its dots, so it is encoded again there, and read back whole.
    EXPECT_THAT(Convert(path, "classic"), HasSubstr("DEF TarnEncoded_TarnEncoded_a$46$99999999999$46$b Transform"));
    // The warning belongs to the classic output, where each dot becomes $46$, 46 being the code of
    // the dot. XML allows dots in names, so the next conversion must not give it.
    EXPECT_EQ(Count(Errors, "encode it twice"), 1U) << Errors;
    const std::string xml = Convert(path, "xml");
    EXPECT_THAT(Errors, Not(HasSubstr("encode it twice")));
    EXPECT_THAT(xml, HasSubstr("<Transform DEF=\"TarnEncoded_a.99999999999.b\" />"));
    EXPECT_THAT(xml, HasSubstr("toNode=\"TarnEncoded_a.99999999999.b\""));
    EXPECT_EQ(StableXml(path), xml);
}

TEST_F(ConvertNames, KeepAsItIsANameThatIsThePrefixOfEncodedNamesAlone)
{
    // The prefix with nothing after it holds no codes to decode. It serves here as the name of a
    // node, a prototype, fields and an import, since each of these is written at a different
    // place.
    Folder.Write("sub.x3dv",
                 "#X3D V3.3 utf8\nPROFILE Interchange\nDEF TarnEncoded_ Transform { }\nEXPORT TarnEncoded_\n");
    const std::string path = Folder.Write("prefix.x3dv", R"(#X3D V3.3 utf8
        PROFILE Immersive
        PROTO TarnEncoded_ [ inputOutput MFNode TarnEncoded_ [ ] ] { Group { children IS TarnEncoded_ } }
        TarnEncoded_ { TarnEncoded_ Shape { geometry Box { } } }
        DEF S Script { initializeOnly SFInt32 TarnEncoded_ 3 }
        DEF I Inline { url "sub.x3dv" }
        IMPORT I.TarnEncoded_ AS TarnEncoded_)");
    const std::string classic = Convert(path, "classic");
    for (const std::string part :
         {"PROTO TarnEncoded_ [", "inputOutput MFNode TarnEncoded_ [", "children IS TarnEncoded_",
          "\tTarnEncoded_ Shape {", "initializeOnly SFInt32 TarnEncoded_ 3", "IMPORT I.TarnEncoded_"})
        EXPECT_THAT(classic, HasSubstr(part));
    const std::string xml = StableXml(path);
    EXPECT_THAT(xml, HasSubstr(R"(<connect nodeField="children" protoField="TarnEncoded_" />)"));
    EXPECT_THAT(xml, HasSubstr(R"(importedDEF="TarnEncoded_")"));
    EXPECT_EQ(Errors, "");
}

TEST_F(ConvertNames, WriteANameThatIsNotUtf8AsTheCharactersThatItIsReadAs)
{
    // A material named in Latin-1, which the OBJ reader keeps byte for byte.
    Folder.Write("deck.mtl", "newmtl Terraind\xE6k\nKd 1 0 0\n");
    const std::string path =
        Folder.Write("deck.obj", "mtllib deck.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl Terraind\xE6k\nf 1 2 3\n");
    // 0xE6 is "æ" in Latin-1. In UTF-8 it would start a sequence of three bytes, and "k" cannot
    // continue one, so the name is not valid UTF-8 and must be written as U+00E6.
    const std::string xml = StableXml(path);
    EXPECT_THAT(xml, HasSubstr("<Appearance DEF=\"Material_Terraind\u00E6k\">"));

    // Each encoding gives the name that the other reads back, and writes it so again.
    const auto body = [](const std::string& classic) {
        // Starts at the empty line that follows the last META, so that differing metadata does not
        // count.
        return classic.substr(classic.find("\r\n\r\n", classic.rfind("META ")));
    };
    EXPECT_THAT(Convert(path, "classic"), HasSubstr("DEF Material_Terraind\u00E6k Appearance"));
    const std::string classic = Convert(Folder.Write("deck.x3d", xml), "classic");
    // Read from the inside out: the classic text is converted to XML, and that XML back to
    // classic.
    const std::string again =
        Convert(Folder.Write("deck.x3d", Convert(Folder.Write("deck.x3dv", classic), "xml")), "classic");
    EXPECT_EQ(body(again), body(classic));
}

TEST_F(ConvertNames, KeepAsManyIntegersBeforeABadTokenInALongListAsInAShortOne)
{
    for (const int count : {1000, 2000}) {
        std::string indexes;
        // The values only go round 0, 1, 2; what matters is how many there are. The token "--1"
        // after them is no integer, and reading must stop there without losing those before it.
        for (int i = 0; i < count; ++i)
            indexes += std::to_string(i % 3) + " ";
        const std::string classic =
            Convert(Folder.Write("list.x3d", "<X3D version='4.0'><Scene><Shape><IndexedLineSet coordIndex='" + indexes +
                                                 "--1'/></Shape></Scene></X3D>"),
                    "classic");
        const size_t first = classic.find("coordIndex [");
        ASSERT_NE(first, std::string::npos);
        const std::string list = classic.substr(first, classic.find(']', first) - first);
        // Commas stand only between integers, so 1000 kept integers give 999 commas.
        EXPECT_EQ(std::ranges::count(list, ','), count - 1) << count;
    }
}

TEST_F(ConvertNames, LetLinksToAViewpointAndUsesOfAnInstanceFollowTheirNode)
{
    // The Anchor comes before the nodes that it links to, so its links can be settled only once
    // all names are known. "#Near" must follow the Viewpoint, which is renamed to Near_2 as the
    // second of that name, and not the Group that keeps Near.
    const std::string xml = StableXml(Folder.Write("links.x3dv", R"(#X3D V4.0 utf8
        PROTO Lamp [] { Group { } }
        Anchor { url [ "#Far%View" "#Near" ] }
        DEF Far%View Viewpoint { position 0 0 100 }
        DEF Near Group { }
        DEF Near Viewpoint { }
        DEF I Lamp { }
        Group { children USE I })"));
    EXPECT_THAT(xml, HasSubstr(R"(url='"#TarnEncoded_Far.37.View" "#Near_2"')"));
    EXPECT_THAT(xml, HasSubstr(R"(<Viewpoint DEF="TarnEncoded_Far.37.View")"));
    EXPECT_THAT(xml, HasSubstr(R"(<Viewpoint DEF="Near_2" />)"));
    EXPECT_THAT(xml, HasSubstr(R"(<ProtoInstance name="Lamp" USE="I" containerField="children" />)"));
}

TEST_F(ConvertNames, LetLinksThroughAPrototypeAndToAnImportFollowTheNamesAsWritten)
{
    // Whether a string is a link depends on where its field ends up. `u` of Link reaches the url
    // of an Anchor directly and `v` of Deeper through Link, so both are rewritten, while `u` of
    // Note ends in the info of a WorldInfo and stays as typed. "#Elsewhere" names no node here and
    // is kept.
    const std::string xml = StableXml(Folder.Write("prototype.x3dv", R"(#X3D V4.0 utf8
        DEF O%V OrthoViewpoint { }
        DEF Vp%1 Viewpoint { }
        PROTO Link [ inputOutput MFString u "#Vp%1" ] { Anchor { url IS u } }
        PROTO Deeper [ inputOutput MFString v [ ] ] { Group { children Link { u IS v } } }
        PROTO Note [ inputOutput MFString u "#O%V" ] { WorldInfo { info IS u } }
        Link { u "#O%V" }
        Deeper { v [ "#Vp%1" "#Elsewhere" ] }
        Note { u "#Vp%1" })"));
    // This is the default in the declaration of Link; the two values after it are those given to
    // the instances of Link and Deeper.
    EXPECT_THAT(xml, HasSubstr(R"(name="u" value='"#TarnEncoded_Vp.37.1"' />)"));
    EXPECT_THAT(xml, HasSubstr(R"(value='"#TarnEncoded_O.37.V"' />)"));
    EXPECT_THAT(xml, HasSubstr(R"(value='"#TarnEncoded_Vp.37.1" "#Elsewhere"' />)"));
    // A text that reaches no Anchor is not a link.
    EXPECT_THAT(xml, HasSubstr(R"(name="u" value='"#O%V"' />)"));
    EXPECT_THAT(xml, HasSubstr(R"(value='"#Vp%1"' />)"));

    // An imported node is known by its exported name, or by the one after AS. Links by either name
    // must be encoded just as the IMPORT is, and the first Anchor uses its name before the IMPORT
    // comes.
    Folder.Write("sub.x3dv", "#X3D V4.0 utf8\nDEF Vp%1 Viewpoint { }\nEXPORT Vp%1\n");
    const std::string imported = StableXml(Folder.Write("imported.x3dv", R"(#X3D V4.0 utf8
        Anchor { url "#Far%2" }
        DEF My%Inline Inline { url "sub.x3dv" }
        IMPORT My%Inline.Vp%1
        IMPORT My%Inline.Vp%1 AS Far%2
        Anchor { url "#Vp%1" })"));
    EXPECT_THAT(imported, HasSubstr(R"(importedDEF="TarnEncoded_Vp.37.1")"));
    EXPECT_THAT(imported, HasSubstr(R"(url='"#TarnEncoded_Vp.37.1"' />)"));
    EXPECT_THAT(imported, HasSubstr(R"(url='"#TarnEncoded_Far.37.2"' />)"));
}

// The file that an IMPORT names is not written, so nothing of it is left out: neither is a route to its node.
TEST_F(ConvertNames, KeepARouteToAnImportedNodeOfUnknownType)
{
    Folder.Write("door.x3dv", "#X3D V4.0 utf8\nDEF Door Frob { }\nEXPORT Door\n");
    const std::string xml = StableXml(Folder.Write("main.x3dv", R"(#X3D V4.0 utf8
        DEF IN Inline { url "door.x3dv" }
        IMPORT IN.Door AS D
        DEF T TimeSensor { }
        ROUTE T.fraction_changed TO D.set_fraction)"));
    // The route names the node D, as the IMPORT calls it, and not Door.
    EXPECT_THAT(xml, HasSubstr(R"(toNode="D" toField="set_fraction" />)"));
}

} // namespace
} // namespace tarn
