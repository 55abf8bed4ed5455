#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QStringList>

#include "local_server.h"
#include "screens/update_client.h"

using namespace orv;
using namespace orv::update;
using orv::test::LocalServer;
using orv::test::spinUntil;
using orv::test::replyAndClose;

namespace {

const QString kV = QStringLiteral("(orv-version)");
const QString kU = QStringLiteral("(orv-url)");

TEST(UpdateTags, EscapeDecoding) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"*41*", "A"},
      {"*2A*41*", "A"},  // "*41*" after the first pass, then "A"
      {"*4a*", "*4a*"},  // small letters are no hex digits here
      {"*4*", "*4*"},
      {"*41", "*41"},
      {"x*41**42*y", "xABy"},
      {"http*3A*//h/a*20*b", "http://h/a b"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(decodeEscapes(c.in), QString(c.out)) << c.in;
}

TEST(UpdateTags, CheckTagCutsAtFirstEmptyBracketsAndRejectsUnsafeValues) {
  const struct {
    const char* line;
    std::optional<QString> value;
  } cases[] = {
      {"<p>(orv-version)1.2.3()</p>", QStringLiteral("1.2.3")},
      {"(orv-url)http://h/(a)b()()", QStringLiteral("http://h/(a)b")},
      {"(orv-version)1.0()(orv-version)2.0()", QStringLiteral("1.0")},
      {"(orv-version)()", QString()},
      {"(orv-version)1.2.3", std::nullopt},  // no "()" on the line
      {"(orv-versio)1.2.3()", std::nullopt},
      {"(orv-version)1*07*2()", std::nullopt},  // a control character once decoded
      {"(orv-version)1*0A*2()", std::nullopt},
  };
  for (const auto& c : cases) {
    const QString tag = QString(c.line).startsWith(kU) ? kU : kV;
    EXPECT_EQ(checkTag(tag, c.line), c.value) << c.line;
  }

  const QString max(kMaxValueLength, u'x');
  EXPECT_EQ(checkTag(kV, kV + max + "()"), max);
  EXPECT_EQ(checkTag(kV, kV + max + "y()"), std::nullopt);
}

TEST(UpdateTags, ScannerSplitsLinesAcrossPiecesAtCrAndLf) {
  TagScanner s(kV, kU);
  EXPECT_TRUE(s.feed("HTTP/1.1 200 OK\r\nX: (orv-ver").empty());
  auto hits = s.feed("sion)2.1()\r(orv-url)http://u/()(orv-version)9()\n(orv-version)3()");
  // Both tags of one line: the version is checked first.
  std::vector<TagScanner::Hit> want = {{kV, "2.1"}, {kV, "9"}, {kU, "http://u/"}};
  EXPECT_EQ(hits, want);
  // The unended last line is only searched once it ends.
  EXPECT_EQ(s.feed("\n"), (std::vector<TagScanner::Hit>{{kV, "3"}}));
}

TEST(UpdateTags, ScannerDropsOverlongLinesWhole) {
  TagScanner s(kV, kU);
  QByteArray longLine = "(orv-version)6.6()" + QByteArray(kMaxLineBytes, 'x');
  EXPECT_TRUE(s.feed(longLine).empty());
  EXPECT_TRUE(s.feed("(orv-url)http://tail/()\n").empty());  // still the same long line
  EXPECT_EQ(s.feed("(orv-url)http://u/()\n"), (std::vector<TagScanner::Hit>{{kU, "http://u/"}}));
}

TEST(UpdateTags, HostNamesAndRequest) {
  for (const char* ok : {"updates.example.org", "127.0.0.1", "a-b.c"}) EXPECT_TRUE(isValidHostName(ok)) << ok;
  for (const char* bad : {"", "a b", "h\r\nX: y", "h:80", "h/x", "\xc3\xa9.org"})
    EXPECT_FALSE(isValidHostName(QString::fromUtf8(bad))) << bad;
  EXPECT_FALSE(isValidHostName(QString(254, u'a')));
  EXPECT_TRUE(isValidHostName(QString(253, u'a')));
  EXPECT_EQ(buildRequest("h.org", "http://h.org/index.html"),
            QByteArray("GET http://h.org/index.html HTTP/1.1\r\nHost: h.org\r\nConnection: close\r\n"
                       "Accept: */*\r\n\r\n"));
}

// Records the client's events in order.
struct Recorder {
  QStringList events;
  int closed = 0;
  explicit Recorder(UpdateClient& c) {
    QObject::connect(&c, &UpdateClient::stage, [this](const QString& s) { events << "stage:" + s; });
    QObject::connect(&c, &UpdateClient::found,
                     [this](const QString& t, const QString& v) { events << "found:" + t + "=" + v; });
    QObject::connect(&c, &UpdateClient::error,
                     [this](int n, const QString& d) { events << QString("error:%1:%2").arg(n).arg(d); });
    QObject::connect(&c, &UpdateClient::closed, [this] {
      events << "closed";
      ++closed;
    });
  }
  QStringList only(const QString& prefix) const { return events.filter(QRegularExpression("^" + prefix)); }
};

void start(UpdateClient& c, quint16 port) {
  c.fetch("127.0.0.1", port, "127.0.0.1", "http://127.0.0.1/index.html", kV, kU);
}

