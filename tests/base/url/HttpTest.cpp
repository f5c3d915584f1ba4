#include "base/Guards.h"
#include "base/os/FileHandle.h"
#include "base/text/Strings.h"
#include "base/url/AsynchronousDownload.h"
#include "support/Errors.h"
#include "support/Program.h"
#include "support/TemporaryFolder.h"
#include "support/Warnings.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <future>
#include <thread>

namespace tarn {
namespace {

using namespace testing;
using enum TDownloadStatus;

std::string Answer(std::string_view statusAndHeaders, std::string_view body = {})
{
    return FormatDot("HTTP/1.1 {}\r\nConnection: close\r\nContent-Length: {}\r\n\r\n{}", statusAndHeaders, body.size(),
                     body);
}

/// A server on a loopback port that gives prepared answers.
class HttpTest : public Test {
protected:
    HttpTest()
    {
        setenv("no_proxy", "*", true);
        sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
        socklen_t size = sizeof address;
        OSCheck(bind(Listener.Descriptor(), reinterpret_cast<sockaddr*>(&address), size) == 0);
        OSCheck(listen(Listener.Descriptor(), 4) == 0);
        getsockname(Listener.Descriptor(), reinterpret_cast<sockaddr*>(&address), &size);
        Host = FormatDot("127.0.0.1:{}", ntohs(address.sin_port));
    }

    /// Wakes a server that still waits for a connection.
    ~HttpTest() override { shutdown(Listener.Descriptor(), SHUT_RDWR); }

    /// One answer for each connection. With `hang`, the server then keeps silent rather than closing it.
    void Serve(std::vector<std::string> answers, bool hang = false)
    {
        Requests = std::async(std::launch::async, [=, this] {
            std::string requests;
            for (const std::string& answer : answers) {
                const TFileHandle connection(accept(Listener.Descriptor(), nullptr, nullptr));
                char first = 0;
                recv(connection.Descriptor(), &first, 1, MSG_PEEK);
                WriteAll(connection.Descriptor(), answer);
                if (!hang)
                    shutdown(connection.Descriptor(), SHUT_WR);
                requests += ReadToEnd(connection.Descriptor());
            }
            return requests;
        });
    }

    std::string Url(std::string_view path) const { return FormatDot("http://{}/{}", Host, path); }

