/*
 * Tests the server as a whole, from its process down to its sockets: what survives a kill, how it
 * stops, how it treats connections, and which paths it answers over HTTP and HTTPS. The process
 * tests run it as a child and signal it; the others start a Server inside the test on port 0 and
 * talk to the port it got. Each test keeps its database in a temporary folder declared before the
 * server, so that the folder is removed last.
 */
#include "StandinClient.h"
#include "StandinProcess.h"

#include "standin/Database.h"
#include "standin/Server.h"
#include "support/TempDir.h"

#include "rt/app/Config.h"
#include "rt/lang/Array.h"
#include "rt/lang/Object.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace standin::test {
namespace {

// The text is looked up again in the issue_msg column after the kill.
rt::Value issueRecord() {
    auto record = rt::Object::create();
    record->set("issueMsg", rt::Value("before the crash"));
    return rt::Value(record);
}

TEST(StandinProcess, LosesNothingAcknowledgedWhenKilled) {
    vex::test::TempDir folder;
    const auto databasePath = folder.file("standin.db");
    // Kept outside the block, since it is compared after the process and its client are gone.
    int64_t playerId = 0;
    {
        StandinProcess process({"--port=0", "--db=" + databasePath.string()});
        const int port = process.port();
        ASSERT_GT(port, 0);
        StandinClient client(port);
        const Session session = client.start("crash-uuid");
        playerId = session.playerId;
        ASSERT_TRUE(
            client.sendBatch(session, StandinClient::batch({{"logIssue", {issueRecord(), rt::Value("1")}}})));
        // SIGKILL cannot be caught, so the process gets no chance to flush or close anything; what
        // is on file now was written before the reply.
        const int status = process.signalAndWait(SIGKILL);
        // Makes sure that the signal ended the process and that it had not already exited by
        // itself.
        ASSERT_TRUE(WIFSIGNALED(status));
    }

    std::string error;
    // The file is read directly before another server opens it, so a row found here can only come
    // from the killed process.
    const auto database = Database::open(databasePath, &error);
    ASSERT_TRUE(database) << error;
    Statement issue = database->query("SELECT issue_msg FROM issues WHERE player_id = ?", playerId);
    ASSERT_TRUE(issue.step());
    EXPECT_EQ(issue.columnText(0), "before the crash");

    Server server({databasePath, {}, false});
    ASSERT_GT(server.start(0), 0);
    StandinClient client(server.port());
    // The account has to survive as well: the same uuid must give the same player id, not a new
    // one.
    EXPECT_EQ(client.start("crash-uuid").playerId, playerId);
}

TEST(StandinProcess, StopsCleanlyOnSigterm) {
    vex::test::TempDir folder;
    StandinProcess process({"--port=0", "--db=" + folder.file("standin.db").string(), "--test-hooks"});
    // A valid port shows that the server is up, so the signal reaches a running server and not one
    // that is still starting.
    ASSERT_GT(process.port(), 0);
    const int status = process.signalAndWait(SIGTERM);
    // True only for a process that exited by itself. Without a handler, SIGTERM would end it by
    // signal and this would fail.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// This process's socket listening on the port; -1 when there is none.
int listeningSocket(int port) {
    // The entries of this Linux folder are named after the process's open descriptors, so walking
    // it finds a socket that the server does not hand out. The descriptor returned still belongs
    // to the server, and the caller must not close it.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        const int descriptor = std::stoi(entry.path().filename().string());
        int isListening = 0;
        socklen_t length = sizeof(isListening);
        // The call fails for descriptors that are not sockets and gives 0 for sockets that do not
        // listen, such as client connections; both are skipped.
        if (getsockopt(descriptor, SOL_SOCKET, SO_ACCEPTCONN, &isListening, &length) != 0 || !isListening)
            continue;
        sockaddr_in address{};
        socklen_t size = sizeof(address);
        // The family is checked before the port is read, as sin_port has its meaning only in an
        // IPv4 address. The port is stored in network byte order, hence ntohs.
        if (getsockname(descriptor, reinterpret_cast<sockaddr*>(&address), &size) == 0 &&
            address.sin_family == AF_INET && ntohs(address.sin_port) == port)
            return descriptor;
    }
    return -1;
}

TEST(StandinServer, HasRoomForABurstOfClientsAndKeepsTheirConnections) {
    vex::test::TempDir folder;
    Server server({folder.file("standin.db"), {}, false});
    ASSERT_GT(server.start(0), 0);
    const int socket = listeningSocket(server.port());
    ASSERT_GE(socket, 0);
    tcp_info info{};
    socklen_t length = sizeof(info);
    ASSERT_EQ(getsockopt(socket, IPPROTO_TCP, TCP_INFO, &info, &length), 0);
    // For a listening socket the kernel reports its backlog here: room for a
    // connection attempt from every worker's client at once.
    EXPECT_GE(info.tcpi_sacked, static_cast<uint32_t>(Server::kWorkerThreads));

    StandinClient client(server.port());
    client.http().set_keep_alive(true);
    // Two requests, so that the reply on a reused connection is checked too. A reply without a
    // Connection header passes, since HTTP/1.1 keeps connections open by default.
    for (int request = 0; request < 2; ++request) {
        const auto result =
            client.http().Post("/php/get_player_info.php", "", "application/x-www-form-urlencoded");
        ASSERT_TRUE(result);
        EXPECT_NE(result->get_header_value("Connection"), "close");
    }
}

// A connection that never finishes its headers holds a worker only for the
// request read time-out, not the HTTP library's default of 5 s: enough of
// them would hold the whole pool and make every client wait.
TEST(StandinServer, ClosesAConnectionThatNeverFinishesItsRequest) {
    vex::test::TempDir folder;
    ServerOptions options{folder.file("standin.db"), {}, false};
    // The numbers must stay in this order: 100 ms here, 3000 ms in the poll below, 5 s in the
    // library. If the option had no effect, the poll would give up before the library's default
    // closed the connection, and the test would fail.
    options.requestReadTimeoutMs = 100;
    Server server(std::move(options));
    ASSERT_GT(server.start(0), 0);
    // A plain socket, because an HTTP client would complete its headers.
    const int connection = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(connection, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(server.port()));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(connection, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    // Stops after a full header line but without the empty line that ends the headers, so the
    // server keeps waiting for more.
    const std::string partial = "POST /php/get_player_info.php HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    ASSERT_EQ(::send(connection, partial.data(), partial.size(), 0), static_cast<ssize_t>(partial.size()));
    // Closed (after an error reply, perhaps) well within the library's
    // default, far above the time-out.
    bool isClosed = false;
    pollfd readable{connection, POLLIN, 0};
    char bytes[512];
    // An error reply may arrive before the end, so data is read and dropped until recv returns 0
    // for a close or a negative value for a reset. If poll reports nothing for 3 seconds, the loop
    // ends with isClosed still false.
    while (!isClosed && ::poll(&readable, 1, 3000) == 1)
        isClosed = ::recv(connection, bytes, sizeof(bytes), 0) <= 0;
    EXPECT_TRUE(isClosed);
    ::close(connection);
}

TEST(StandinServer, OffersTestHooksOnlyWhenAskedTo) {
    vex::test::TempDir folder;
    Server server({folder.file("standin.db"), {}, false});
    ASSERT_GT(server.start(0), 0);
    httplib::Client client("127.0.0.1", server.port());
    const auto result = client.Post("/__standin/script", R"({"action": "drop"})", "application/json");
    ASSERT_TRUE(result);
    // The server was started with the last option false, so the hook's path must look like any
    // unknown path.
    EXPECT_EQ(result->status, 404);
}

TEST(StandinServer, ServesContentDeliveryFilesFromItsFolderOnly) {
    vex::test::TempDir folder;
    folder.write("cdn/news/today.json", R"({"news": 1})");
    // Lies beside the cdn folder, exactly where the two paths with a parent step below would lead.
    folder.write("secret.txt", "not for clients");
    Server server({folder.file("standin.db"), folder.file("cdn"), false});
    ASSERT_GT(server.start(0), 0);
    httplib::Client client("127.0.0.1", server.port());
    const auto served = client.Get("/cdn/news/today.json");
    ASSERT_TRUE(served);
    EXPECT_EQ(served->status, 200);
    EXPECT_EQ(served->body, R"({"news": 1})");
    // A plain parent step, the same step with its dots percent-encoded, and a file that does not
    // exist inside the folder.
    for (const char* path : {"/cdn/../secret.txt", "/cdn/%2e%2e/secret.txt", "/cdn/missing.json"}) {
        const auto refused = client.Get(path);
        ASSERT_TRUE(refused) << path;
        // Any status but 200 will do; the test does not fix which refusal is sent. The request
        // itself must still be answered.
        EXPECT_NE(refused->status, 200) << path;
    }
}

TEST(StandinServer, AnswersTheGameUnderTheClientsBranchSegment) {
    vex::test::TempDir folder;
    // Test hooks are switched on here. Otherwise the 404 for the hook path below would prove
    // nothing about the segment in front of it.
    Server server({folder.file("standin.db"), folder.file("cdn"), true});
    ASSERT_GT(server.start(0), 0);
    StandinClient client(server.port());
    // Set before the first request, so that starting, sending a batch and resuming are all tried
    // with the branch.
    client.setBranch("1442612695180");
    const Session session = client.start("branch-uuid");
    ASSERT_GT(session.playerId, 0);
    const auto body = client.sendBatch(session, StandinClient::batch({{"reticulateSplines", {}}}));
    ASSERT_TRUE(body);
    EXPECT_TRUE(StandinClient::decodeReply(*body)) << *body;
    EXPECT_EQ(client.resume(session.uuid, session.phpSessId, session.sessionKey)["success"], true);

    // One segment only, and never in front of the test hooks.
    for (const char* path : {"/a/b/php/get_player_info.php", "/b/__standin/reset"}) {
        const auto refused = client.http().Post(path, "", "application/x-www-form-urlencoded");
        ASSERT_TRUE(refused) << path;
        EXPECT_EQ(refused->status, 404) << path;
    }
}

TEST(StandinServer, ReadsFormsOverTheHttpLibrarysFormLimit) {
    vex::test::TempDir folder;
    Server server({folder.file("standin.db"), folder.file("cdn"), false});
    ASSERT_GT(server.start(0), 0);
    StandinClient client(server.port());
    const Session session = client.start("large-form-uuid");
    ASSERT_GT(session.playerId, 0);
    // One transaction whose argument alone is 64 KiB of letters that do not compress.
    std::string letters;
    // A fixed seed gives the same letters on every run, so a failure can be repeated.
    uint32_t state = 12345;
    for (int index = 0; index < 64 * 1024; ++index) {
        state = state * 1103515245u + 12345u;
        // The high bits are used because the low bits of such a generator repeat after short
        // cycles. The multiplication wraps at 32 bits, which is well defined for unsigned values.
        // The first state is 3554416254; shifted by 16 it is 54236, which 26 divides evenly, so
        // the first letter is 'a'.
        letters += static_cast<char>('a' + (state >> 16) % 26);
    }
    const auto body =
        client.sendBatch(session, StandinClient::batch({{"reticulateSplines", {rt::Value(letters)}}}));
    ASSERT_TRUE(body);
    EXPECT_TRUE(StandinClient::decodeReply(*body)) << *body;
}

TEST(StandinServer, SpeaksHttpsWithItsCertificate) {
    vex::test::TempDir folder;
    const std::string certificate = folder.file("cert.pem").string();
    const std::string key = folder.file("key.pem").string();
    // Makes a self-signed certificate with an unencrypted key. The address is also given as
    // subjectAltName, because the client connects by IP address and checks the certificate against
    // it.
    const std::string command = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
                                "-addext subjectAltName=IP:127.0.0.1 -keyout " +
                                key + " -out " + certificate + " >/dev/null 2>&1";
    // Without a usable openssl command the test is skipped, not failed, since that says nothing
    // about the server.
    if (std::system(command.c_str()) != 0)
        GTEST_SKIP() << "openssl cannot make a test certificate here";

    ServerOptions options{folder.file("standin.db"), {}, false};
    options.tlsCertPath = certificate;
    options.tlsKeyPath = key;
    Server server(std::move(options));
    ASSERT_GT(server.start(0), 0);
    EXPECT_EQ(server.baseUrl(), "https://127.0.0.1:" + std::to_string(server.port()) + "/");

    httplib::SSLClient client("127.0.0.1", server.port());
    // A self-signed certificate is its own issuer, so the client can take the same file as its
    // authority.
    client.set_ca_cert_path(certificate.c_str());
    // With verification on, a server that presents any other certificate fails the handshake, and
    // the result below is empty.
    client.enable_server_certificate_verification(true);
    const auto result =
        client.Post("/php/get_player_info.php",
                    httplib::Params{{"uuids", R"(["tls-uuid"])"},
                                    {"projectId", rt::Config::instance().getString("projectId")}});
    // An empty result means that no reply came at all, for instance after a failed handshake; the
    // library's error text then tells which step failed.
    ASSERT_TRUE(result) << httplib::to_string(result.error());
    EXPECT_EQ(nlohmann::json::parse(result->body)["success"], true);
}

} // namespace
} // namespace standin::test
