// The kit against a print service that misbehaves (tests/support/
// ScriptedServer.h): header lines or interim answers without end, refusals
// whose body never ends, more after a whole answer, answers trickled at 20
// bytes a second or cut short. Each case goes through a style call without
// a dialog, the dialog with the paper page, and the editor's command-line
// print, and must end within the bound: as where no service runs when an
// answer the kit needs never came whole, as with a sound service when every
// answer came whole.
#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/cups/CupsPrinterSystem.h"
#include "platform/fakes/FakeMessageBox.h"
#include "plugin/Procedures.h"
#include "plugin/pages/ParameterDialog.h"
#include "tests/plugin/FakeDialogWindow.h"
#include "tests/plugin/PluginTestSupport.h"
#include "tests/support/PpdTexts.h"
#include "tests/support/PrivateScheduler.h"
#include "tests/support/ScriptedServer.h"
#include "tests/support/TempDir.h"

namespace {

using namespace lanvex;
using Clock = std::chrono::steady_clock;
using Fault = kit_test::ScriptedServer::Fault;

// A style with the paper page that leaves its paper, tray, orientation and
// copies to the printer: the default printer's current settings.
const char kStyle[] =
    "[S]\n"
    "PrintType=W\n"
    "Device=Y\n"
    "DirectFlat=Y\n"
    "Margin=100X100X100X100\n";

// The bound is about four seconds of waiting; what the kit does around it
// takes little.
constexpr auto kBound = std::chrono::seconds(5);

// The dialog a procedure opens: Register at once.
int RegisterAtOnce(PrintParameterBlock& block, std::string_view style) {
    lanvex_test::FakeDialogWindow window;
    ParameterDialog dialog(window, block);
    if (!dialog.Open(PageFlags(), style)) {
        return window.result.value_or(kDialogNotCreated);
    }
    if (!window.result) {
        dialog.OnCommand(kRegisterButton, Notification::Clicked);
    }
    dialog.OnDestroy();
    return window.result.value_or(kDialogCancelled);
}

// What one path came to: a procedure's result, the errors it reported and
// the block it left, or the program's exit status and standard error.
struct Outcome {
    int result = -1;
    std::vector<int> errors;
    std::string block;
    std::string error;
    Clock::duration took{};

