#pragma once

#include <QObject>
#include <QString>
#include <filesystem>

class QLocalServer;

namespace mirubo {

// The channel through which a second start of the program on the same display and data directory
// hands over to the first one: the first program listens on it while it holds the directory's
// lock, and a second start asks it to bring its window to the front and then ends instead of
// refusing. A start on another display, or while the lock is held by a program that does not
// listen (mirubo-data), finds no one and is refused by the lock as before.
class RunningInstance : public QObject {
  Q_OBJECT

 public:
  // How long a second start waits for the first program's answer.
  static constexpr int kAnswerMilliseconds = 3000;

  explicit RunningInstance(QObject* parent = nullptr);
  ~RunningInstance() override;

  // The channel's name for `dataDir` on `display`: a socket in the user's runtime folder named by
  // a short hash of the directory as an absolute path without "." or ".." steps or symbolic links
  // (so every spelling of one directory meets) and of the display.
  static QString ChannelName(const std::filesystem::path& dataDir, const QString& display);
  // The display this program shows its windows on: the platform and its X11 or Wayland display.
  static QString CurrentDisplay();

  // Asks the program listening on `name` to bring its window forward. True once it has answered
  // that it did; false when no one listens or no answer came within kAnswerMilliseconds.
  static bool AskToBringForward(const QString& name);

  // Listens on `name` (a socket left by a program that crashed is replaced: the caller holds the
  // directory's lock, so no live program of this directory and display listens on it). When no
  // socket can be made the program runs without the channel, and a second start is refused by
  // the lock as before.
  void Listen(const QString& name);
  // Stops listening, as when the lock is given up.
  void Close();

 signals:
  // A second start asked for the window.
  void BringForwardRequested();

 private:
  void Answer();

  QLocalServer* server_;
};

}  // namespace mirubo
