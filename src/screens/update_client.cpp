#include "screens/update_client.h"

#include <QNetworkProxy>
#include <QTcpSocket>

namespace orv::update {

namespace {

int hexDigit(QChar c) {
  const char16_t u = c.unicode();
  if (u >= '0' && u <= '9') return u - '0';
  if (u >= 'A' && u <= 'F') return u - 'A' + 10;
  return -1;
}

bool allPrintable(const QString& s) {
  for (QChar c : s)
    if (!c.isPrint()) return false;
  return true;
}

// The request path: visible ASCII only, so it cannot end the request line.
bool isPlainPath(const QString& path) {
  if (path.isEmpty()) return false;
  for (QChar c : path)
    if (c.unicode() < 0x21 || c.unicode() > 0x7E) return false;
  return true;
}

}  // namespace

QString decodeEscapes(const QString& text) {
  QString s = text;
  bool replaced = true;
  while (replaced) {
    replaced = false;
    for (qsizetype i = 0; i + 3 < s.size(); ++i) {
      if (s[i] != u'*' || s[i + 3] != u'*') continue;
      const int hi = hexDigit(s[i + 1]);
      const int lo = hexDigit(s[i + 2]);
      if (hi < 0 || lo < 0) continue;
      s.replace(i, 4, QChar(char16_t(hi * 16 + lo)));
      replaced = true;  // each replacement shortens the text, so this ends
      break;
    }
  }
  return s;
}

std::optional<QString> checkTag(const QString& tag, const QString& line) {
  if (tag.isEmpty()) return std::nullopt;
  const qsizetype at = line.indexOf(tag);
  if (at < 0) return std::nullopt;
  const QString rest = line.mid(at + tag.size());
  const qsizetype end = rest.indexOf(QStringLiteral("()"));
  if (end < 0) return std::nullopt;
  const QString value = decodeEscapes(rest.left(end));
  if (value.size() > kMaxValueLength || !allPrintable(value)) return std::nullopt;
  return value;
}

TagScanner::TagScanner(QString tagVersion, QString tagUrl)
    : tagVersion_(std::move(tagVersion)), tagUrl_(std::move(tagUrl)) {}

void TagScanner::reset() {
  line_.clear();
  overlong_ = false;
  lineEnded_ = false;
  firstLine_.clear();
  refused_.clear();
}

void TagScanner::endLine(std::vector<Hit>& hits) {
  const QString text = overlong_ ? QString() : QString::fromLatin1(line_);
  if (!lineEnded_) {
    lineEnded_ = true;
    for (QChar c : text.left(100)) firstLine_ += c.isPrint() ? c : QChar(u'?');
  }
  if (!overlong_) {
    for (const QString* tag : {&tagVersion_, &tagUrl_}) {
      if (auto v = checkTag(*tag, text))
        hits.push_back({*tag, *v});
      else if (!tag->isEmpty() && text.contains(*tag) && !refused_.contains(*tag))
        refused_ << *tag;
    }
  }
  line_.clear();
  overlong_ = false;
}

std::vector<TagScanner::Hit> TagScanner::feed(const QByteArray& data) {
  std::vector<Hit> hits;
  for (char c : data) {
    if (c == '\r' || c == '\n') {
      endLine(hits);
      continue;
    }
    if (overlong_) continue;
    if (line_.size() >= kMaxLineBytes) {
      overlong_ = true;
      line_.clear();
      continue;
    }
    line_.append(c);
  }
  return hits;
}

bool isValidHostName(const QString& host) {
  if (host.isEmpty() || host.size() > 253) return false;
  for (QChar c : host) {
    const char16_t u = c.unicode();
    const bool ok = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
                    u == '.' || u == '-';
    if (!ok) return false;
  }
  return true;
}

QByteArray buildRequest(const QString& clientName, const QString& path) {
  QByteArray r;
  r += "GET " + path.toLatin1() + " HTTP/1.1\r\n";
  r += "Host: " + clientName.toLatin1() + "\r\n";
  r += "Connection: close\r\n";
  r += "Accept: */*\r\n";
  r += "\r\n";
  return r;
}

UpdateClient::UpdateClient(QObject* parent) : QObject(parent), socket_(new QTcpSocket(this)) {
  timer_.setInterval(1000);
  connect(&timer_, &QTimer::timeout, this, &UpdateClient::tick);
  socket_->setProxy(QNetworkProxy::NoProxy);
  connect(socket_, &QTcpSocket::connected, this, &UpdateClient::onConnected);
  connect(socket_, &QTcpSocket::readyRead, this, &UpdateClient::onReadyRead);
  connect(socket_, &QTcpSocket::disconnected, this, &UpdateClient::onDisconnected);
  connect(socket_, &QTcpSocket::errorOccurred, this, &UpdateClient::onSocketError);
}

UpdateClient::~UpdateClient() {
  timer_.stop();
  socket_->disconnect(this);
  socket_->abort();
}

void UpdateClient::fetch(const QString& server, quint16 port, const QString& clientName,
                         const QString& path, const QString& tagVersion, const QString& tagUrl) {
  // A running check goes on alone: its arguments, its timer and its
  // time-out stay as they are.
  if (!isIdle()) return;
  server_ = server;
  port_ = port;
  clientName_ = clientName;
  path_ = path;
  scanner_ = TagScanner(tagVersion, tagUrl);
  received_ = 0;
  ticks_ = 0;
  state_ = State::Connecting;
  emit stage(QStringLiteral("Setting Up"));
  if (port_ == 0 || !isValidHostName(server_) || !isValidHostName(clientName_) || !isPlainPath(path_)) {
    failSetup();
    return;
  }
  emit stage(QStringLiteral("Connecting"));
  socket_->connectToHost(server_, port_);
  if (state_ != State::Idle) timer_.start();
}

void UpdateClient::failSetup() {
  timer_.stop();
  state_ = State::Idle;
  emit stage(QStringLiteral("Error : Closing"));
  socket_->abort();
  emit error(ConnectFailed, QStringLiteral("Could not connect client to WWW Server"));
  emit closed();
}

void UpdateClient::tick() {
  if (isIdle()) return;
  if (++ticks_ < 10) return;
  timer_.stop();
  emit error(TimedOut, QStringLiteral("Connection timed out"));
  close();
}

void UpdateClient::close() {
  if (isIdle()) return;
  timer_.stop();
  state_ = State::Idle;
  socket_->abort();
  emit stage(QStringLiteral("Finished Upgrade Check"));
  emit closed();
}

void UpdateClient::onConnected() {
  if (isIdle()) return;
  state_ = State::Requesting;
  emit stage(QStringLiteral("Connected ... Requesting Information"));
  socket_->write(buildRequest(clientName_, path_));
}

void UpdateClient::onReadyRead() {
  if (isIdle()) return;
  state_ = State::Reading;
  emit stage(QStringLiteral("Reading Information"));
  if (isIdle()) return;
  QByteArray data = socket_->readAll();
  const qint64 room = kMaxReplyBytes - received_;
  const bool tooLarge = data.size() > room;
  if (tooLarge) data.truncate(room);
  received_ += data.size();
  for (const TagScanner::Hit& h : scanner_.feed(data)) {
    emit found(h.tag, h.value);
    if (isIdle()) return;  // the receiver has ended the check
  }
  if (tooLarge) {
    emit error(CheckFailed, QStringLiteral("Upgrade Check Failed (the reply is larger than 64 KiB)"));
    close();
  }
}

void UpdateClient::onDisconnected() {
  if (isIdle()) return;
  if (socket_->bytesAvailable() > 0) onReadyRead();
  close();
}

void UpdateClient::onSocketError() {
  if (isIdle()) return;
  // The server closing its side is the normal end of the reply;
  // disconnected() follows and ends the check.
  if (socket_->error() == QAbstractSocket::RemoteHostClosedError) return;
  emit error(CheckFailed, QStringLiteral("Upgrade Check Failed (") + socket_->errorString() + QLatin1Char(')'));
  close();
}

}  // namespace orv::update