    bool operator==(const Outcome& o) const {
        return result == o.result && errors == o.errors && block == o.block && error == o.error;
    }
};

std::ostream& operator<<(std::ostream& out, const Outcome& o) {
    out << "result " << o.result << ", errors";
    for (const int e : o.errors) {
        out << ' ' << e;
    }
    return out << ", stderr \"" << o.error << '"';
}

std::string Quote(const std::string& s) {
    std::string q = "'";
    for (const char c : s) {
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return q + "'";
}

enum class Path { StyleCall, PaperDialog, CommandLinePrint };
constexpr Path kPaths[] = {Path::StyleCall, Path::PaperDialog, Path::CommandLinePrint};
const char* const kPathNames[] = {"a style call", "the dialog with the paper page",
                                  "the command-line print"};

// What a case should come to.
enum class Expect {
    NoService,  // the answers the kit needs never came whole
    Sound,      // every answer came whole
    JobOnly,    // only the descriptions failed: the command-line print, which
                // needs none, prints
};

struct Case {
    const char* name;
    Fault post;  // the IPP requests
    Fault get;   // the descriptions
    Expect expect;
};

const Case kCases[] = {
    {"EndlessHeaderLines", Fault::EndlessHeaders, Fault::EndlessHeaders, Expect::NoService},
    {"EndlessContinues", Fault::EndlessContinue, Fault::EndlessContinue, Expect::NoService},
    {"EndlessRefusalOfAPost", Fault::EndlessRefusal, Fault::None, Expect::NoService},
    {"EndlessRefusalOfADescription", Fault::None, Fault::EndlessRefusal, Expect::JobOnly},
    {"MoreAfterAWholeAnswer", Fault::EndlessAfter, Fault::EndlessAfter, Expect::Sound},
    {"TrickledDescription", Fault::None, Fault::Trickle, Expect::JobOnly},
    {"TrickledListing", Fault::Trickle, Fault::None, Expect::NoService},
    {"DescriptionCutUnderItsLength", Fault::None, Fault::CutShort, Expect::JobOnly},
    {"DescriptionCutInsideAChunk", Fault::None, Fault::CutInChunk, Expect::JobOnly},
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class ServiceFixture : public ::testing::Test, public lanvex_test::PluginTest {
protected:
    void SetUp() override {
        std::filesystem::create_directories(folder.File("root"));
        std::filesystem::create_directories(folder.File("home"));
        std::filesystem::create_directories(folder.File("xdg"));
        std::filesystem::permissions(folder.File("xdg"), std::filesystem::perms::owner_all);
        style = folder.File("style.ini");
        kit_test::WriteFile(style, kStyle);
        glyphs = folder.File("glyphs.dat");
        kit_test::WriteFile(glyphs, std::string("\x18", 1) + std::string(15, '\0') +
                                        std::string(1, '\xFF') + std::string(71, '\0'));
        platform::SetPrinters(&printers);
        SetParameterDialogRunner(&RegisterAtOnce);
    }
    void TearDown() override {
        SetParameterDialogRunner(nullptr);
        platform::SetPrinters(nullptr);
        DialogPrinterName().clear();
    }

    Outcome Run(Path path, const std::string& server) {
        return path == Path::CommandLinePrint ? Print(server) : Call(path, server);
    }

    // A procedure call on a thread of its own (libcups reads CUPS_SERVER
    // once a thread), with the library's block and the dialog's printer as
    // a fresh host has them and no client settings that name a default.
    Outcome Call(Path path, const std::string& server) {
        Outcome out;
        // The paper fields the library leaves to the printer.
        kvdef.held = lanvex_test::UsualBlock();
        for (const auto field : {ppb::PaperSize, ppb::Orientation, ppb::Bin, ppb::Copy}) {
            kvdef.held.Set(field, -1);
        }
        DialogPrinterName().clear();
        platform::fakes::FakeMessageBox box;
        kit_test::ScopedEnv env[] = {
            {"CUPS_SERVER", server},
            {"CUPS_SERVERROOT", folder.File("root")},
            {"HOME", folder.File("home")},
            {"IPP_PORT", ippPort},
        };
        unsetenv("LPDEST");
        unsetenv("PRINTER");
        for (const auto& [name, value] :
             {std::pair{"CUPS_SERVER", &server}, {"IPP_PORT", &ippPort}}) {
            if (value->empty()) {
                unsetenv(name);
            }
        }
        std::thread([&] {
            const Clock::time_point start = Clock::now();
            out.result = path == Path::StyleCall ? SETSTYLE_UPR(style.c_str(), "S", "W", "Y", "N")
                                                 : SETSTYLE_UPR2(style.c_str(), "S", "WDPR");
            out.took = Clock::now() - start;
        }).join();
        out.errors = lanvex_test::ReportedErrors(box);
        out.block.assign(reinterpret_cast<const char*>(kvdef.held.data()), kvdef.held.size());
        return out;
    }

    // The editor's command-line print, as a program of its own: on the
    // default printer, or on `printer` with /pt.
    Outcome Print(const std::string& server, const std::string& printer = {}) {
        const std::string args =
            printer.empty() ? " /p " + Quote(glyphs)
                            : " /pt " + Quote(glyphs) + ' ' + Quote(printer) + " driver port";
        const std::string bin = std::filesystem::current_path().string();
        const std::string command =
            "env -u KIT_PRINTER_FILE -u LPDEST -u PRINTER -u DISPLAY -u WAYLAND_DISPLAY"
            " -u CUPS_SERVER -u IPP_PORT QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME=" +
            Quote(folder.File("config")) + (server.empty() ? "" : " CUPS_SERVER=" + Quote(server)) +
            (ippPort.empty() ? "" : " IPP_PORT=" + Quote(ippPort)) +
            " CUPS_SERVERROOT=" + Quote(folder.File("root")) +
            " HOME=" + Quote(folder.File("home")) +
            " XDG_RUNTIME_DIR=" + Quote(folder.File("xdg")) + " timeout 120 " +
            Quote(bin + "/morvane") + args + " 2>" + Quote(folder.File("stderr")) + " >/dev/null";
        Outcome out;
        const Clock::time_point start = Clock::now();
        const int status = std::system(command.c_str());
        out.took = Clock::now() - start;
        out.result = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        out.error = kit_test::ReadFile(folder.File("stderr"));
        return out;
    }

    kit_test::TempDir folder;
    std::string ippPort;  // IPP_PORT for the client, unset when empty
    platform::CupsPrinterSystem printers;
    std::string style;
    std::string glyphs;
};

class MisbehavingService : public ServiceFixture, public ::testing::WithParamInterface<Case> {};
class MisbehavingServiceDefault : public ServiceFixture {};

TEST_P(MisbehavingService, EndsWithinTheBoundAsTheAnswersThatCameWholeSay) {
    const Case& c = GetParam();
    const std::string ppd = kit_test::ReadFile(KIT_TEST_DATA "/cups/testprinter.ppd");
    std::filesystem::create_directories(folder.File("sound"));
    std::filesystem::create_directories(folder.File("bad"));
    kit_test::ScriptedServer sound(folder.File("sound"), Fault::None, Fault::None, ppd);
    ASSERT_TRUE(sound.ok());
    for (const Path path : kPaths) {
        const char* what = kPathNames[static_cast<int>(path)];
        const Outcome without = Run(path, folder.File("nobody.sock"));
        const Outcome good = Run(path, sound.address());
        // A style call whose style sets the paper page's keys ends alike
        // with and without the printer's settings; the dialog and the print
        // show the service's answer.
        if (path != Path::StyleCall) {
            ASSERT_FALSE(without == good) << what << ": " << good;
        }
        if (path == Path::PaperDialog) {
            // The paper page's query failed: a failure of the system.
            EXPECT_EQ(without.errors, std::vector<int>{18}) << without;
        }

        kit_test::ScriptedServer bad(folder.File("bad"), c.post, c.get, ppd);
        ASSERT_TRUE(bad.ok());
        const Outcome got = Run(path, bad.address());
        const bool printed = c.expect == Expect::Sound ||
                             (c.expect == Expect::JobOnly && path == Path::CommandLinePrint);
        EXPECT_EQ(got, printed ? good : without) << what;
        if (path == Path::CommandLinePrint) {
            EXPECT_EQ(bad.jobs(), printed ? 1 : 0) << what;
        }
        // The bound is on the waiting: what the path takes without a
        // service (a program's start, say) comes on top of it.
        EXPECT_LT(got.took, without.took + kBound) << what;
    }
}

// The default printer as the service tells it: a service that fails to
// tell is no print service, never a service without a default printer.
TEST_F(MisbehavingServiceDefault, TheCommandLinePrintTellsAFailureOfTheServiceFromNoDefault) {
    using Default = kit_test::ScriptedServer::Default;
    const struct {
        Default answer;
        int status;
        const char* error;
    } cases[] = {
        {Default::Acme, 0, ""},
        {Default::None, 1, "morvane: no default printer\n"},
        {Default::HttpError, 1, "morvane: no print service\n"},
        {Default::IppServerError, 1, "morvane: no print service\n"},
    };
    const std::string ppd = kit_test::ReadFile(KIT_TEST_DATA "/cups/testprinter.ppd");
    for (const auto& c : cases) {
        kit_test::ScriptedServer server(folder.path().string(), Fault::None, Fault::None, ppd,
                                        c.answer);
        ASSERT_TRUE(server.ok());
        const Outcome got = Print(server.address());
        EXPECT_EQ(got.result, c.status) << static_cast<int>(c.answer);
        EXPECT_EQ(got.error, c.error) << static_cast<int>(c.answer);
        EXPECT_EQ(server.jobs(), c.status == 0 ? 1 : 0) << static_cast<int>(c.answer);
    }
}

// A listing of a great many queues whose names code page 932 turns into
// one text: each is listed under a name of its own, within the bound.
TEST_F(MisbehavingServiceDefault, AListingOfQueuesWhoseNamesCollideIsListedWithinTheBound) {
    const std::vector<std::string> names = kit_test::CollidingQueueNames(5000, "Q-");
    kit_test::ScriptedServer server(folder.path().string(), Fault::None, Fault::None, "",
                                    kit_test::ScriptedServer::Default::Acme, names);
    ASSERT_TRUE(server.ok());
    kit_test::ScopedEnv env("CUPS_SERVER", server.address());
    platform::PrinterListing listing;
    Clock::duration took{};
    std::thread([&] {
        const Clock::time_point start = Clock::now();
        listing = printers.LocalPrinters(2);
        took = Clock::now() - start;
    }).join();
    ASSERT_TRUE(listing.ok);
    ASSERT_EQ(listing.printers.size(), names.size() + 1);
    std::set<std::string> distinct;
    for (const platform::PrinterEntry& e : listing.printers) {
        distinct.insert(e.name);
    }
    EXPECT_EQ(distinct.size(), listing.printers.size());
    EXPECT_EQ(listing.printers[1].name, "Q-?\?");
    EXPECT_EQ(listing.printers[5000].name, "Q-?\?(5000)");
    EXPECT_LT(took, kBound);
}

// A site of 10,000 queues, each of which carries some 2 KB of job defaults
// when asked for them: the listing asks each queue for its description
// alone, and the queue in use for its details. Every path ends within the
// bound as with the default queue alone, and /pt reaches the last queue.
TEST_F(MisbehavingServiceDefault, ASiteOfTenThousandQueuesPrintsAndIsDescribedWithinTheBound) {
    const std::string ppd = kit_test::ReadFile(KIT_TEST_DATA "/cups/testprinter.ppd");
    std::vector<std::string> others;
    for (int i = 1; i < 10000; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "Q%05d", i);
        others.push_back(name);
    }
    std::filesystem::create_directories(folder.File("alone"));
    std::filesystem::create_directories(folder.File("site"));
    kit_test::ScriptedServer alone(folder.File("alone"), Fault::None, Fault::None, ppd);
    kit_test::ScriptedServer site(folder.File("site"), Fault::None, Fault::None, ppd,
                                  kit_test::ScriptedServer::Default::Acme, others);
    ASSERT_TRUE(alone.ok() && site.ok());
    for (const Path path : kPaths) {
        const char* what = kPathNames[static_cast<int>(path)];
        const Outcome one = Run(path, alone.address());
        // What a sound service comes to: printed, or applied without a box.
        EXPECT_EQ(one.result, path == Path::CommandLinePrint ? 0 : 1) << what << ": " << one;
        EXPECT_TRUE(one.errors.empty()) << what << ": " << one;
        const Outcome got = Run(path, site.address());
        EXPECT_EQ(got, one) << what;
        EXPECT_LT(got.took, kBound) << what;
    }
    EXPECT_EQ(site.jobs(), 1);
    EXPECT_EQ(site.lastJobQueue(), "Acme");

    const Outcome last = Print(site.address(), others.back());
    EXPECT_EQ(last.result, 0) << last;
    EXPECT_EQ(last.error, "");
    EXPECT_EQ(site.jobs(), 2);
    EXPECT_EQ(site.lastJobQueue(), others.back());
    EXPECT_LT(last.took, kBound);
}

// A server may close a connection it kept open at any moment, also just as
// the kit sends its next request there. Every print and every dialog goes
// through all the same, and no print job is sent twice.
class ClosingService : public ServiceFixture,
                       public ::testing::WithParamInterface<kit_test::ScriptedServer::Close> {};

TEST_P(ClosingService, EveryPrintAndEveryDialogGoesThrough) {
    constexpr int kRuns = 100;
    const std::string ppd = kit_test::ReadFile(KIT_TEST_DATA "/cups/testprinter.ppd");
    std::filesystem::create_directories(folder.File("sound"));
    std::filesystem::create_directories(folder.File("closing"));
    kit_test::ScriptedServer sound(folder.File("sound"), Fault::None, Fault::None, ppd);
    kit_test::ScriptedServer closing(folder.File("closing"), Fault::None, Fault::None, ppd);
    closing.SetClose(GetParam());
    ASSERT_TRUE(sound.ok() && closing.ok());
    const Outcome opened = Run(Path::PaperDialog, sound.address());
    ASSERT_EQ(opened.result, 1) << opened;
    int printed = 0;
    int dialogs = 0;
    for (int run = 0; run < kRuns; ++run) {
        const Outcome print = Print(closing.address());
        EXPECT_EQ(print.result, 0) << "print " << run << ": " << print;
        printed += print.result == 0 ? 1 : 0;
        const Outcome dialog = Run(Path::PaperDialog, closing.address());
        EXPECT_EQ(dialog, opened) << "dialog " << run;
        dialogs += dialog == opened ? 1 : 0;
        if (printed + dialogs < 2 * (run + 1) - 4) {
            break;  // what is wrong shows by now
        }
    }
    EXPECT_EQ(printed, kRuns);
    EXPECT_EQ(dialogs, kRuns);
    EXPECT_EQ(closing.jobs(), printed);
}

// A loopback address that this machine's own name resolves to, as
// "ADDRESS" or "[ADDRESS]"; empty when it resolves to none.
std::string LoopbackAddressOf(const std::string& name) {
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(name.c_str(), nullptr, &hints, &found) != 0) {
        return {};
    }
    std::string address;
    for (const addrinfo* a = found; a != nullptr && address.empty(); a = a->ai_next) {
        char text[INET6_ADDRSTRLEN] = {};
        if (a->ai_family == AF_INET) {
            const auto* in = reinterpret_cast<const sockaddr_in*>(a->ai_addr);
            if ((ntohl(in->sin_addr.s_addr) >> 24) == 127 &&
                ::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text)) {
                address = text;
            }
        } else if (a->ai_family == AF_INET6) {
            const auto* in6 = reinterpret_cast<const sockaddr_in6*>(a->ai_addr);
            if (IN6_IS_ADDR_LOOPBACK(&in6->sin6_addr) &&
                ::inet_ntop(AF_INET6, &in6->sin6_addr, text, sizeof text)) {
                address = std::string("[") + text + "]";
            }
        }
    }
    ::freeaddrinfo(found);
    return address;
}

