#include "base/xml/XMLDocument.h"
#include "support/Errors.h"
#include "support/Warnings.h"

namespace tarn {
namespace {

using testing::ElementsAre;

TEST(DOMElement, TypedAttributes)
{
    const auto document = ReadXMLFile("<e empty='' minus='-1' word='yes' flag='tRuE' real='0.25'/>");
    const TDOMElement element = document.DocumentElement();

    EXPECT_EQ(element.AttributeStringDef("empty", "default"), "");
    EXPECT_EQ(element.AttributeStringDef("emp", "default"), "default");
    EXPECT_EQ(element.AttributeCardinal("minus"), 4294967295u);
    EXPECT_EQ(element.AttributeSingleDef("real", 0), 0.25f);
    EXPECT_TRUE(element.AttributeBoolean("flag"));
    EXPECT_TRUE(element.AttributeBooleanDef("word", true));

    // A value that is not a number is named by its attribute, as the number alone does not tell where it is.
    EXPECT_ERROR(element.AttributeIntegerDef("word", 0), EConvertError,
                 "Invalid value of attribute \"word\" on element \"e\": \"yes\" is an invalid integer");
    EXPECT_ERROR(element.AttributeBoolean("word"), EDOMAttributeMissing, "(or has an invalid value)");
    EXPECT_ERROR(element.AttributeInteger("n"), EDOMAttributeMissing,
                 "Missing required (integer) attribute \"n\" on element \"e\"");
}

TEST(DOMElement, AttributesKeepTheirOrder)
{
    const auto document = ReadXMLFile("<e z='1' a='2' m='3'/>");
    const TDOMElement element = document.DocumentElement();
    element.AttributeSet("z", false);
    element.RemoveAttribute("a");
    element.AttributeSet("b", 4294967295u);
    element.AttributeSet("c", 0.5f);

    std::string all;
    for (const auto [name, value] : element.Attributes())
        all += FormatDot("{}={} ", name, value);
    EXPECT_EQ(all, "z=False m=3 b=4294967295 c=0.5 ");
}

TEST(DOMElement, ChildMustBeTheOnlyOneOfItsTag)
{
    const auto document = ReadXMLFile("<e><two/>text<one/><!--one--><two/></e>");
    const TDOMElement element = document.DocumentElement();
    TCapturedWarnings warnings;

    EXPECT_EQ(element.TryChild("one"), element.Child("one"));
    EXPECT_FALSE(element.TryChild("One"));
    EXPECT_FALSE(element.TryChild("two"));
    EXPECT_THAT(warnings.Texts(), ElementsAre("XML: Child \"two\" occurs more than once, ignoring all occurences"));
    EXPECT_ERROR(element.Child("two"), EDOMChildElementError, "more than once");
    EXPECT_ERROR(element.Child("none"), EDOMChildElementError, "not found");

    EXPECT_EQ(element.ChildNodes().Count(), 5u);
    EXPECT_EQ(element.ChildrenIterator().Count(), 3u);
    EXPECT_ERROR(element.TextData(), EError, "within element <e>, but found two");
}

TEST(DOMElement, TextAndCDataAreToldApart)
{
    const auto document = ReadXMLFile("<e>1 <!--c-->2<![CDATA[<a>]]> 3<![CDATA[b]]></e>");
    const TDOMElement element = document.DocumentElement();

    EXPECT_EQ(element.TextData(), "1 2 3");
    EXPECT_EQ(element.TextContent(), "1 2<a> 3b");

    std::vector<std::string_view> sections;
    for (const std::string_view section : element.CDataSections())
        sections.push_back(section);
    EXPECT_THAT(sections, ElementsAre("<a>", "b"));
}

} // namespace
} // namespace tarn
