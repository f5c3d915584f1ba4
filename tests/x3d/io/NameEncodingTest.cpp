#include "x3d/io/NameEncoding.h"

#include "support/Warnings.h"

#include <gmock/gmock.h>

namespace tarn {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

TEST(NameEncoding, NamesComeBackAsTheyWere)
{
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"kapı-1$", "kapı-1$"},
        {"My Box", "TarnEncoded_My$32$Box"},
        {"1st", "TarnEncoded_1st"},
        {"ş.$😀", "TarnEncoded_$351$$46$$36$$128512$"},
        {"TarnEncoded_a", "TarnEncoded_TarnEncoded_a"},
    };
    TCapturedWarnings warnings;
    for (const auto& [name, encoded] : cases) {
        EXPECT_EQ(EncodeX3DName(name), encoded);
        EXPECT_EQ(DecodeX3DName(encoded), name);
    }
    EXPECT_THAT(warnings.Texts(), ElementsAre(HasSubstr("encode it twice")));
    EXPECT_EQ(EncodeX3DName("caf\xE9"), "TarnEncoded_caf$233$");
}

TEST(NameEncoding, XmlNamesComeBackAsTheyWere)
{
    struct TCase {
        const char *Name, *AsId, *AsToken;
    };
    const TCase cases[] = {
        {"", "", ""},
        {"kapı-1.png", "kapı-1.png", "kapı-1.png"},
        {"My Box", "TarnEncoded_My.32.Box", "TarnEncoded_My.32.Box"},
        {"1st", "TarnEncoded_1st", "1st"},
        {"a$b:c", "TarnEncoded_a.36.b.58.c", "TarnEncoded_a.36.b.58.c"},
        {"ş.😀", "TarnEncoded_ş.46..128512.", "TarnEncoded_ş.46..128512."},
        {"TarnEncoded_a.b", "TarnEncoded_TarnEncoded_a.46.b", "TarnEncoded_TarnEncoded_a.46.b"},
    };
    TCapturedWarnings warnings;
    for (const auto& [name, asId, asToken] : cases) {
        EXPECT_EQ(EncodeX3DXmlName(name), asId);
        EXPECT_EQ(EncodeX3DXmlToken(name), asToken);
        EXPECT_EQ(DecodeX3DName(asId), name);
        EXPECT_EQ(DecodeX3DName(asToken), name);
    }
    EXPECT_THAT(warnings.Take(), ElementsAre(HasSubstr("encode it twice"), HasSubstr("encode it twice")));
    // Files of earlier versions hold the classic form in XML too.
    EXPECT_EQ(DecodeX3DName("TarnEncoded_a$46$b_c-d"), "a.b_c-d");
}

TEST(NameEncoding, BadCodesOnlyLoseThePrefix)
{
    TCapturedWarnings warnings;
    EXPECT_EQ(DecodeX3DName("TarnEncoded_a$x$b"), "a$x$b");
    EXPECT_EQ(DecodeX3DName("TarnEncoded_$32$a$32"), "$32$a$32");
    EXPECT_THAT(warnings.Texts(), ElementsAre(HasSubstr("Invalid UTF-8 code"), HasSubstr("No matching $")));
}

} // namespace
} // namespace tarn