// A TCP port free on `address` just now.
int FreePort(const std::string& address) {
    const bool six = address.front() == '[';
    const int fd = ::socket(six ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_storage storage{};
    socklen_t length = 0;
    if (six) {
        auto* in6 = reinterpret_cast<sockaddr_in6*>(&storage);
        in6->sin6_family = AF_INET6;
        ::inet_pton(AF_INET6, address.substr(1, address.size() - 2).c_str(), &in6->sin6_addr);
        length = sizeof *in6;
    } else {
        auto* in = reinterpret_cast<sockaddr_in*>(&storage);
        in->sin_family = AF_INET;
        ::inet_pton(AF_INET, address.c_str(), &in->sin_addr);
        length = sizeof *in;
    }
    int port = 0;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&storage), length) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&storage), &length) == 0) {
        port = ntohs(six ? reinterpret_cast<sockaddr_in6*>(&storage)->sin6_port
                         : reinterpret_cast<sockaddr_in*>(&storage)->sin_port);
    }
    if (fd >= 0) {
        ::close(fd);
    }
    return port;
}

// The service on a TCP port of this machine, named by the machine's own
// name as real machines name it: the scheduler takes only "localhost" in
// the Host field of a request from this machine, whatever name reached it.
class ServiceByName : public ServiceFixture {};

