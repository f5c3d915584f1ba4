/*
 * Turns an entry of "url" into runnable code, with the MIME type of the download choosing the
 * kind. A TarnScript program works on variables that mirror the node's declared members: they are
 * refreshed before a run and published after it. A list of compiled handlers only maps function
 * names to names that the scene resolves.
 */
#include "x3d/nodes/scripting/LoadedScript.h"

#include "base/Log.h"
#include "base/WarningSource.h"
#include "base/text/StringMap.h"
#include "base/text/Strings.h"
#include "base/url/Download.h"
#include "base/url/LoadFailure.h"
#include "base/url/Uri.h"
#include "script/ScriptParser.h"
#include "x3d/graph/EventsEngine.h"
#include "x3d/nodes/scripting/ScriptVariables.h"

namespace tarn {

namespace {

class TTarnScriptCode final : public TLoadedScript {
public:
    TTarnScriptCode(TX3DNode& node, std::string_view text) : FNode(node)
    {
        // Input events get no variable below, since their value reaches the script as a parameter
        // of the function called. Declared fields and output events do get one.
        for (TX3DField& field : node.Fields())
            if (field.IsInterfaceDeclaration())
                FVariables.Add(field);
        for (TX3DEvent& event : node.Events())
            if (event.IsInterfaceDeclaration() && !event.InEvent())
                FVariables.Add(event);

        // The variables must be complete by now, because the parser receives pointers to their
        // values.
        FProgram = ParseProgram(text, FVariables.Values());
        FProgram->Environment.BaseUrl = node.BaseUrl();
    }

    void Execute(TX3DEventsEngine& scene, std::string_view functionName, const TX3DField* receivedValue,
                 const TX3DTime& time) override
    {
        // A function called for an event gets the value and then the time; one called without a
        // value, such as "initialize", gets the time alone.
        TTarScriptValueList parameters;
        std::unique_ptr<TTarScriptValue> received;
        if (receivedValue) {
            received = X3DTarScriptCreateValue(*receivedValue);
            X3DTarScriptBeforeExecute(*received, *receivedValue);
            parameters.push_back(received.get());
        }
        // The script sees the scene's time, while what it sends is stamped with `time`.
        TTarScriptFloat now(true, scene.Time());
        parameters.push_back(&now);

        FVariables.BeforeExecute();
        try {
            FProgram->ExecuteFunction(functionName, parameters, true);
        } catch (const ETarScriptError& error) {
            // Under the node's name and about the file that holds it, which may be one that the model inlines, so that
            // of many scripts the one that failed is known.
            const TWarningSourceScope source(FNode.BaseUrl());
            WritelnWarning(FNode.NiceName(), "Error when executing TarnScript: {}", error.Message());
            // Leaving before `AfterExecute` means that a failed run does not itself send what it
            // had assigned.
            return;
        }
        FVariables.AfterExecute(time);
    }

    void ResetLastEventTimes() override { FVariables.ResetLastEventTimes(); }

private:
    const TX3DNode& FNode;
    // Declared before the program, hence destroyed after it, as the program refers to these
    // values.
    TTarScriptX3DValueList FVariables;
    std::unique_ptr<TTarScriptProgram> FProgram;
};

/// Lines of "function=handler", or of just "function" for the handler of that same name.
class TCompiledHandlers final : public TLoadedScript {
public:
    explicit TCompiledHandlers(std::string_view text)
    {
        // Plain names are set aside until all pairs are in, so a pair wins wherever it stands:
        // "touch" followed by "touch=OnTouch" maps touch to OnTouch.
        std::vector<std::string> plainNames;
        while (!text.empty()) {
            const std::string_view line = NextLine(text);
            // Only the first equals sign splits, so "a=b=c" maps a to "b=c". Of several pairs for
            // one function, `try_emplace` keeps the first.
            if (const size_t equals = line.find('='); equals != line.npos)
                FHandlers.try_emplace(std::string(line.substr(0, equals)), line.substr(equals + 1));
            else
                plainNames.emplace_back(line);
        }
        for (const std::string& name : plainNames)
            FHandlers.try_emplace(name, name);
    }

    void Execute(TX3DEventsEngine& scene, std::string_view functionName, const TX3DField* receivedValue,
                 const TX3DTime&) override
    {
        if (const auto found = FHandlers.find(functionName); found != FHandlers.end())
            scene.ExecuteCompiledScript(found->second, receivedValue);
    }

private:
    TStringMap<std::string> FHandlers;
};

// Decides only which warning is given, since neither outcome yields a script. Plain text counts as
// ECMAScript here.
bool IsEcmaScript(std::string_view mimeType)
{
    return mimeType == "application/javascript" || mimeType == "text/javascript" ||
           mimeType == "application/x-javascript" || mimeType == "text/ecmascript" || mimeType == "text/plain";
}

} // namespace

std::unique_ptr<TLoadedScript> LoadScript(TX3DNode& node, std::string_view urlEntry)
{
    // What loading warns of is about the file that holds the node, which may be one that the model inlines.
    const TWarningSourceScope source(node.BaseUrl());
    try {
        const auto [text, mimeType] = DownloadWithMimeType(node.PathFromBaseUrl(urlEntry));
        // Construction happens inside the `try`, so a standard exception thrown while building the
        // script also ends in a warning and null, and the caller can go on to the next entry.
        if (mimeType == "text/x-tarnscript")
            return std::make_unique<TTarnScriptCode>(node, text);
        if (mimeType == "text/x-tarn-compiled")
            return std::make_unique<TCompiledHandlers>(text);

        if (IsEcmaScript(mimeType))
            WritelnWarning("X3D", "ECMAScript is not yet implemented, ignoring URL \"{}\"", UriDisplay(urlEntry));
        else
            WritelnWarning("X3D", "Script MIME type not recognized in URL \"{}\": {}", UriDisplay(urlEntry), mimeType);
    } catch (const std::exception& error) {
        WritelnWarning("X3D", LoadFailureText("Script", urlEntry, error));
    }
    return nullptr;
}

} // namespace tarn
