#include "base/WarningSource.h"

#include <vector>

namespace tarn {
namespace {

/// A listener runs on the thread that warns, so each thread has its own files.
thread_local std::vector<std::string> Sources;

} // namespace

TWarningSourceScope::TWarningSourceScope(std::string_view url)
{
    Sources.emplace_back(url);
}

TWarningSourceScope::~TWarningSourceScope()
{
    Sources.pop_back();
}

std::string WarningSource()
{
    return Sources.empty() ? std::string() : Sources.back();
}

} // namespace tarn
