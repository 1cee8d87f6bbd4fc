/*
 * Lets a running instance find the others through sockets in a per-user folder and hand them a
 * file path. The sender lists the sockets, encodes a request and waits for one answer byte under a
 * single deadline. InstanceServer listens on its own socket, checks the peer's user, gathers the
 * request until it is complete, passes it to the handler and returns the result. The socket's file
 * name carries the start time and process id, on which both the listing order and the test for a
 * dead owner rely.
 */
#include "InstanceChannel.h"

#include "FileTool.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <limits>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The types that the program opens as documents; components (jwk) and images are imported.
bool IsOpenableType(FileType type)
{
    // A type not listed here is refused by CheckHandOffPath, so a new document type has to be
    // added.
    switch (type) {
    case FileTypeKvc:
    case FileTypeKv2:
    case FileTypeKvt:
    case FileTypeKvb:
    case FileTypeKvr:
    case FileTypeDxf:
    case FileTypeDwg:
    case FileTypeJwc:
    case FileTypeJww:
    case FileTypeSfc:
    case FileTypeP21:
        return true;
    default:
        return false;
    }
}

quint32 ReadLength(const QByteArray& header)
{
    quint32 length = 0;
    // Runs from the highest byte down, the reverse of Encode: the bytes 2C 01 00 00 after the kind
    // give 300.
    for (int i = 4; i >= 1; --i)
        length = (length << 8) | static_cast<quint8>(header[i]);
    return length;
}

