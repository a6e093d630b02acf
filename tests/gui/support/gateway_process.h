#pragma once
// The built local gateway as a child process: loopback, an ephemeral port, its base address read from
// the first line it prints; stopped when the object goes.
#include <QProcess>
#include <QString>
#include <QStringList>
#include <string>

namespace vlrs::guitest {

class GatewayProcess {
 public:
  explicit GatewayProcess(const QStringList& accounts = {QStringLiteral("demo:secret:100")}) {
    QStringList args{QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0")};
    for (const QString& a : accounts) args << QStringLiteral("--account") << a;
    process_.setProcessChannelMode(QProcess::SeparateChannels);
    process_.setStandardErrorFile(QProcess::nullDevice());
    process_.start(QStringLiteral(VLRS_GATEWAY_SIM_PATH), args);
    if (!process_.waitForStarted(10000)) return;
    while (!process_.canReadLine() && process_.waitForReadyRead(10000)) {
    }
    baseUrl_ = QString::fromUtf8(process_.readLine()).trimmed().toStdString();
  }
  ~GatewayProcess() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.terminate();
    if (!process_.waitForFinished(5000)) {
      process_.kill();
      process_.waitForFinished(5000);
    }
  }
  GatewayProcess(const GatewayProcess&) = delete;
  GatewayProcess& operator=(const GatewayProcess&) = delete;

  // "http://127.0.0.1:PORT", empty when the gateway did not start.
  const std::string& baseUrl() const { return baseUrl_; }

 private:
  QProcess process_;
  std::string baseUrl_;
};

}  // namespace vlrs::guitest
