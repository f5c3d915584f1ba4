#pragma once

#include "base/Errors.h"
#include "base/os/PassedPages.h"
#include "base/stream/TextReader.h"

namespace tarn {

struct EInvalidOBJFile : EError {
    using EError::EError;
};

/// Calls `handle(keyword, arguments)` for each line of an OBJ or MTL text that holds more than a comment, giving back
/// the pages of a mapped text that it has passed.
void ForEachWavefrontLine(std::string_view text, auto handle)
{
    TPassedPages passed(text);
    for (TTarnTextReader reader(text); !reader.Eof();) {
        std::string_view line = STruncateHash(reader.Readln());
        if (const std::string_view keyword = NextToken(line); !keyword.empty())
            handle(keyword, Trim(line));
        passed.Pass(reader.Rest().data());
    }
}

} // namespace tarn
