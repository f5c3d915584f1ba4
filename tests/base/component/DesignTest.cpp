/*
 * Checks designs, the JSON form of component trees: writing what differs from the defaults,
 * reading it back, and settling names and references on the way. Sample classes describe their
 * properties in StaticClass, and the panel adds its own data in CustomSerialization. Most tests
 * load a short text below a common owner, then look at the components or save them and compare the
 * text. Classes must be registered before a design can name them, which is done once for the whole
 * suite.
 */
#include "base/Register.h"
#include "base/component/ComponentFactory.h"
#include "base/component/ComponentList.h"
#include "base/component/ComponentRegistry.h"
#include "base/component/NamedReferences.h"
#include "base/component/Property.h"
#include "base/component/SerializationProcess.h"
#include "base/json/Json.h"
#include "support/Errors.h"
#include "support/TemporaryFolder.h"
#include "support/Warnings.h"

namespace tarn {

enum class TSampleSide { ssLeft, ssTop, ssRight };

// A value part of a panel. It is written while its size is not 0, and its default is declared
// below as well.
class TSampleMargin : public TTarnValueComponent {
    TARN_COMPONENT

    bool ValueIsStreamed() const override { return Size != 0; }
    std::string ToString() const override { return std::to_string(Size); }

    int Size = 0;
};

const TComponentClass& TSampleMargin::StaticClass()
{
    static const auto description =
        DescribeComponent<TSampleMargin, TTarnComponent>({Property<&TSampleMargin::Size>("Size").WithDefault(0)});
    return description;
}

class TSamplePanel : public TTarnComponent {
    TARN_COMPONENT

    TSamplePanel() { ++Made; }
    // Counts constructions, so that a test can tell whether writing made another panel to compare
    // with.
    static inline int Made = 0;

    std::string GetInternalText() const override { return Caption; }
    void SetInternalText(const std::string& text) override { Caption = text; }

    void CustomSerialization(TSerializationProcess& process) override
    {
        // The inherited data comes first, which puts $NonVisualComponents before Folded and
        // $Children in the text.
        TTarnComponent::CustomSerialization(process);
        // The last argument says whether to write the value, so Folded appears when it is true and
        // is left out otherwise.
        process.ReadWriteBoolean("Folded", Folded, Folded);
        // Writing goes through the items, while reading uses the two functions, so the list itself
        // decides how a child is added or removed.
        process.ReadWriteComponents<TSamplePanel>(
            "Children", Children.Items(), [this](TSamplePanel& child) { Children.Add(child); },
            [this](TSamplePanel& child) { Children.Remove(child); });
    }

    std::bitset<3> Axes;
    std::string Caption;
    bool FullSize = false;
    char32_t Key = 'a';
    std::vector<std::string> Lines;
    TSampleMargin Margin;
    TObserver<TSamplePanel> Partner;
    TSampleSide Side = TSampleSide::ssLeft;
    TEnumSet<TSampleSide> Sides;
    // The description repeats this value as the default. If the two differed, a new panel would be
    // written with a width.
    float Width = 0.1f;

    bool Folded = false;
    TComponentList<TSamplePanel> Children;
    bool HadPartnerWhenLoaded = false;

protected:
    // Notes that references are already resolved here, while the loading count is still above
    // zero.
    void Loaded() override { HadPartnerWhenLoaded = Partner && InternalLoadingComponent > 0; }
};

const TComponentClass& TSamplePanel::StaticClass()
{
    using T = TSamplePanel;
    // The text does not follow this order: Width stands first here and is written last, since
    // properties are sorted by name. An empty Caption is left out, while an empty Lines is written
    // when a panel is saved on its own or as a child.
    static const auto description = DescribeComponent<T, TTarnComponent>({
        Property<&T::Width>("Width").WithDefault(0.1f),
        Property<&T::Axes>("Axes").WithDefault({}),
        Property<&T::Caption>("Caption"),
        Property<&T::FullSize>("FullSize").WithDefault(false),
        Property<&T::Key>("Key").WithDefault('a'),
        Property<&T::Lines>("Lines"),
        SubComponentProperty<&T::Margin>("Margin"),
        Property<&T::Partner>("Partner"),
        Property<&T::Side>("Side").WithDefault(TSampleSide::ssLeft),
        Property<&T::Sides>("Sides").WithDefault({}),
    });
    return description;
}

/// Holds a part that it makes other than the part's class would.
class TSampleFrame : public TTarnComponent {
    TARN_COMPONENT

