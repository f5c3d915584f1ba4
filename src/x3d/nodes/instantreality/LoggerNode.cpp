/*
 * Turns events on "write" into lines of text for a file or the log. EventReceived ignores them
 * while the node is disabled or its level is not positive, opens the file if one is named, and has
 * Describe compose the line for WriteLine. A failure to open or write goes through GiveUpFile,
 * after which the node uses the log for the rest of its life.
 */
#include "x3d/nodes/instantreality/LoggerNode.h"

#include "base/ApplicationProperties.h"
#include "base/Log.h"
#include "base/os/FileStreams.h"
#include "base/text/Paths.h"
#include "base/text/Strings.h"
#include "base/url/Download.h"
#include "x3d/write/NodeWriter.h"
#include "x3d/write/WriterNames.h"

namespace tarn {

namespace {

constexpr int LevelWithLines = 2;
constexpr int LevelWithSender = 3;

std::string ClassicText(const TX3DField& value)
{
    TMemoryStream text;
    TX3DWriterNames writer(text, DefaultX3DVersion, TX3DEncoding::xeClassic);
    // A field without a name is written as its value alone, with no space before it.
    if (!value.X3DName().empty())
        writer.Write(value.X3DName(), ' ');
    WriteFieldValue(value, writer);
    return std::string(TrimRight(text.Contents()));
}

} // namespace

TLoggerNode::TLoggerNode() = default;
TLoggerNode::~TLoggerNode() = default;

void TLoggerNode::EventReceived(TX3DEvent& event, const TX3DField& value, const TX3DTime& time)
{
    TLoggerNodeFields::EventReceived(event, value, time);
    if (&event != &EventWrite || !Enabled() || Level() <= 0)
        return;

    // The file is opened by the first event that gets this far, and FFileFailed keeps later events
    // from trying again. Level 1 opens the file too, but writes no lines to it.
    if (!FFile && !FFileFailed && !LogFile().empty())
        OpenFile();
    if (Level() >= LevelWithLines)
        WriteLine(Describe(value, time));
}

std::string TLoggerNode::Describe(const TX3DField& value, const TX3DTime& time) const
{
    std::string line = FormatDot("Logger \"{}\": received field \"{}\" ({}). Time: {:.2f}.", X3DName(), value.X3DName(),
                                 value.X3DType(), time.Seconds);
    if (const TX3DNode* sender = value.ParentNode(); sender && Level() >= LevelWithSender)
        line += FormatDot(" Sending node: \"{}\" ({}).", sender->X3DName(), sender->X3DType());
    return line + " Value: " + ClassicText(value);
}

void TLoggerNode::OpenFile()
{
    // The name comes from a model, which must neither choose the directory nor replace a file.
    const std::string prefix = FormatDot("{}_logger_{}", ApplicationName(), ExtractOnlyFilename(LogFile()));
    try {
        FFile = std::make_unique<TGrowingFileWriter>(FileNameAutoInc(prefix, "_%d.log"));
    } catch (const std::exception& error) {
        GiveUpFile(error);
    }
}

void TLoggerNode::WriteLine(std::string_view line)
{
    if (FFile) {
        try {
            FFile->Writeln(line);
            // Flushed after each line, so that what was logged does not wait in a buffer if the
            // program ends abruptly.
            FFile->Flush();
            // Returns only once the line is written. After a failure control falls through, so
            // that the same line reaches the log.
            return;
        } catch (const std::exception& error) {
            GiveUpFile(error);
        }
    }
    WritelnLog(line);
}

void TLoggerNode::GiveUpFile(const std::exception& error)
{
    FFile.reset();
    FFileFailed = true;
    WritelnWarning("VRML/X3D", "{} cannot write its file and uses the log instead: {}", NiceName(), error.what());
}

} // namespace tarn
