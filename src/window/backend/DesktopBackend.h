#pragma once

namespace tarn {

class TWindowBackend;

/// The back end for windows that people see. The first call loads its module, which lies beside the program, and
/// connects to the display; it raises EShortErrorMessage when either fails. It lives until the process ends.
TWindowBackend& DesktopBackend();

} // namespace tarn