    TSampleFrame()
    {
        ++Alive;
        // Marks the panel as a fixed part of the frame, which is made by the frame and not by
        // reading.
        Inner.SetSubComponent();
        Inner.FullSize = true;
    }
    ~TSampleFrame() override { --Alive; }
    // Counts living frames, to show that the one made for comparison is gone after writing.
    static inline int Alive = 0;

    TSamplePanel Inner;
};

const TComponentClass& TSampleFrame::StaticClass()
{
    static const auto description =
        DescribeComponent<TSampleFrame, TTarnComponent>({SubComponentProperty<&TSampleFrame::Inner>("Inner")});
    return description;
}

namespace {

using enum TSampleSide;
using testing::ElementsAre;
using testing::HasSubstr;

/// Designs are written here with ' for ", and with @ for the start of a panel.
std::string Design(std::string_view text)
{
    // The replacement ends with a comma, so a member has to follow: @'Width':3} becomes a whole
    // panel object.
    return SReplacePatterns(text, {{"'", "\""}, {"@", R"({"$$ClassName":"TSamplePanel",)"}});
}

class Designs : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        RegisterBase();
        RegisterSerializableComponent<TSamplePanel>("Samples", "Panel");
        RegisterSerializableComponent<TSampleFrame>("Samples", "Frame");
    }

    TSamplePanel& Load(std::string_view text)
    {
        // Owner keeps what is loaded until the test ends, so names stay taken from one load to the
        // next. The cast throws if the design holds another class.
        return dynamic_cast<TSamplePanel&>(StringToComponent(Design(text), Owner));
    }

    static std::string Save(TTarnComponent& component) { return TJson::Stringify(ComponentToJson(component)); }

    TTarnComponent Owner;
    TCapturedWarnings Warnings;
};

TEST_F(Designs, WriteWhatDiffersFromTheDefaultsAndReadItBack)
{
    // Every property has a value other than its default, in the order of writing, so that the same
    // text serves as input and as expected output.
    const std::string_view full =
        "@'Axes':[0,2],'Caption':'Hi','FullSize':'True','Key':'z','Lines':['a','b'],"
        "'Margin':{'$$ClassName':'TSampleMargin','Size':4},'Name':'Top','Partner':'Inner','Side':'ssRight',"
        "'Sides':['ssLeft','ssTop'],'Width':2.5,'$NonVisualComponents':[{'$$ClassName':'TTarnComponent','Name':''}],"
        "'Folded':true,'$Children':[@'Lines':[],'Name':'Inner'}]}";

    TSamplePanel& panel = Load(full);
    EXPECT_EQ(panel.Margin.Size, 4);
    // The partner is named before the child that bears the name has been read, so references have
    // to wait until the tree is complete.
    EXPECT_EQ(panel.Partner, &panel.Children[0]);
    EXPECT_TRUE(panel.HadPartnerWhenLoaded);
    EXPECT_EQ(InternalLoadingComponent, 0);

    TSamplePanel transient;
    // A transient child is left out of the text, which therefore equals what was loaded.
    transient.SetTransient();
    panel.Children.Add(transient);
    EXPECT_EQ(Save(panel), Design(full));
}

TEST_F(Designs, WriteWhatAPartHoldsAgainstItsOwnersNewPart)
{
    TSampleFrame frame;
    // The part's FullSize is true, unlike its class's default, but a new frame's part has the same
    // value, so nothing of it is written.
    EXPECT_EQ(Save(frame), Design("{'$$ClassName':'TSampleFrame','Inner':{'$$ClassName':'TSamplePanel'},'Name':''}"));
    // What the part was compared with lives no longer than the writing.
    EXPECT_EQ(TSampleFrame::Alive, 1);

    // The class's default, which the owner does not give its part, is worth keeping.
    frame.Inner.FullSize = false;
    const std::string saved = Save(frame);
    EXPECT_THAT(saved, HasSubstr(Design("'FullSize':'False'")));
    EXPECT_FALSE(dynamic_cast<TSampleFrame&>(StringToComponent(saved, Owner)).Inner.FullSize);

    // A value part is written against its own defaults, so nothing is made to compare it with.
    TSamplePanel panel;
    panel.Margin.Size = 3;
    // Taken after the panel above was made, so that any further one would show.
    const int made = TSamplePanel::Made;
    EXPECT_THAT(Save(panel), HasSubstr(Design("'Margin':{'$$ClassName':'TSampleMargin','Size':3}")));
    EXPECT_EQ(TSamplePanel::Made, made);
}

