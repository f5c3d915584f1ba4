#pragma once

#include "x3d/nodes/instantreality/LoggerNodeFields.h"

namespace tarn {

class TOutputStream;

/// Writes a line for each value that "write" receives: from level 2 on, and with its sender from level 3 on. The lines
/// go to the log, or to a new file in the current directory that is named after "logFile".
class TLoggerNode : public TLoggerNodeFields {
public:
    TLoggerNode();
    ~TLoggerNode() override;

protected:
    void EventReceived(TX3DEvent& event, const TX3DField& value, const TX3DTime& time) override;

private:
    std::string Describe(const TX3DField& value, const TX3DTime& time) const;
    void OpenFile();
    void WriteLine(std::string_view line);
    void GiveUpFile(const std::exception& error);

    std::unique_ptr<TOutputStream> FFile;
    bool FFileFailed = false;
};

} // namespace tarn
