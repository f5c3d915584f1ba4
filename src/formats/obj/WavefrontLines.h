#pragma once

#include "base/Errors.h"
#include "base/stream/TextReader.h"

namespace tarn {

struct EInvalidOBJFile : EError {
    using EError::EError;
};

/// Calls `handle(keyword, arguments)` for each line of an OBJ or MTL text that holds more than a comment.
void ForEachWavefrontLine(std::string_view text, auto handle)
{
    for (TTarnTextReader reader(text); !reader.Eof();) {
        std::string_view line = STruncateHash(reader.Readln());
        if (const std::string_view keyword = NextToken(line); !keyword.empty())
            handle(keyword, Trim(line));
    }
}

} // namespace tarn