TEST_F(Designs, AcceptOtherSpellings)
{
    // Names of properties match in any case, and the first of two wins, so FullSize is true. Side
    // 1 is ssTop by its position. Of the axes, 3, 40, -1 and 'x' are passed over and 1 stays. The
    // text for Lines is split at its line break, null leaves Width as it was, and the number given
    // for $Children gives way to the list under _Children.
    TSamplePanel& panel = Load("{'_ClassName':'TSamplePanel','fullsize':true,'FULLSIZE':false,'Side':1,'Key':'',"
                               "'Sides':'[SSRIGHT, ssTop]','Axes':[1,3,40,-1,'x'],'Lines':'a\\nb','Width':null,"
                               "'$Children':7,'_Children':[{'$ClassName':'TSamplePanel'}]}");
    EXPECT_EQ(Save(panel), Design("@'Axes':[1],'FullSize':'True','Lines':['a','b'],'Name':'','Side':'ssTop',"
                                  "'Sides':['ssTop','ssRight'],'$Children':[@'Lines':[],'Name':''}]}"));
}

TEST_F(Designs, TakenNamesAreChangedAndReferencesFollow)
{
    // Group1 becomes Group3, the name under which the root still awaits another component.
    Owner.Create<TSamplePanel>().SetName("Group1");
    Owner.Create<TSamplePanel>().SetName("Group2");
    // The first child gets Group3, the next free name, and so the second, which is called Group3
    // in the design, has to become Group4. References go by the names in the design: the root's
    // partner is still the second child. A caption equal to the old name changes along with it,
    // while "Mine" stays.
    TSamplePanel& root = Load("@'Partner':'Group3','$Children':[@'Name':'Group1','Caption':'Group1'},"
                              "@'Name':'Group3','Caption':'Mine','Partner':'group1'}]}");

    EXPECT_EQ(root.Children[0].Name(), "Group3");
    EXPECT_EQ(root.Children[0].Caption, "Group3");
    EXPECT_EQ(root.Children[1].Name(), "Group4");
    EXPECT_EQ(root.Children[1].Caption, "Mine");
    EXPECT_EQ(root.Partner, &root.Children[1]);
    EXPECT_EQ(root.Children[1].Partner, &root.Children[0]);

    // The number at the end is raised and loses its leading zeros, 007 to 8. A name without one
    // gets 1.
    EXPECT_EQ(RenameUniquely(Owner, "Item007"), "Item8");
    EXPECT_EQ(RenameUniquely(Owner, "Label"), "Label1");
    EXPECT_EQ(RenameUniquely(Owner, "7"), "8");
    // This number is too large to be raised, so a 1 is put behind it instead.
    EXPECT_EQ(RenameUniquely(Owner, "Shape99999999999"), "Shape999999999991");
}

TEST_F(Designs, ReferencesReachTheOwnersComponentsOrWarn)
{
    TSamplePanel& older = Load("@'Name':'Older'}");
    // Nothing in the design has this name, so the search goes on among the owner's components.
    EXPECT_EQ(Load("@'Partner':'Older'}").Partner, &older);
    // An object in place of a name makes the partner on the spot. It names no class, so the
    // property's class is used.
    EXPECT_EQ(Load("@'Partner':{'Width':3}}").Partner->Width, 3);
    EXPECT_EQ(Load("@'Partner':''}").Partner->Owner(), &Owner);
    EXPECT_FALSE(Load("@'Partner':'Nobody'}").Partner);
    EXPECT_THAT(Warnings.Texts(), ElementsAre("Cannot resolve component name \"Nobody\", it will be set to nil"));
}

