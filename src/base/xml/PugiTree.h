#pragma once

#include "base/xml/DOMNode.h"

#include <pugixml.hpp>

// For the sources of this folder only.

namespace tarn {

inline pugi::xml_node Unwrap(TDOMNode node)
{
    return pugi::xml_node(node.InternalNode());
}

/// pugixml has no nodes without a parent. Ours are kept in a nameless element, the first child of each document.
inline pugi::xml_node DetachedNodes(pugi::xml_node anyNode)
{
    return anyNode.root().first_child();
}

/// pugixml reports a lack of memory by a false result.
template <class T>
T Allocated(T result)
{
    if (!result)
        throw std::bad_alloc();
    return result;
}

/// Adds a text, a CDATA section or a comment.
inline pugi::xml_node AppendCharacterData(pugi::xml_node parent, pugi::xml_node_type type, std::string_view text)
{
    pugi::xml_node node = Allocated(parent.append_child(type));
    Allocated(node.set_value(text.data(), text.size()));
    return node;
}

} // namespace tarn
