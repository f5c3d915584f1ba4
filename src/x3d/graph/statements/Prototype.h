#pragma once

#include "x3d/graph/Node.h"
#include "x3d/graph/statements/FileItem.h"

namespace tarn {

class TX3DPrototype;
class TX3DRootNode;

/// The fields and events that a prototype declares, in order. They belong to no node.
using TX3DInterfaceDeclarationList = std::vector<std::unique_ptr<TX3DFieldOrEvent>>;

/// A node type that a file declares.
class TX3DPrototypeBase : public TX3DFileItem {
public:
    virtual ~TX3DPrototypeBase() = default;

    std::string X3DName;
    std::string BaseUrl;
    TX3DInterfaceDeclarationList InterfaceDeclarations;
    /// The declarations of the file that are of types this program does not know, warned of already. A value or IS
    /// clause given to one of them is skipped without another warning.
    std::vector<std::string> LeftOutNames;

    /// The first declared field of this name, or null.
    const TX3DField* TryFindFieldName(std::string_view name) const;
    bool IsLeftOut(std::string_view name) const;

    /// The prototype that has the body; null for an external one that was not resolved to any.
    virtual const TX3DPrototype* Definition() const = 0;
    /// The built-in class that is made in place of an instance, or null.
    virtual const TNodeClass* ReferencedClass() const { return nullptr; }

    virtual std::shared_ptr<TX3DPrototypeBase> DeepCopy(TX3DNodeDeepCopyState& state) const = 0;

protected:
    void CopyInterfaceTo(TX3DPrototypeBase& copy, TX3DNodeDeepCopyState& state) const;
};

/// A PROTO statement.
class TX3DPrototype final : public TX3DPrototypeBase {
public:
    /// The body. Its first node stands for an instance in the graph.
    TNodePtr<TX3DRootNode> Node;

    const TX3DPrototype* Definition() const override { return this; }
    std::shared_ptr<TX3DPrototypeBase> DeepCopy(TX3DNodeDeepCopyState& state) const override;
};

/// An EXTERNPROTO statement: stands for a prototype of another file, or for a built-in class.
class TX3DExternalPrototype final : public TX3DPrototypeBase {
public:
    ~TX3DExternalPrototype() override { UnloadReferenced(); }

    TMFString UrlList;

    /// Tries the URLs in order, with a warning for each that fails. The declared fields take the defaults of the
    /// prototype that is found.
    void LoadReferenced(const TX3DVersion& version);
    void UnloadReferenced();

    const TX3DPrototype* ReferencedPrototype() const { return FReferencedPrototype.get(); }
    const TX3DPrototype* Definition() const override { return ReferencedPrototype(); }
    const TNodeClass* ReferencedClass() const override { return FReferencedClass; }

    /// The copy is not resolved.
    std::shared_ptr<TX3DPrototypeBase> DeepCopy(TX3DNodeDeepCopyState& state) const override;

private:
    bool LoadFromUrn(std::string_view urn, const TX3DVersion& version);
    bool LoadFromFile(std::string_view relativeUrl);
    void TakeReferencedDefaults();

    /// Counts as one reference in the cache of models.
    TX3DRootNode* FReferencedFile = nullptr;
    std::shared_ptr<const TX3DPrototype> FReferencedPrototype;
    const TNodeClass* FReferencedClass = nullptr;
};

} // namespace tarn
