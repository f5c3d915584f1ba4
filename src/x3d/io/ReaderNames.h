#pragma once

#include "x3d/graph/NameScopes.h"
#include "x3d/io/Reader.h"

namespace tarn {

/// The whole state of reading one file, or the body of one prototype, in either encoding.
class TX3DReaderNames : public TX3DReader, public TNameScopes {
public:
    TX3DReaderNames(std::string_view baseUrl, const TX3DVersion& version) : TX3DReader(baseUrl, version) {}

    /// For the body of a prototype: the same file, units and prototypes, and no other names. Must not outlive this.
    TX3DReaderNames CreateCopy() const { return TX3DReaderNames(this); }

private:
    explicit TX3DReaderNames(const TX3DReaderNames* outer) : TX3DReader(*outer), TNameScopes(outer) {}
};

} // namespace tarn
