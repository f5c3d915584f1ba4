#include "base/ApplicationProperties.h"
#include "base/Errors.h"
#include "base/os/Console.h"
#include "viewer/Identity.h"

int main(int argc, char** argv)
{
    using namespace tarn;

    try {
        SetViewerIdentity();
        const std::string_view option = argc == 2 ? argv[1] : "";
        if (option != "--version" && option != "-v")
            throw EShortErrorMessage("Usage: marlo3d --version");
        InfoWrite(ApplicationProperties().Version);
        return 0;
    } catch (const std::exception& error) {
        ErrorWrite(ExceptMessage(error));
        return 1;
    }
}