TEST_F(ServiceByName, PrintsAndOpensTheDialogHoweverTheNameIsGiven) {
    char host[256] = {};
    ASSERT_EQ(::gethostname(host, sizeof host - 1), 0);
    const std::string address = LoopbackAddressOf(host);
    if (address.empty()) {
        GTEST_SKIP() << "this machine's name " << host << " resolves to no loopback address";
    }
    const std::string port = std::to_string(FreePort(address));
    kit_test::PrivateScheduler scheduler(folder.path() / "cups", 9999, address + ":" + port);
    ASSERT_TRUE(scheduler.running()) << scheduler.log();
    ASSERT_TRUE(scheduler.AddQueue("Pdf", KIT_TEST_DATA "/cups/pdfprinter.ppd")) << scheduler.log();
    const Outcome opened = Run(Path::PaperDialog, scheduler.dir() + "/cups.sock");
    ASSERT_EQ(opened.result, 1) << opened;

    const struct {
        const char* what;
        std::string server;
        std::string clientConf;
        std::string ippPort;
    } ways[] = {
        {"CUPS_SERVER with a port", std::string(host) + ":" + port, "", ""},
        {"client.conf", "", "ServerName " + std::string(host) + ":" + port + "\n", ""},
        {"CUPS_SERVER and IPP_PORT", host, "", port},
    };
    for (const auto& way : ways) {
        kit_test::WriteFile(folder.File("root/client.conf"), way.clientConf);
        ippPort = way.ippPort;
        const Outcome printed = Print(way.server);
        EXPECT_EQ(printed.result, 0) << way.what << ": " << printed;
        EXPECT_EQ(printed.error, "") << way.what;
        EXPECT_EQ(Run(Path::PaperDialog, way.server), opened) << way.what;
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, ClosingService,
                         ::testing::Values(kit_test::ScriptedServer::Close::AfterAnswer,
                                           kit_test::ScriptedServer::Close::ShortlyAfter),
                         [](const auto& info) {
                             return info.param == kit_test::ScriptedServer::Close::AfterAnswer
                                        ? std::string("RightAfterEachAnswer")
                                        : std::string("TwentyMillisecondsAfterEachAnswer");
                         });

INSTANTIATE_TEST_SUITE_P(Cases, MisbehavingService, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