TEST_F(Designs, RefuseWhatIsMalformed)
{
    // Class names must match in case, unlike property names. The sides are numbered 0 to 2, so 3
    // and -1 are refused. A reference whose name is found but belongs to another class is an
    // error, whereas a name that is not found only warns.
    const std::pair<const char*, const char*> cases[] = {
        {"", "should contain an object"},
        {"[]", "should contain an object"},
        {"{'$$ClassName':'tsamplepanel'}", "unrecognized class \"tsamplepanel\""},
        {"@'$Children':['x']}", "$Children must be an array of JSON objects"},
        {"@'$Children':[{'$$ClassName':'TTarnComponent'}]}", "where a TSamplePanel is needed"},
        {"@'Partner':'A','$NonVisualComponents':[{'$$ClassName':'TTarnComponent','Name':'A'}]}", "needs a TSample"},
        {"@'Side':3}", "not a valid value"},
        {"@'Side':-1}", "not a valid value"},
        {"@'Side':'ssDown'}", "not a valid value"},
        {"@'Sides':'ssDown'}", "Invalid property element: ssDown"},
    };
    for (const auto& malformed : cases)
        EXPECT_ERROR(Load(malformed.first), EInvalidComponentFile, malformed.second);

    // A missing class and values of the wrong JSON type come out as JSON errors, not as those of a
    // component file.
    EXPECT_ERROR(Load("{}"), EJsonError, "Unknown object member: \"_ClassName\"");
    EXPECT_THROW(Load("@'Width':'wide'}"), EJsonError);
    EXPECT_THROW(Load("@'Margin':[]}"), EJsonError);
    // Each failed load must take back its part of the loading count, or later code would believe
    // that loading still goes on.
    EXPECT_EQ(InternalLoadingComponent, 0);

    // A component that holds itself would be written without end, so writing it has to fail.
    Owner.AddNonVisualComponent(Owner);
    EXPECT_ERROR(Save(Owner), EComponentError, "inside itself");
}

TEST_F(Designs, FactoryLoadsAUrlAndFillsFieldsOfTheRightClass)
{
    const TTemporaryFolder folder;
    TTarnComponentFactory factory(folder.Write(
        "row.tarn-component",
        Design("@'Name':'Row','$NonVisualComponents':[{'$$ClassName':'TTarnComponent','Name':'Plain'}]}")));

    TObserver<TSamplePanel> row, plain;
    TNamedReferences fields;
    fields.Add("Row", row);
    fields.Add("Plain", plain);

    std::string group;
    OnInternalTranslateDesign = [&](TTarnComponent&, const std::string& name) { group = name; };
    factory.ComponentLoad(Owner);
    // The hook is global and refers to a local variable, so it is cleared before that variable
    // goes away.
    OnInternalTranslateDesign = {};
    EXPECT_EQ(group, "row");

    // The first load has taken the name Row, so the root becomes Row1, but the field is still
    // found by the name in the design.
    const TTarnComponent& second = factory.ComponentLoad(Owner, &fields);
    EXPECT_EQ(second.Name(), "Row1");
    EXPECT_EQ(row, &second);
    // The component called Plain is not a panel, so the field stays empty and nothing is thrown.
    EXPECT_FALSE(plain);

    // Asks for another class for the component called Plain, which is then made as a panel. The
    // map is keyed by the name in the design.
    const TInternalComponentLoadInfo change{nullptr, "Plain", &TSamplePanel::StaticClass()};
    EXPECT_EQ(factory.ComponentLoadWithMap(Owner, change).Components.at("Plain")->ClassName(), "TSamplePanel");

    EXPECT_ANY_THROW(factory.SetUrl(folder.Path("missing")));
    // The failed address has also dropped the earlier design, so nothing old is loaded by mistake.
    EXPECT_ERROR(factory.ComponentLoad(Owner), EInvalidComponentFile, "no design");
}

TEST_F(Designs, AssignmentReplacesListsWithCopies)
{
    TSamplePanel& source = Load("@'Width':3,'$Children':[@'Name':'Child'}]}");
    TSamplePanel copy;
    InternalAssignUsingSerialization(copy, source);
    // The second time shows that children are replaced and not added: the copy still owns one.
    InternalAssignUsingSerialization(copy, source);

    EXPECT_EQ(Save(copy), Save(source));
    EXPECT_THAT(copy.Components(), ElementsAre(&copy.Children[0]));
    EXPECT_ERROR(InternalAssignUsingSerialization(Owner, source), EError,
                 "of TSamplePanel (source) to TTarnComponent (destination)");
}

TEST_F(Designs, RegistrationMakesUpAMissingCaption)
{
    RegisterSerializableComponent<TSampleMargin>();
    // The caption comes from the class name, without its T and with a space between the words.
    EXPECT_THAT(RegisteredComponents().back().Caption, ElementsAre("Sample Margin"));
    EXPECT_THAT(Warnings.Texts(), ElementsAre(HasSubstr("placeholder \"Sample Margin\"")));
    EXPECT_ERROR(RegisterSerializableComponent(TRegisteredComponent()), EError, "ComponentClass not assigned");
}

} // namespace
} // namespace tarn
