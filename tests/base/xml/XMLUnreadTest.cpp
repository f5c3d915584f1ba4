#include "base/xml/XMLUnread.h"

#include "support/Warnings.h"

#include <gmock/gmock.h>

namespace tarn {
namespace {

using testing::ElementsAre;

constexpr std::string_view Model = R"(<model xmlns="urn:m" xmlns:x="urn:x" version="2" author="me">
  <asset><contributor tool="t"/><unit meter="1"/></asset>
  <mesh id="a" smooth="1"><points>1 2 3</points><skew angle="9"><deep/></skew><skew/></mesh>
  <mesh id="b" smooth="0"><points>4</points><skew/><colors/></mesh>
  <editorsettings x:grid="1"/><technique profile="other"><skew/></technique><technique><skew/></technique>
</model>)";

/// Reads as a reader would: by tag, by name, and by walking over every child to see what each is.
void ReadModel(const TDOMElement model)
{
    (void)model.AttributeStringDef("version");
    (void)model.Child("asset").Child("unit").TryAttributeSingle("meter");
    for (const TDOMElement child : model.ChildrenIterator())
        if (child.TagName() == "mesh")
            for (const TDOMElement points : child.ChildrenIterator("points"))
                (void)points.TextData();
}

TEST(XMLUnread, NamesWhatNoReaderLookedAtOncePerName)
{
    const TXMLDocument document = ReadXMLFile(std::string(Model));
    ReadModel(document.DocumentElement());
    // Made after reading, not part of the file.
    document.DocumentElement().CreateChild("added").AttributeSet("new", "1");

    // An unread element stands for what it holds; being met among all children and having its tag compared is no
    // read; a mesh is read as its children are looked for, but not its attributes.
    EXPECT_THAT(UnreadContent(document),
                ElementsAre(TXMLUnread{"model", "author", 1}, TXMLUnread{"contributor", "", 1},
                            TXMLUnread{"mesh", "id", 2}, TXMLUnread{"mesh", "smooth", 2}, TXMLUnread{"skew", "", 3},
                            TXMLUnread{"colors", "", 1}, TXMLUnread{"editorsettings", "", 1},
                            TXMLUnread{"technique", "", 2}));

    const std::string_view known[] = {"contributor", "editor*",     "technique[profile]",
                                      "@id",         "mesh@smooth", "model@author"};
    EXPECT_THAT(UnreadContent(document, known),
                ElementsAre(TXMLUnread{"skew", "", 3}, TXMLUnread{"colors", "", 1}, TXMLUnread{"technique", "", 1}));

    TCapturedWarnings warnings;
    WarnOfUnreadContent(document, "Model", known);
    EXPECT_THAT(warnings.Texts(), ElementsAre("Model: <skew> is not read (3 times)", "Model: <colors> is not read",
                                              "Model: <technique> is not read"));
}

TEST(XMLUnread, EveryWayOfAskingMarks)
{
    const TXMLDocument document = ReadXMLFile(R"(<r>
      <a x="1"/><b/><c><text/></c><d>t<![CDATA[c]]></d><e y="2" z="3"/><f/><g><h k="1"/></g><i/><j w="1"/>
    </r>)");
    const TDOMElement root = document.DocumentElement();
    std::vector<TDOMElement> all;
    {
        // A walk that gathers ids or counts marks nothing.
        const TXMLUncountedReads uncounted(root);
        for (const TDOMElement child : root.ChildrenIterator()) {
            all.push_back(child);
            (void)child.HasAttribute("x");
            (void)child.ChildrenIterator().Count();
        }
    }
    EXPECT_EQ(UnreadContent(document).size(), 9u);

    EXPECT_TRUE(all[0].HasAttribute("x"));
    EXPECT_TRUE(root.TryChild("b"));
    EXPECT_FALSE(all[2].ChildNodes().IsEmpty());
    EXPECT_EQ(all[3].CDataSections().Count(), 1u);
    for (const auto attribute : all[4].Attributes())
        (void)attribute;
    EXPECT_TRUE(root.FindNode("f"));
    all[6].MarkAllRead();
    EXPECT_EQ(all[7].TextContent(), "");
    (void)all[8].TryAttributeString("none");

    EXPECT_THAT(UnreadContent(document), ElementsAre(TXMLUnread{"text", "", 1}, TXMLUnread{"j", "w", 1}));
}

} // namespace
} // namespace tarn
