#pragma once
// The update check: one HTTP/1.1 GET to the update host, the reply scanned
// line by line for a version tag and a download-address tag.
//
// TagScanner is the pure part (line splitting, tag search, escape decoding,
// size limits); UpdateClient drives a QTcpSocket and a tick timer around it
// and reports through four signals. Every way a check ends, after it has
// started, raises closed() exactly once.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <optional>
#include <utility>
#include <vector>

class QTcpSocket;

namespace orv::update {

inline constexpr int kMaxLineBytes = 4096;      // longer lines are dropped
inline constexpr int kMaxReplyBytes = 64 * 1024;  // the whole reply
inline constexpr int kMaxValueLength = 256;     // a decoded tag value

// Decodes "*XX*" escapes (XX two hex digits, 0-9 and capital A-F only) into
// the single-byte character of that code. After each replacement the search
// starts again at the beginning, so "*2A*41*" becomes "*41*" and then "A".
QString decodeEscapes(const QString& text);

// The value of `tag` on `line`: the text after the tag's first occurrence,
// cut before the first "()" and decoded. Nothing when the tag or the "()"
// is missing, or when the decoded value is longer than kMaxValueLength or
// holds a character that is not printable.
std::optional<QString> checkTag(const QString& tag, const QString& line);

class TagScanner {
 public:
  struct Hit {
    QString tag;
    QString value;
    bool operator==(const Hit&) const = default;
  };

  TagScanner(QString tagVersion, QString tagUrl);

  // Scans a piece of the reply. Lines end at every CR and every LF; a line
  // not ended yet is held for the next piece. Each ended line is checked for
  // the version tag, then the URL tag. A line longer than kMaxLineBytes is
  // dropped whole. Bytes are single-byte (Latin-1) text.
  std::vector<Hit> feed(const QByteArray& data);
  void reset();

  // What a reply without both tags can be told by: its first line (the
  // status line; at most 100 characters, unprintable ones shown as "?"), and
  // the tags that stood on a line but whose value was refused (no "()",
  // too long, or unprintable once decoded).
  const QString& firstLine() const { return firstLine_; }
  const QStringList& refused() const { return refused_; }

 private:
  void endLine(std::vector<Hit>& hits);
  QString tagVersion_, tagUrl_;
  QByteArray line_;
  bool overlong_ = false;
  bool lineEnded_ = false;
  QString firstLine_;
  QStringList refused_;
};

// The update host setting must be a plain host name or address: only
// [A-Za-z0-9.-], 1 to 253 characters, so it cannot add to the request.
bool isValidHostName(const QString& host);

// The request sent for `path` (an absolute URL) to `clientName`.
QByteArray buildRequest(const QString& clientName, const QString& path);

class UpdateClient : public QObject {
  Q_OBJECT
 public:
  enum class State { Idle, Connecting, Requesting, Reading };
  enum ErrorNumber : int { ConnectFailed = 0, CheckFailed = 1, TimedOut = 2 };

  explicit UpdateClient(QObject* parent = nullptr);
  ~UpdateClient() override;

  // Tick length in ms (1000 in the program); the check times out after ten.
  void setTickInterval(int ms) { timer_.setInterval(ms); }
  int tickInterval() const { return timer_.interval(); }
  State state() const { return state_; }
  bool isIdle() const { return state_ == State::Idle; }

  // Starts a check; does nothing at all while one is running.
  void fetch(const QString& server, quint16 port, const QString& clientName, const QString& path,
             const QString& tagVersion, const QString& tagUrl);
  // Ends the running check (no-op when idle): stage "Finished Upgrade Check",
  // socket aborted, closed().
  void close();

  // The timer's tick, public so tests can drive it by hand.
  void tick();
  int ticks() const { return ticks_; }
  // The bytes the running or last check received, and what its scanner saw.
  qint64 received() const { return received_; }
  const TagScanner& scanner() const { return scanner_; }

 signals:
  void stage(const QString& description);
  void found(const QString& tag, const QString& value);
  void error(int number, const QString& description);
  void closed();

 private:
  void onConnected();
  void onReadyRead();
  void onDisconnected();
  void onSocketError();
  void failSetup();

  QTcpSocket* socket_ = nullptr;
  QTimer timer_;
  State state_ = State::Idle;
  int ticks_ = 0;
  qint64 received_ = 0;
  QString server_, clientName_, path_;
  quint16 port_ = 0;
  TagScanner scanner_{QString(), QString()};
};

}  // namespace orv::update
