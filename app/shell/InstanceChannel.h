// The channel between running instances of the program: one local socket per instance in the
// user's runtime folder, and the small request that hands a file to another instance.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QLocalServer;
class QLocalSocket;

/// What a request asks of the receiving instance.
enum HandOffKind : int {
    HandOffProbe = 0, // is this file open here?
    HandOffOpen = 1,  // open the file, or activate it when it is open
};

/// The wire form of a request: one byte of kind, the length of the path as 4 bytes little
/// endian, then the path in UTF-8; the answer is one byte.
namespace InstanceChannel {

/// A path longer than this (the platform's limit) is refused.
constexpr int kMaxPathBytes = 4096;
/// A length field above this drops the request unread.
constexpr int kMaxMessageBytes = 65536;
/// How long one side waits for the other, per instance.
constexpr int kTimeoutMs = 5000;

/// "$XDG_RUNTIME_DIR/kv2/" (Qt's runtime location when the variable is unset), created with
/// user-only access; empty when it cannot be had or belongs to another user.
QString SocketFolder();
/// The sockets of the folder other than the own one, oldest first.
QStringList ListInstances(const QString& ownSocket = QString());
/// Sends one request and waits for the answer byte: 0 or 1, or -1 when no answer came. A
/// socket that nobody listens on and whose process is gone is stale: it is removed and
/// `stale` set.
int Send(const QString& socket, int kind, const QByteArray& path, int timeoutMs = kTimeoutMs,
    bool* stale = nullptr);
/// The request's bytes.
QByteArray Encode(int kind, const QByteArray& path);

/// Checks a path handed over by another process: absolute, at most kMaxPathBytes, no NUL,
/// naming (also through symbolic links) an existing regular file of a type the program opens.
/// The canonical path on success, else empty.
QString CheckHandOffPath(const QByteArray& path);

} // namespace InstanceChannel

/// The listening side: a user-only local socket in the socket folder, named by the start time
/// and the process id so that names sort oldest first. Each request goes to the handler, whose
/// result is the answer, sent at once; connections of other users, over-long requests and
/// requests that do not complete within the timeout are dropped. The handler runs inside the
/// socket's notification: it must neither show a dialog nor run an event loop, and queues
/// whatever may do so (the sender waits only for the answer).
class InstanceServer : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<int(int kind, const QByteArray& path)>;

    explicit InstanceServer(Handler handler, QObject* parent = nullptr);
    ~InstanceServer() override;

    /// Starts listening; FALSE when the folder or the socket cannot be had.
    bool Listen();
    void Close();
    /// The full path of the socket, empty when not listening.
    QString SocketPath() const;

private:
    void OnNewConnection();
    void OnReadyRead(QLocalSocket* socket);

    Handler m_handler;
    QLocalServer* m_server = nullptr;
};