TEST(UpdateClient, WholeExchangeSendsTheRequestAndReportsTagsSplitAcrossPackets) {
  LocalServer server;
  UpdateClient client;
  Recorder rec(client);
  QTcpSocket* peer = nullptr;
  server.onRequest([&](QTcpSocket* s) {
    peer = s;
    s->write("HTTP/1.1 200 OK\r\n\r\n<p>(orv-vers");
  });
  start(client, server.port());
  ASSERT_TRUE(spinUntil([&] { return rec.events.contains("stage:Reading Information"); }));
  EXPECT_TRUE(rec.only("found").isEmpty());
  replyAndClose(peer, "ion)1.4.2()</p>\r\n<a>(orv-url)https*3A*//h/x()</a>\r\n");
  ASSERT_TRUE(spinUntil([&] { return rec.closed > 0; }));

  EXPECT_EQ(server.request(), buildRequest("127.0.0.1", "http://127.0.0.1/index.html"));
  EXPECT_EQ(rec.events.mid(0, 3),
            (QStringList{"stage:Setting Up", "stage:Connecting", "stage:Connected ... Requesting Information"}));
  EXPECT_EQ(rec.only("found"), (QStringList{"found:" + kV + "=1.4.2", "found:" + kU + "=https://h/x"}));
  EXPECT_EQ(rec.events.mid(rec.events.size() - 2), (QStringList{"stage:Finished Upgrade Check", "closed"}));
  EXPECT_TRUE(rec.only("error").isEmpty());
  EXPECT_TRUE(client.isIdle());
  spinUntil([] { return false; }, 50);
  EXPECT_EQ(rec.closed, 1);
}

TEST(UpdateClient, OnlyOneTagEndsQuietlyWithTheServersClose) {
  LocalServer server;
  UpdateClient client;
  Recorder rec(client);
  server.onRequest([](QTcpSocket* s) { replyAndClose(s, "HTTP/1.1 200 OK\r\n\r\n(orv-version)2.0()\n"); });
  start(client, server.port());
  ASSERT_TRUE(spinUntil([&] { return rec.closed > 0; }));
  EXPECT_EQ(rec.only("found"), QStringList{"found:" + kV + "=2.0"});
  EXPECT_TRUE(rec.only("error").isEmpty());
}

TEST(UpdateClient, OversizeReplyIsCutAndEndsWithAnError) {
  LocalServer server;
  UpdateClient client;
  Recorder rec(client);
  QByteArray filler;
  while (filler.size() < kMaxReplyBytes) filler += QByteArray(70, 'z') + "\r\n";
  server.onRequest([&](QTcpSocket* s) {
    replyAndClose(s, "(orv-version)1.0()\r\n" + filler + "(orv-url)http://late/()\r\n");
  });
  start(client, server.port());
  ASSERT_TRUE(spinUntil([&] { return rec.closed > 0; }));
  EXPECT_EQ(rec.only("found"), QStringList{"found:" + kV + "=1.0"});  // the tail is never read
  EXPECT_EQ(rec.only("error"), QStringList{"error:1:Upgrade Check Failed (the reply is larger than 64 KiB)"});
  EXPECT_EQ(rec.closed, 1);
}

TEST(UpdateClient, ServerThatNeverClosesTimesOutAfterTenTicks) {
  LocalServer server;
  UpdateClient client;
  client.setTickInterval(10);
  Recorder rec(client);
  server.onRequest([](QTcpSocket* s) { s->write("HTTP/1.1 200 OK\r\n"); });
  start(client, server.port());
  ASSERT_TRUE(spinUntil([&] { return rec.closed > 0; }));
  EXPECT_EQ(client.ticks(), 10);
  EXPECT_EQ(rec.only("error"), QStringList{"error:2:Connection timed out"});
  EXPECT_EQ(rec.events.last(), "closed");
}

TEST(UpdateClient, RefusedPortReportsTheSocketError) {
  quint16 port;
  {
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    port = probe.serverPort();
  }
  UpdateClient client;
  Recorder rec(client);
  start(client, port);
  ASSERT_TRUE(spinUntil([&] { return rec.closed > 0; }));
  ASSERT_EQ(rec.only("error").size(), 1);
  EXPECT_TRUE(rec.only("error")[0].startsWith("error:1:Upgrade Check Failed (")) << rec.only("error")[0].toStdString();
  EXPECT_EQ(rec.closed, 1);
}

TEST(UpdateClient, SetupFailureStillEndsWithClosed) {
  LocalServer server;
  UpdateClient client;
  Recorder rec(client);
  client.fetch("bad host", server.port(), "bad host", "http://x/index.html", kV, kU);
  EXPECT_EQ(rec.events, (QStringList{"stage:Setting Up", "stage:Error : Closing",
                                     "error:0:Could not connect client to WWW Server", "closed"}));
  EXPECT_TRUE(client.isIdle());
  client.fetch("h", 80, "h", "http://h/index.html\r\nX: y", kV, kU);  // a path that would split the request
  EXPECT_EQ(rec.closed, 2);
  EXPECT_EQ(server.connections(), 0);
}

TEST(UpdateClient, FetchWhileRunningChangesNothingAndKeepsTheTimeOut) {
  LocalServer server;
  UpdateClient client;
  client.setTickInterval(3600 * 1000);  // ticks by hand
  Recorder rec(client);
  start(client, server.port());
  ASSERT_TRUE(spinUntil([&] { return !server.request().isEmpty(); }));
  for (int i = 0; i < 6; ++i) client.tick();
  start(client, server.port());
  EXPECT_EQ(rec.only("stage:Setting Up").size(), 1);
  EXPECT_EQ(client.ticks(), 6);
  for (int i = 0; i < 4; ++i) client.tick();
  EXPECT_EQ(rec.only("error"), QStringList{"error:2:Connection timed out"});
  EXPECT_EQ(rec.closed, 1);
  EXPECT_EQ(server.connections(), 1);
}

}  // namespace