    template <class TCondition>
    static void UpdateUntil(TCondition done)
    {
        for (int i = 0; i < 10'000 && !done(); ++i) {
            ApplicationProperties().Update();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_TRUE(done());
    }

    const TFileHandle Listener{socket(AF_INET, SOCK_STREAM, 0)};
    const TScopedValue<bool> Blocking{EnableBlockingDownloads, true};
    std::string Host;
    std::future<std::string> Requests;
};

TEST_F(HttpTest, BlockingIsRefusedWithoutConnecting)
{
    EnableBlockingDownloads = false;
    EXPECT_ERROR(Download(Url("a.x3d"), TStreamOption::soGzip), EDownloadError, "EnableBlockingDownloads");

    const timeval moment{.tv_usec = 20'000};
    setsockopt(Listener.Descriptor(), SOL_SOCKET, SO_RCVTIMEO, &moment, sizeof moment);
    EXPECT_FALSE(TFileHandle(accept(Listener.Descriptor(), nullptr, nullptr)));
}

TEST_F(HttpTest, FollowsRedirectsInTheBackground)
{
    EnableBlockingDownloads = false;
    Serve({Answer("302 Found\r\nLocation: /new", "moved"), Answer("200 OK\r\nContent-Type: text/html; a=b", "page")});

    TTarnDownload download;
    download.SetUrl(Url("old name"));
    download.Start();
    download.SetUrl(download.Url());
    EXPECT_ERROR(download.SetUrl("other"), EError, "Cannot change URL when downloading");
    UpdateUntil([&] { return download.Status() != dsDownloading; });

    ASSERT_EQ(download.Status(), dsSuccess) << download.ErrorMessage();
    EXPECT_EQ(download.Contents(), "page");
    EXPECT_EQ(download.TotalBytes(), 4);
    EXPECT_EQ(download.MimeType(), "text/html");
    EXPECT_EQ(download.FinalUrl(), Url("new"));
    EXPECT_THAT(Requests.get(), AllOf(StartsWith("GET /old%20name "), HasSubstr("TarnGameEngine/1.0")));
}

TEST_F(HttpTest, TheExtensionOverridesAGenericType)
{
    Serve({Answer("200 OK\r\nContent-Type: application/octet-stream", "{}")});
    const TCapturedWarnings warnings;
    EXPECT_THAT(DownloadWithMimeType(Url("a.gltf")), FieldsAre("{}", "model/gltf+json"));
    EXPECT_THAT(warnings.Texts(), ElementsAre(HasSubstr("generic MIME type")));
}

TEST_F(HttpTest, ReportsEveryFailure)
{
    const TTemporaryFolder folder;
    const std::pair<std::string, std::string> cases[] = {
        {Answer("404 Not Found"), "status 404"},
        {Answer("204 No Content"), "HTTP request completed with status 204 (not 200, so not success)"},
        {"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\ncut", "Exception when downloading"},
        {Answer("302 Found\r\nLocation: file://" + folder.Write("secret", "x")), "Protocol \"file\""},
        {Answer("200 OK", "not gzip"), "Invalid gzip data"},
    };
    for (const auto& row : cases) {
        Serve({row.first});
        EXPECT_ERROR(Download(Url("a"), TStreamOption::soGzip), EDownloadError, row.second);
        Requests.wait();
    }

    // What the client says, in its own words, without the name of its class of errors.
    Serve({cases[2].first});
    EXPECT_THAT([&] { Download(Url("a")); },
                ThrowsMessage<EDownloadError>(AllOf(HasSubstr("Exception when downloading \"" + Url("a") + "\": "),
                                                    Not(HasSubstr("Exception \"")))));
    Requests.wait();
}

TEST_F(HttpTest, PostsAForm)
{
    Serve({Answer("200 OK")});
    TTarnDownload download;
    download.SetUrl(Url("form"));
    download.SetHttpMethod(THttpMethod::hmPost);
    download.HttpHeaders = {{"X-One", "1"}, {"X-Two", "2"}};
    download.HttpPostData = {{"a", "1&2 +"}, {"b", "ü"}};
    download.Start();
    download.WaitForFinish();
    EXPECT_THAT(Requests.get(), AllOf(StartsWith("POST /form "), HasSubstr("X-One: 1\r\nX-Two: 2\r\n"),
                                      EndsWith("\r\na=1%262%20%2B&b=%C3%BC")));
}

TEST_F(HttpTest, ShowsProgressAndIsCancelledByDestruction)
{
    Serve({"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nbegun"}, true);
    auto download = std::make_unique<TTarnDownload>();
    download->SetUrl(Url("slow"));
    download->Start();
    UpdateUntil([&] { return download->DownloadedBytes() == 5; });
    EXPECT_EQ(download->TotalBytes(), 100);

    const auto start = std::chrono::steady_clock::now();
    download.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    ApplicationProperties().Update();
}

TEST_F(HttpTest, TheFinishEventMayFreeTheDownload)
{
    Serve({Answer("200 OK")});
    TTarnComponent owner;
    for (const std::string& url : {Url("a"), std::string("data:,a")}) {
        const TObserver<TTarnDownload> download(&owner.Create<TTarnDownload>());
        download->SetUrl(url);
        download->SetOnFinish([](TTarnDownload& sender, bool& free) { free = sender.Status() == dsSuccess; });
        download->Start();
        if (download)
            download->WaitForFinish();
        EXPECT_FALSE(download);
    }
}

TEST_F(HttpTest, RefusesAnUntrustedCertificate)
{
    const TTemporaryFolder folder;
    folder.Write("server.py", R"(
import socket, ssl, sys
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain("certificate", "key")
connection = context.wrap_socket(socket.socket(fileno=int(sys.argv[1])).accept()[0], server_side=True)
connection.recv(4096)
connection.sendall(b"HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n")
)");
    ASSERT_EQ(RunShell("cd " + folder.Path() +
                       " && openssl req -x509 -newkey ed25519 -nodes -subj /CN=127.0.0.1 -keyout key -out certificate")
                  .ExitCode,
              0);
    Requests = std::async(std::launch::async, [path = folder.Path(), this] {
        return RunShell(FormatDot("cd {} && python3 server.py {}", path, Listener.Descriptor())).Errors;
    });

    EXPECT_ERROR(Download("https://" + Host), EDownloadError, "certificate");
}

} // namespace
} // namespace tarn
