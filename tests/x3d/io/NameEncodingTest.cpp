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
    // A stray byte is its Latin-1 character, which is what a reader of an encoded name would decode.
    EXPECT_EQ(EncodeX3DName("caf\xE9"), "café");
    EXPECT_EQ(EncodeX3DXmlName("caf\xE9 1"), "TarnEncoded_café.32.1");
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
        {"TarnEncoded_a.46.b", "TarnEncoded_TarnEncoded_a.46.46.46.b", "TarnEncoded_TarnEncoded_a.46.46.46.b"},
        // Letters that newer XML allows in names but schema checkers of the older character classes refuse.
        {"Ĳsel", "TarnEncoded_.306.sel", "TarnEncoded_.306.sel"},
        {"ǅemal", "TarnEncoded_.453.emal", "TarnEncoded_.453.emal"},
        {"Straẞe", "TarnEncoded_Stra.7838.e", "TarnEncoded_Stra.7838.e"},
        {"a‿b", "TarnEncoded_a.8255.b", "TarnEncoded_a.8255.b"},
        {"Ϳ", "TarnEncoded_.895.", "TarnEncoded_.895."},
        // Those that both allow, some of them not first.
        {"çağ·日本", "çağ·日本", "çağ·日本"},
        {"\u0301a", "TarnEncoded_\u0301a", "\u0301a"},
        {"·a", "TarnEncoded_·a", "·a"},
    };
    TCapturedWarnings warnings;
    for (const auto& [name, asId, asToken] : cases) {
        EXPECT_EQ(EncodeX3DXmlName(name), asId);
        EXPECT_EQ(EncodeX3DXmlToken(name), asToken);
        EXPECT_EQ(DecodeX3DName(asId), name);
        EXPECT_EQ(DecodeX3DName(asToken), name);
    }
    // Once for each name.
    EXPECT_THAT(warnings.Take(), ElementsAre(HasSubstr("encode it twice")));
    // Files of earlier versions hold the classic form in XML too.
    EXPECT_EQ(DecodeX3DName("TarnEncoded_a$46$b_c-d"), "a.b_c-d");
}

TEST(NameEncoding, ANameWhoseCodesDoNotDecodeIsKeptWhole)
{
    TCapturedWarnings warnings;
    for (const std::string name : {"TarnEncoded_a$x$b", "TarnEncoded_a.99999999999.b", "TarnEncoded_a.55296.b",
                                   "TarnEncoded_a$1114112$b", "TarnEncoded_a.-1.b"})
        EXPECT_EQ(DecodeX3DName(name), name);
    EXPECT_EQ(DecodeX3DName("TarnEncoded_$32$a$32"), "TarnEncoded_$32$a$32");
    // The prefix alone: a name that decodes to nothing would be written as none, and the file would end there.
    EXPECT_EQ(DecodeX3DName(EncodedNamePrefix), EncodedNamePrefix);
    EXPECT_THAT(warnings.Texts(), ElementsAre(HasSubstr("Invalid UTF-8 code in encoded X3D name TarnEncoded_a$x$b."),
                                              HasSubstr("Invalid UTF-8 code"), HasSubstr("Invalid UTF-8 code"),
                                              HasSubstr("Invalid UTF-8 code"), HasSubstr("Invalid UTF-8 code"),
                                              HasSubstr("No matching $")));
}

TEST(NameEncoding, ANameThatDoesNotDecodeIsWrittenAsItIsWhereTheEncodingAllowsIt)
{
    TCapturedWarnings warnings;
    EXPECT_EQ(EncodeX3DName("TarnEncoded_a$x$b"), "TarnEncoded_a$x$b");
    EXPECT_EQ(EncodeX3DXmlName("TarnEncoded_a.99999999999.b"), "TarnEncoded_a.99999999999.b");
    EXPECT_EQ(EncodeX3DXmlToken("TarnEncoded_a.-1.b"), "TarnEncoded_a.-1.b");
    for (const auto& encode : {EncodeX3DName, EncodeX3DXmlName, EncodeX3DXmlToken})
        EXPECT_EQ(encode(EncodedNamePrefix), EncodedNamePrefix);
    EXPECT_THAT(warnings.Texts(), testing::IsEmpty());
    // Elsewhere it is encoded again, which gives it back whole, with one warning.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(EncodeX3DName("TarnEncoded_a.99999999999.b"), "TarnEncoded_TarnEncoded_a$46$99999999999$46$b");
    EXPECT_THAT(warnings.Texts(), ElementsAre(HasSubstr("encode it twice")));
}

} // namespace
} // namespace tarn
