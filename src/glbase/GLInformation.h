#pragma once

#include <string>

namespace tarn {

/// Has GLInformationInitialize log the long report in place of the summary.
inline bool LogGLInformationVerbose = false;

/// Fills GLVersion and GLFeatures from the context that has just become current. They last until the application
/// announces GLContextClose.
void GLInformationInitialize();

/// Drops GLVersion and GLFeatures, and makes every TGLName let go. The last step of GLContextClose.
void GLInformationFinalize();

/// One line: "OpenGL 4.6 (Nvidia) (modern rendering: True)".
std::string GLInformationStringSummary();

/// Everything that is known of the current context, for people.
std::string GLInformationString();

} // namespace tarn
