/*
 * Gives a test a temporary folder for X3D files, registers the node classes and captures warnings.
 * Side files are written first; Load then replaces main.x3dv and reads it from that folder, so
 * relative URLs in its body lead to them.
 */
#pragma once

#include "base/url/Uri.h"
#include "support/TemporaryFolder.h"
#include "support/Warnings.h"
#include "x3d/Register.h"
#include "x3d/graph/RootNode.h"
#include "x3d/graph/Search.h"
#include "x3d/load/LoadSave.h"

#include <gmock/gmock.h>

namespace tarn {

/// For tests of models that refer to one another.
struct TModelFiles : testing::Test {
    TModelFiles() { RegisterX3D(); }

    void Write(std::string_view name, const std::string& body) const
    {
        Folder.Write(name, "#X3D V4.0 utf8\nPROFILE Full\n" + body);
    }

    /// As the file "main.x3dv".
    TNodePtr<TX3DRootNode> Load(const std::string& body) const
    {
        Write("main.x3dv", body);
        return LoadNode(Url("main.x3dv"));
    }

    std::string Url(std::string_view name) const { return FilenameToUriSafe(Folder.Path(name)); }

    TTemporaryFolder Folder;
    TCapturedWarnings Warnings;
};

} // namespace tarn
