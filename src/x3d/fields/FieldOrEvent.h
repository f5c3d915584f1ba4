#pragma once

#include "x3d/Version.h"
#include "x3d/fields/FieldInfo.h"
#include "x3d/fields/X3DTime.h"

#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

namespace tarn {

class TX3DEvent;
class TX3DEventsEngine;
class TX3DField;
class TX3DNode;
struct TMemberState;
struct TPartialSend;
struct TPlacedInfo;

/// The position of an item that was not read from a file. Such items are written first.
inline constexpr int NoPosition = -1;

/// A member of a node: the base of fields and events.
///
/// It takes 12 bytes and has no virtual functions. Its description is shared with the same member of all nodes of the
/// class, until it first needs something of its own: listeners, IS clauses, a name from a file.
class TX3DFieldOrEvent {
public:
    TX3DFieldOrEvent(const TX3DFieldOrEvent&) = delete;
    TX3DFieldOrEvent& operator=(const TX3DFieldOrEvent&) = delete;

    /// Runs the destructor that the type tag calls for, so `unique_ptr` to a base class is safe.
    static void operator delete(TX3DFieldOrEvent* member, std::destroying_delete_t);
    static void operator delete(void* memory) { ::operator delete(memory); }

    const TFieldInfo& Info() const { return *FInfo; }
    TFieldType Type() const { return FInfo->Type; }
    std::string_view X3DType() const { return FieldTypeName(Type()); }
    TX3DAccessType AccessType() const { return FInfo->Access; }

    /// Exactly one of the two is not null.
    TX3DField* AsField();
    const TX3DField* AsField() const;
    TX3DEvent* AsEvent();
    const TX3DEvent* AsEvent() const;

    std::string_view X3DName() const { return FInfo->Name; }
    /// Whether `name` is the X3D name or the alternative name of any version.
    bool IsName(std::string_view name) const;
    std::string NameForVersion(const TX3DVersion& version) const;
    /// For messages: "Transform(Car).translation".
    std::string NiceName() const;

    TX3DNode* ParentNode() const;
    /// The scene of the parent node, or null.
    TX3DEventsEngine* Scene() const;

    /// Whether a file or a caller declared this member for its node alone, as in a Script.
    bool IsInterfaceDeclaration() const { return FIsInterfaceDeclaration; }

    /// The place among the items of the node's body in the file that was read, or `NoPosition`.
    int PositionInParent() const { return FPosition; }
    void SetPositionInParent(int position);

    /// Names of the members of the enclosing prototype's interface that this one is connected to.
    std::span<const std::string> IsClauseNames() const;
    void IsClauseNamesAdd(std::string name);
    void IsClauseNamesAssign(std::vector<std::string> names);
    /// Takes the names away, as expanding a prototype does once it has followed them. A member of a node's class that
    /// then holds nothing of its own shares its description with the class again.
    std::vector<std::string> TakeIsClauseNames();

    /// A free-standing twin with the same description, position and IS clauses; of a field also value and default.
    /// It has no parent and no listeners.
    std::unique_ptr<TX3DFieldOrEvent> Clone() const;

    /// For generated constructors: a derived class describes an inherited member anew.
    void Redeclare(const TFieldInfo& info);

    /// Public for compilers that check it even where `delete` goes through the destroying operator above, which
    /// runs the destructor of the member's own type; as the constructors are protected, nothing else destroys one.
    ~TX3DFieldOrEvent()
    {
        if (FInfoKind == TInfoKind::Own)
            FreeState();
    }

protected:
    explicit TX3DFieldOrEvent(const TFieldInfo& info) : FInfo(&info) {}

    /// Null while the member has needed nothing of its own.
    TMemberState* State() const;
    TMemberState& NeedState();
    /// Null for a description that is shared.
    const TPlacedInfo* PlacedInfo() const;

    std::optional<TX3DTime> NextEventTime() const;
    void AssignPositionAndIsClauses(const TX3DFieldOrEvent& source);

private:
    friend class TCarrierGuard;
    friend class TX3DField;
    friend class TX3DNode;
    friend struct TMemberState;
    friend std::unique_ptr<TX3DFieldOrEvent> CreateFieldOrEvent(TFieldType, TX3DAccessType, std::string_view);

    enum class TInfoKind : uint8_t {
        Shared,  ///< `FInfo` is constant data.
        Carried, ///< It is a `TPlacedInfo` on the stack of the send that carries this value.
        Own,     ///< It is a `TMemberState` that this member owns.
    };

    void FreeState();

    const TFieldInfo* FInfo;
    int32_t FPosition : 23 = NoPosition;
    bool FIsInterfaceDeclaration : 1 = false;
    TInfoKind FInfoKind : 2 = TInfoKind::Shared;

protected:
    // Flags of fields; here they take no extra room.
    bool FValueFromIsClause : 1 = false;
};

/// A member that belongs to no node yet, as a file declares it. A field is zero or empty and has no default.
std::unique_ptr<TX3DFieldOrEvent> CreateFieldOrEvent(TFieldType type, TX3DAccessType access, std::string_view name);

} // namespace tarn
