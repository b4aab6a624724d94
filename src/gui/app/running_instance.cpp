/*
 * Lets a second start hand over to the first through a local socket named from the data directory
 * and the display. The first program calls Listen; each incoming connection is served by Answer,
 * which reads one line and, for the request, emits BringForwardRequested and writes the answer
 * back. A second start calls AskToBringForward with the same ChannelName and waits for that
 * answer.
 */
#include "app/running_instance.h"

#include <unistd.h>

#include <QCryptographicHash>
#include <QGuiApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <system_error>

namespace mirubo {

namespace {

// Both lines end in a newline, since each side reads whole lines with canReadLine and readLine.
constexpr char kRequest[] = "bring-forward\n";
constexpr char kAnswer[] = "brought-forward\n";

}  // namespace

RunningInstance::RunningInstance(QObject* parent)
    : QObject(parent), server_(new QLocalServer(this)) {
  // The socket is made accessible to this user only.
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  connect(server_, &QLocalServer::newConnection, this, &RunningInstance::Answer);
}

RunningInstance::~RunningInstance() = default;

QString RunningInstance::ChannelName(const std::filesystem::path& dataDir, const QString& display) {
  std::error_code error;
  std::filesystem::path dir = std::filesystem::weakly_canonical(dataDir, error);
  // If the canonical form cannot be computed, the absolute path with "." and ".." removed is used.
  if (error) dir = std::filesystem::absolute(dataDir, error).lexically_normal();
  // A trailing separator names the same directory.
  if (!dir.has_filename() && dir.has_parent_path()) dir = dir.parent_path();
  QCryptographicHash hash(QCryptographicHash::Sha256);
  hash.addData(QByteArray::fromStdString(dir.string()));
  // A newline between directory and display keeps two different pairs from hashing the same joined
  // text.
  hash.addData(QByteArrayView("\n", 1));
  hash.addData(display.toUtf8());
  // The first 24 hex digits, 96 bits of the hash.
  const QString key = QString::fromLatin1(hash.result().toHex().left(24));
  // The user's own runtime folder, which no one else can put a socket into; else the shared
  // temporary folder, with the user in the name.
  const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (!runtime.isEmpty()) return runtime + "/mirubo-" + key;
  return QString("mirubo-%1-%2").arg(::getuid()).arg(key);
}

QString RunningInstance::CurrentDisplay() {
  const QString platform = QGuiApplication::platformName();
  // On X11 with DISPLAY ":1" this gives "xcb:1".
  if (platform == "xcb") return platform + qEnvironmentVariable("DISPLAY");
  if (platform.startsWith("wayland")) return "wayland" + qEnvironmentVariable("WAYLAND_DISPLAY");
  return platform;
}

bool RunningInstance::AskToBringForward(const QString& name) {
  QLocalSocket socket;
  socket.connectToServer(name);
  // Each wait has its own limit, so the whole question can take longer than one
  // kAnswerMilliseconds.
  if (!socket.waitForConnected(kAnswerMilliseconds)) return false;
  socket.write(kRequest);
  if (!socket.waitForBytesWritten(kAnswerMilliseconds)) return false;
  while (!socket.canReadLine()) {
    if (!socket.waitForReadyRead(kAnswerMilliseconds)) return false;
  }
  return socket.readLine() == kAnswer;
}

void RunningInstance::Listen(const QString& name) {
  // Removes a socket file left behind so that listen can make a new one.
  QLocalServer::removeServer(name);
  server_->listen(name);
}

void RunningInstance::Close() { server_->close(); }

void RunningInstance::Answer() {
  // Every pending connection is taken, since one signal can stand for several.
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    const auto serve = [this, socket] {
      // Until a whole line has come, serve waits for the next readyRead.
      if (!socket->canReadLine()) return;
      if (socket->readLine() == kRequest) {
        emit BringForwardRequested();
        socket->write(kAnswer);
        socket->flush();
      }
      // Any other line gets no answer; the connection is simply closed.
      socket->disconnectFromServer();
    };
    connect(socket, &QLocalSocket::readyRead, this, serve);
    serve();  // the request may have come with the connection
  }
}

}  // namespace mirubo
