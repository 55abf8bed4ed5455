#include <gtest/gtest.h>

#include <vector>

#include "core/services/memory_settings.h"
#include "core/services/services.h"
#include "local_server.h"
#include "scripted_messenger.h"
#include "screens/about_model.h"

using namespace orv;
using orv::test::LocalServer;
using orv::test::spinUntil;

namespace {

TEST(AboutVersions, CompareNumericallyPartByPart) {
  const struct {
    const char* a;
    const char* b;
    // No value means that one of the texts could not be read as a version. That must stay distinct
    // from 0, which means equal.
    std::optional<int> cmp;
  } cases[] = {
      {"1.0.10", "1.0.9", 1},  // a text comparison would call this older
      {"1.0", "1.0.0", 0},
      {"1.0.0.0", "1.0.0", 0},
      {"0.9.9", "1.0.0", -1},
      {"2", "1.99.99", 1},
      {"01.2.3", "1.2.3", 0},
      {"1.0.0 ", "1.0.0", std::nullopt},
      {"v1.0", "1.0", std::nullopt},
      {"1..2", "1.2", std::nullopt},
      {"1.2.3.4.5", "1.2", std::nullopt},
      {"", "1", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(compareVersions(c.a, c.b), c.cmp) << c.a << " vs " << c.b;
}

// Keeps the addresses instead of launching anything, and reports success so that the model carries
// on as if a browser had opened.
struct OpenerLog : UrlOpener {
  QList<QUrl> opened;
  bool open(const QUrl& u) override {
    opened << u;
    return true;
  }
};

// The model keeps pointers to the members above it, so it is declared last and destroyed first.
// The click handler captures this, so a fixture must stay where it was built.
struct AboutFixture {
  test::ScriptedMessenger messenger;
  FormContext ctx;
  MemorySettingsStore settings;
  OpenerLog opener;
  int clicks = 0;
  std::unique_ptr<AboutModel> about;
  AboutFixture() {
    ctx.messenger = &messenger;
    ctx.clickSound = [this] { ++clicks; };
    about = std::make_unique<AboutModel>(&ctx, &settings, &opener);
    // 1.2.9 makes the comparison tell: 1.2.10 is higher by number but lower as text.
    about->setRunningVersion({1, 2, 9});
  }
  // Runs a check against `server` and waits until the box has let go of it.
  void check(LocalServer& server) {
    // Host and port must both be set before the check starts. A failed assertion below leaves only
    // this helper, and the calling test goes on.
    settings.setValue("UpdateHost", "127.0.0.1");
    about->setUpdatePort(server.port());
    about->startAboutUpdateCheck();
    ASSERT_TRUE(spinUntil([&] { return about->client().isIdle(); }));
  }
  Control* button() { return about->checkButton(); }
};

// Builds the page the client parses: each value stands between its tag in brackets and a closing
// pair of empty brackets. The handler runs later, from the event loop, so it captures the texts by
// value.
void serve(LocalServer& server, const QByteArray& version, const QByteArray& url) {
  server.onRequest([=](QTcpSocket* s) {
    test::replyAndClose(s, "HTTP/1.1 200 OK\r\n\r\n<p>(orv-version)" + version + "()</p>\r\n<p>(orv-url)" +
                               url + "()</p>\r\n");
  });
}

TEST(AboutBox, LoadsFreshVersionLabelAndButton) {
  AboutFixture f;
  f.about->showBox();
  EXPECT_TRUE(f.about->form().isVisible());
  EXPECT_EQ(f.about->form().caption(), "About Orvane");
  EXPECT_EQ(f.about->form().control("lblVersion")->caption(), "Version 1.2.9");
  EXPECT_EQ(f.button()->caption(), "Check for updates");
  f.about->ok();
  EXPECT_EQ(f.clicks, 1);
  EXPECT_FALSE(f.about->form().isVisible());
  EXPECT_FALSE(f.about->isLoaded());
}

// An empty host, one with a line break and one with slashes are all turned down before connecting,
// and the button is usable at once.
TEST(AboutBox, UnconfiguredOrInvalidHostOpensNoSocket) {
  for (const char* host : {"", "evil.org\r\nX-Injected: 1", "h/../x"}) {
    AboutFixture f;
    LocalServer server;
    f.settings.setValue("UpdateHost", host);
    f.about->setUpdatePort(server.port());
    f.about->startAboutUpdateCheck();
    EXPECT_TRUE(f.messenger.saw("Update check not configured")) << host;
    EXPECT_TRUE(f.about->client().isIdle());
    EXPECT_TRUE(f.button()->isEnabled());
    EXPECT_EQ(f.button()->caption(), "Check for updates");
    // The condition is never true, so this runs the event loop for its whole time limit. A
    // connection started by mistake would reach the server before the count is read.
    spinUntil([] { return false; }, 20);
    EXPECT_EQ(server.connections(), 0) << host;
  }
}

TEST(AboutBox, OffersTheDownloadOnlyForAHigherVersion) {
  const struct {
    const char* server;
    bool offered;
  } cases[] = {{"1.2.10", true}, {"2.0", true}, {"1.2.9", false}, {"1.2.9.0", false}, {"1.2.8", false},
               {"0.9", false}};
  for (const auto& c : cases) {
    AboutFixture f;
    LocalServer server;
    serve(server, c.server, "https://127.0.0.1/orvane-setup");
    // The answer is queued beforehand because the question comes up while the check is still
    // running.
    if (c.offered) f.messenger.answer(msg::Yes);
    f.check(server);
    const QString q = QString("A newer version (v%1) of the Orvane is available. Do you wish to download it ?")
                          .arg(c.server);
    EXPECT_EQ(f.messenger.saw(q), c.offered) << c.server;
    EXPECT_EQ(f.messenger.saw("You have the most current version installed"), !c.offered) << c.server;
    if (c.offered) {
      EXPECT_TRUE(f.messenger.saw("https://127.0.0.1/orvane-setup"));  // the address is shown
      EXPECT_EQ(f.opener.opened, QList<QUrl>{QUrl("https://127.0.0.1/orvane-setup")});
    } else {
      EXPECT_TRUE(f.opener.opened.isEmpty());
    }
    EXPECT_FALSE(f.about->form().isVisible()) << "a completed comparison closes the box";
    EXPECT_TRUE(f.button()->isEnabled());
    EXPECT_EQ(f.button()->caption(), "Check for updates");
  }
}

// 9.0 is above the running 1.2.9, so the download is offered and it is the answer alone that keeps
// the address from being opened.
TEST(AboutBox, NoOpensNothing) {
  AboutFixture f;
  LocalServer server;
  serve(server, "9.0", "http://127.0.0.1/x");
  f.messenger.answer(msg::No);
  f.check(server);
  EXPECT_TRUE(f.opener.opened.isEmpty());
}

// The allowed hosts are the update host and the comma-separated list. The whole host name must
// match, in either case, so a longer name that merely begins with an allowed one fails. The scheme
// must be http or https, and an address carrying a user name is refused.
TEST(AboutBox, RefusesDownloadAddressesOutsideTheAllowList) {
  AboutFixture f;
  f.settings.setValue("UpdateHost", "updates.example.org");
  f.settings.setValue("UpdateDownloadHosts", "dl.example.net, bad host");
  const struct {
    const char* url;
    bool ok;
  } cases[] = {
      {"https://updates.example.org/setup", true},
      {"http://dl.example.net/orvane/2.0", true},
      {"https://UPDATES.example.org/x", true},
      {"https://evil.example.com/x", false},
      {"https://updates.example.org.evil.com/x", false},
      {"ftp://updates.example.org/x", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://user:pw@updates.example.org/", false},
      {"//updates.example.org/x", false},
      {"https://bad host/x", false},
  };
  for (const auto& c : cases) EXPECT_EQ(f.about->acceptableDownloadUrl(c.url).has_value(), c.ok) << c.url;
}

// 3.0 would count as newer than 1.2.9, so in the first case only the address stands in the way. No
// answer is scripted, as no question may come up.
TEST(AboutBox, ForeignDownloadAddressOrBadVersionIsReportedNotOffered) {
  const struct {
    const char* version;
    const char* url;
    const char* message;
  } cases[] = {
      {"3.0", "https://elsewhere.example.com/setup", "download address offered by the update server is not acceptable"},
      {"3.0 beta", "https://127.0.0.1/setup", "no valid version number"},
  };
  for (const auto& c : cases) {
    AboutFixture f;
    LocalServer server;
    serve(server, c.version, c.url);
    f.check(server);
    EXPECT_TRUE(f.messenger.saw("Update check error : ")) << c.version;
    EXPECT_TRUE(f.messenger.saw(c.message)) << c.version;
    EXPECT_TRUE(f.opener.opened.isEmpty());
    EXPECT_TRUE(f.button()->isEnabled());
  }
}

// Every way a check ends says what happened, once, and gives the button back.
TEST(AboutBox, EveryEndingOfACheckSaysWhatHappened) {
  const QByteArray ok = "HTTP/1.1 200 OK\r\n\r\n";
  // A tag that is present but empty is reported differently from a missing one. With both tags
  // missing, the version is the one named.
  const struct {
    const char* what;
    QByteArray reply;  // empty: the server closes without a word
    bool closeOnConnect;
    const char* message;
  } cases[] = {
      {"empty version tag", ok + "<p>(orv-version)()</p>\r\n<p>(orv-url)https://127.0.0.1/x()</p>\r\n", false,
       "the update server sent no valid version number"},
      {"no tags", ok + "<html>nothing new</html>\r\n", false, "the update server's reply held no version number"},
      {"only the version tag", ok + "<p>(orv-version)9.0()</p>\r\n", false,
       "the update server's reply held no download address"},
      {"only the address tag", ok + "<p>(orv-url)https://127.0.0.1/x()</p>\r\n", false,
       "the update server's reply held no version number"},
      {"a redirect", "HTTP/1.1 301 Moved Permanently\r\nLocation: http://elsewhere.example/\r\n\r\n", false,
       "the update server answered 'HTTP/1.1 301 Moved Permanently' instead of sending the update page (the page "
       "has moved"},
      {"closes after the request", {}, false, "the update server closed the connection without a reply"},
      {"closes on connecting", {}, true, "the update server closed the connection without a reply"},
      {"an address that decodes to control characters",
       ok + "(orv-version)9.0()\r\n(orv-url)https://127.0.0.1/*0D**0A*x()\r\n", false,
       "the download address in the update server's reply could not be read"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    AboutFixture f;
    LocalServer server;
    // The ordinary server acts only once a request has come in. This second one closes the socket
    // as soon as it connects, which gives the ending where nothing was ever read.
    QTcpServer rude;
    if (c.closeOnConnect) {
      ASSERT_TRUE(rude.listen(QHostAddress::LocalHost, 0));
      QObject::connect(&rude, &QTcpServer::newConnection, [&rude] {
        while (QTcpSocket* s = rude.nextPendingConnection()) s->close();
      });
    }
    const QByteArray reply = c.reply;
    server.onRequest([reply](QTcpSocket* s) { test::replyAndClose(s, reply); });
    f.settings.setValue("UpdateHost", "127.0.0.1");
    f.about->setUpdatePort(c.closeOnConnect ? rude.serverPort() : server.port());
    f.about->startAboutUpdateCheck();
    ASSERT_TRUE(spinUntil([&] { return f.about->client().isIdle(); }));
    // Keeps the event loop going after the client is idle, so that a second, late message would
    // break the count of one below.
    spinUntil([] { return false; }, 20);
    ASSERT_EQ(f.messenger.shown().size(), 1u) << f.messenger.texts().join("\n").toStdString();
    // Only the beginning is compared, because a message may go on with more detail, as the
    // redirect's does after its opening bracket.
    EXPECT_TRUE(f.messenger.shown()[0].text.startsWith(QString("Update check error : ") + c.message))
        << f.messenger.texts()[0].toStdString();
    EXPECT_EQ(f.messenger.shown()[0].picture, 3);
    EXPECT_TRUE(f.opener.opened.isEmpty());
    EXPECT_TRUE(f.button()->isEnabled());
    EXPECT_EQ(f.button()->caption(), "Check for updates");
  }
}

TEST(AboutBox, SocketErrorIsShownAndTheButtonComesBack) {
  AboutFixture f;
  quint16 port;
  {
    // Port 0 lets the system pick a free port. The listener closes at the end of this block, so
    // the connection made later to that port finds nobody listening.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    port = probe.serverPort();
  }
  f.settings.setValue("UpdateHost", "127.0.0.1");
  f.about->setUpdatePort(port);
  f.about->startAboutUpdateCheck();
  // The button is disabled inside the start call itself, before the event loop has run, so a
  // second click cannot start another check.
  EXPECT_FALSE(f.button()->isEnabled());
  ASSERT_TRUE(spinUntil([&] { return f.about->client().isIdle(); }));
  ASSERT_EQ(f.messenger.shown().size(), 1u);
  EXPECT_TRUE(f.messenger.shown()[0].text.startsWith("Update check error : Upgrade Check Failed ("));
  EXPECT_EQ(f.messenger.shown()[0].owner, "About");
  EXPECT_EQ(f.messenger.shown()[0].picture, 3);
  EXPECT_TRUE(f.button()->isEnabled());
  EXPECT_EQ(f.button()->caption(), "Check for updates");
  // A failed check leaves the box open, whereas a completed comparison closes it.
  EXPECT_TRUE(f.about->form().isVisible());
}

TEST(AboutBox, ClosingTheBoxEndsARunningCheck) {
  AboutFixture f;
  LocalServer server;  // answers nothing
  f.settings.setValue("UpdateHost", "127.0.0.1");
  f.about->setUpdatePort(server.port());
  f.about->startAboutUpdateCheck();
  // Waits until the request has arrived, so the box is closed in the middle of a check that would
  // otherwise go on waiting for its reply.
  ASSERT_TRUE(spinUntil([&] { return !server.request().isEmpty(); }));
  EXPECT_EQ(f.button()->caption(), "Connected ... Requesting Information");
  f.about->ok();
  EXPECT_TRUE(f.about->client().isIdle());
  // Ending the check by closing the box is no error, so nothing is reported.
  EXPECT_TRUE(f.messenger.shown().empty());
  f.about->showBox();
  EXPECT_TRUE(f.button()->isEnabled());
  EXPECT_EQ(f.button()->caption(), "Check for updates");
}

}  // namespace

TEST(AboutBox, TheTeamPictureOpensCentredOnTheBox) {
  AboutFixture f;
  // A stand-in view: it reports the picture's size when asked and records
  // where it is placed.
  FormModel& team = f.about->teamForm();
  QObject::connect(&team, &FormModel::geometryRefreshRequested, [&team] {
    team.setGeometry({team.geometry().left, team.geometry().top, 7200, 4500});
  });
  std::vector<TwipsRect> placed;
  QObject::connect(&team, &FormModel::placeRequested, [&](const TwipsRect& r, bool) { placed.push_back(r); });

  f.about->showBox();
  f.about->form().setGeometry({3000, 2000, 4800, 3600});
  f.about->showTeam();
  ASSERT_EQ(placed.size(), 1u);
  // Half the difference in size is added to the box's corner. The picture is larger than the box,
  // so the shift is negative: 3000 - 1200 = 1800 across and 2000 - 450 = 1550 down.
  EXPECT_EQ(placed[0].left, 3000 + (4800 - 7200) / 2);
  EXPECT_EQ(placed[0].top, 2000 + (3600 - 4500) / 2);
  EXPECT_TRUE(team.isVisible());

  // Shown already, it stays where the user has put it.
  f.about->showTeam();
  EXPECT_EQ(placed.size(), 1u);
}
