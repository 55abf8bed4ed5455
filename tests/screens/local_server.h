#pragma once
// A TCP server on 127.0.0.1 (any free port) for the update-check tests, and
// a helper that runs the event loop until a condition holds.
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>

namespace orv::test {

// Runs the event loop until `done` holds or `timeoutMs` has passed; returns done().
bool spinUntil(const std::function<bool()>& done, int timeoutMs = 5000);

class LocalServer : public QObject {
  Q_OBJECT
 public:
  // Called once the whole request (up to the blank line) has arrived.
  using OnRequest = std::function<void(QTcpSocket*)>;

  LocalServer();
  quint16 port() const { return server_.serverPort(); }
  void onRequest(OnRequest f) { onRequest_ = std::move(f); }
  int connections() const { return connections_; }
  const QByteArray& request() const { return request_; }
  QTcpSocket* peer() const { return peer_; }

 private:
  QTcpServer server_;
  OnRequest onRequest_;
  QPointer<QTcpSocket> peer_;
  QByteArray request_;
  int connections_ = 0;
  bool answered_ = false;
};

// Writes `reply` and closes the connection.
void replyAndClose(QTcpSocket* s, const QByteArray& reply);

}  // namespace orv::test
