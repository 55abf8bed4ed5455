#include "local_server.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

namespace orv::test {

bool spinUntil(const std::function<bool()>& done, int timeoutMs) {
  QElapsedTimer clock;
  clock.start();
  QTimer wake;  // keeps WaitForMoreEvents from waiting past the deadline
  wake.start(5);
  while (!done() && clock.elapsed() < timeoutMs)
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  return done();
}

LocalServer::LocalServer() {
  server_.listen(QHostAddress::LocalHost, 0);
  connect(&server_, &QTcpServer::newConnection, this, [this] {
    while (QTcpSocket* s = server_.nextPendingConnection()) {
      ++connections_;
      peer_ = s;
      s->setParent(this);
      connect(s, &QTcpSocket::readyRead, this, [this, s] {
        request_ += s->readAll();
        if (!answered_ && request_.contains("\r\n\r\n")) {
          answered_ = true;
          if (onRequest_) onRequest_(s);
        }
      });
    }
  });
}

void replyAndClose(QTcpSocket* s, const QByteArray& reply) {
  s->write(reply);
  s->disconnectFromHost();
}

}  // namespace orv::test