// Whether the process named in the socket's name ("<start>-<pid>") is gone; a socket whose
// owner still runs may just be starting to listen.
bool IsOwnerGone(const QString& socketPath)
{
    bool ok = false;
    const qint64 pid = QFileInfo(socketPath).fileName().section(QLatin1Char('-'), -1).toLongLong(&ok);
    // Zero and negative numbers would make kill address process groups, and a number beyond pid_t
    // would change in the cast; such names count as having no owner.
    if (!ok || pid <= 0 || pid > std::numeric_limits<pid_t>::max())
        return true;
    // Signal 0 sends nothing and only tests for the process. Any error but ESRCH, such as a lack
    // of permission, means that it exists.
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

bool IsOwnUser(qintptr descriptor)
{
    ucred credentials{};
    socklen_t size = sizeof credentials;
    // The kernel supplies the peer's user id, so it does not depend on anything the sender writes.
    if (descriptor < 0 || getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return false;
    return credentials.uid == geteuid();
}

} // namespace

namespace InstanceChannel {

QString SocketFolder()
{
    QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (base.isEmpty())
        base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (base.isEmpty())
        return {};
    const QString folder = QDir(base).filePath(QStringLiteral("kv2"));
    const QByteArray native = QFile::encodeName(folder);
    // An existing folder is accepted here and examined below.
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return {};
    struct stat info { };
    // lstat does not follow links, so a symbolic link of this name is refused even if it leads to
    // a folder.
    if (::lstat(native.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != geteuid())
        return {};
    // Access for group or others is taken away: mode 0755 leaves 0055 under the mask and is
    // changed to 0700.
    if ((info.st_mode & 0077) != 0 && ::chmod(native.constData(), 0700) != 0)
        return {};
    return folder + QLatin1Char('/');
}

QStringList ListInstances(const QString& ownSocket)
{
    const QString folder = SocketFolder();
    if (folder.isEmpty())
        return {};
    QStringList sockets;
    const QDir dir(folder);
    // Qt lists sockets only as system files, hence the System filter. Sorting by name gives the
    // order of start because the time in the name has a fixed width.
    const QStringList names = dir.entryList(QDir::System | QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& name : names) {
        const QString path = dir.filePath(name);
        struct stat info { };
        if (::lstat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISSOCK(info.st_mode))
            continue;
        if (path != ownSocket)
            sockets << path;
    }
    return sockets;
}

QByteArray Encode(int kind, const QByteArray& path)
{
    QByteArray message;
    message.reserve(5 + path.size());
    message.append(static_cast<char>(kind));
    const auto length = static_cast<quint32>(path.size());
    for (int i = 0; i < 4; ++i)
        message.append(static_cast<char>((length >> (8 * i)) & 0xFF));
    message.append(path);
    return message;
}

int Send(const QString& socketPath, int kind, const QByteArray& path, int timeoutMs, bool* stale)
{
    if (stale)
        *stale = false;
    // One deadline covers connecting, writing and waiting, so the steps together take no more than
    // the timeout. A -1 after the write does not prove that the receiver ignored the request.
    QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    // Qt takes a negative wait as endless, hence the lower limit of 0.
    if (!socket.waitForConnected(static_cast<int>(std::max<qint64>(deadline.remainingTime(), 0)))) {
        const QLocalSocket::LocalSocketError error = socket.error();
        if ((error == QLocalSocket::ConnectionRefusedError || error == QLocalSocket::ServerNotFoundError)
            && IsOwnerGone(socketPath)) {
            // Reached only if the connection failed and the owner is gone; an instance that is
            // just starting would otherwise lose its socket.
            QFile::remove(socketPath);
            if (stale)
                *stale = true;
        }
        return -1;
    }
    socket.write(Encode(kind, path));
    while (socket.bytesToWrite() > 0) {
        if (deadline.hasExpired() || !socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime())))
            return -1;
    }
    while (socket.bytesAvailable() < 1) {
        if (deadline.hasExpired() || !socket.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
            return -1;
    }
    char answer = 0;
    socket.getChar(&answer);
    socket.abort();
    return answer == 1 ? 1 : 0;
}

QString CheckHandOffPath(const QByteArray& path)
{
    if (path.isEmpty() || path.size() > kMaxPathBytes || path.contains('\0') || path.front() != '/')
        return {};
    const QString text = QString::fromUtf8(path);
    // Invalid UTF-8 is decoded to replacement characters, so the text no longer converts back to
    // the same bytes.
    if (text.toUtf8() != path)
        return {};
    const QString canonical = QFileInfo(text).canonicalFilePath();
    if (canonical.isEmpty())
        return {};
    const QByteArray native = QFile::encodeName(canonical);
    struct stat info { };
    // The length is tested again because resolving links can make the path longer.
    if (native.size() > kMaxPathBytes || ::stat(native.constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return {};
    if (!IsOpenableType(FileTool::GetFileType(canonical.toUtf8().constData())))
        return {};
    return canonical;
}

} // namespace InstanceChannel

InstanceServer::InstanceServer(Handler handler, QObject* parent)
    : QObject(parent),
      m_handler(std::move(handler))
{
}

InstanceServer::~InstanceServer()
{
    Close();
}

bool InstanceServer::Listen()
{
    // A repeated call replaces the former socket.
    Close();
    const QString folder = InstanceChannel::SocketFolder();
    if (folder.isEmpty())
        return false;
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // Time 1700000000000 and process 4242 give "0001700000000000-4242"; IsOwnerGone reads the part
    // after the last hyphen.
    const QString name = QStringLiteral("%1-%2")
                             .arg(QDateTime::currentMSecsSinceEpoch(), 16, 10, QLatin1Char('0'))
                             .arg(QCoreApplication::applicationPid());
    if (!m_server->listen(folder + name)) {
        delete m_server;
        m_server = nullptr;
        return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, &InstanceServer::OnNewConnection);
    return true;
}

void InstanceServer::Close()
{
    if (m_server == nullptr)
        return;
    m_server->close();
    delete m_server;
    m_server = nullptr;
}

QString InstanceServer::SocketPath() const
{
    return m_server ? m_server->fullServerName() : QString();
}

void InstanceServer::OnNewConnection()
{
    // Takes every waiting connection. The server is tested on each round because a handler run by
    // OnReadyRead may have closed it.
    while (QLocalSocket* socket = m_server ? m_server->nextPendingConnection() : nullptr) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!IsOwnUser(socket->socketDescriptor())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // A sender that never completes its request is dropped.
        QTimer::singleShot(InstanceChannel::kTimeoutMs, socket, [socket] { socket->abort(); });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { OnReadyRead(socket); });
        // Data that arrived before the connect above would raise no signal here, so it is handled
        // at once.
        if (socket->bytesAvailable() > 0)
            OnReadyRead(socket);
    }
}

void InstanceServer::OnReadyRead(QLocalSocket* socket)
{
    // The signal can come again while the handler runs or after it; the property ensures a single
    // answer.
    if (socket->property("kv2Answered").toBool() || socket->bytesAvailable() < 5)
        return;
    // Peeking leaves the header in place until the whole request is there, so each new signal can
    // start again from the first byte.
    const QByteArray header = socket->peek(5);
    const quint32 length = ReadLength(header);
    if (length > static_cast<quint32>(InstanceChannel::kMaxMessageBytes)) {
        socket->abort();
        return;
    }
    if (socket->bytesAvailable() < 5 + static_cast<qint64>(length))
        return;
    socket->read(5);
    const QByteArray path = socket->read(length);
    socket->setProperty("kv2Answered", true);
    const int kind = static_cast<quint8>(header[0]);
    int answer = 0;
    // The handler may cause the socket to be deleted; the guard is then null and no answer is
    // sent.
    const QPointer<QLocalSocket> guard(socket);
    // An unknown kind is answered with 0 without reaching the handler.
    if ((kind == HandOffProbe || kind == HandOffOpen) && m_handler)
        answer = m_handler(kind, path) ? 1 : 0;
    if (!guard || socket->state() != QLocalSocket::ConnectedState)
        return;
    socket->putChar(static_cast<char>(answer));
    socket->flush();
    // Unlike abort, this lets the answer byte go out before the connection closes.
    socket->disconnectFromServer();
}
