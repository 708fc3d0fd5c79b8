/*
 * Keeps one running copy per data folder. The first copy takes a QLockFile and, after listen,
 * accepts local-socket connections. A later copy calls sendToPrimary, which frames its arguments
 * with encodeMessage and waits for a one-byte answer. Both sides derive the same paths from
 * pathBase. On the server side each peer's user id is checked, its bytes are collected until one
 * whole message has arrived, and decodeMessage validates the message before commandLineReceived is
 * emitted. tryBecomePrimary must succeed before listen starts anything, and release undoes both.
 */
#include "platform/SingleInstance.h"

#include <cerrno>
#include <fcntl.h>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QPointer>
#include <QtEndian>
#include <QThread>
#include <QTimer>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int HeaderBytes = 8; // argument count, then text length + 1, both 32-bit little-endian
// The single byte the first copy sends back once a message is accepted; sendToPrimary treats
// anything else as a failure.
constexpr char Answer = '\x01';

bool isOwnPrivateFolder(const QString& path)
{
    struct stat st
    {
    };
    if (lstat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    // lstat does not follow a link, so a symlink fails S_ISDIR; the folder must also belong to the
    // effective user and give group and others no permission bits.
    return S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 077) == 0;
}

// The user id of the process at the other end of a local socket, or -1.
long peerUserId(const QLocalSocket* socket)
{
#ifdef SO_PEERCRED
    // SO_PEERCRED reports the peer's credentials from when it connected; where the option is
    // missing, -1 is returned, which matches no real user id.
    ucred cred{};
    socklen_t length = sizeof(cred);
    if (getsockopt(static_cast<int>(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &cred, &length) ==
        0)
        return static_cast<long>(cred.uid);
#else
    Q_UNUSED(socket)
#endif
    return -1;
}

} // namespace

SingleInstance::SingleInstance(const QString& dataFolder, QObject* parent)
    : QObject(parent), m_dataFolder(dataFolder)
{
    // With no safe folder both paths stay empty, and tryBecomePrimary reports that as an error.
    const QString base = pathBase(dataFolder);
    if (!base.isEmpty()) {
        m_lockPath = base + QStringLiteral(".lock");
        m_serverPath = base + QStringLiteral(".sock");
    }
}

SingleInstance::~SingleInstance()
{
    release();
}

// Each part is checked and cleared, so a later call, such as the one from the destructor, does
// nothing more.
void SingleInstance::release()
{
    if (m_server) {
        m_server->close();
        delete m_server;
        m_server = nullptr;
    }
    if (m_lock) {
        m_lock->unlock();
        m_lock.reset();
    }
}

QString SingleInstance::runtimeFolder(const QString& dataFolder)
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // XDG_RUNTIME_DIR is used only when it passes the same owner and mode test; otherwise the data
    // folder is used.
    if (!runtime.isEmpty() && isOwnPrivateFolder(runtime))
        return QDir::cleanPath(runtime);
    // Not the shared temp folder: another user can plant a folder or a link there first. The
    // data folder is the user's own; mkdir and the checks below never follow a link.
    const QString own = QDir::cleanPath(dataFolder) + QStringLiteral("/Temp/run");
    // Creates the parents, the data folder and Temp; the last level is left to mkdir so that its
    // mode is 0700 from the start.
    QDir().mkpath(QFileInfo(own).absolutePath());
    const QByteArray path = QFile::encodeName(own);
    // EEXIST means the folder from an earlier run is there; it is reused after the checks below.
    if (mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return QString();
    // O_NOFOLLOW makes the open fail when run is a symlink, so fchmod only ever reaches the folder
    // itself.
    const int fd = open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return QString();
    struct stat st
    {
    };
    // Our own folder that lost its mode (a copy, an archive) is made private again.
    if (fstat(fd, &st) == 0 && st.st_uid == geteuid() && (st.st_mode & 077) != 0)
        fchmod(fd, 0700);
    close(fd);
    // The final check also rejects a folder owned by another user, whose mode was left untouched
    // above.
    return isOwnPrivateFolder(own) ? own : QString();
}

QString SingleInstance::pathBase(const QString& dataFolder)
{
    const QString folder = runtimeFolder(dataFolder);
    if (folder.isEmpty())
        return QString();
    // The data folder's own run folder serves that data folder only; a short name keeps the
    // socket's path within the system's limit (108 bytes) for deep home folders.
    if (!folder.startsWith(QDir::cleanPath(dataFolder) + u'/'))
        return folder + u'/' + baseName(dataFolder);
    return folder + QStringLiteral("/instance");
}

QString SingleInstance::baseName(const QString& dataFolder)
{
    // Hashes the cleaned path, so two spellings of one folder, such as one with a trailing slash,
    // give the same twelve hex digits.
    const QByteArray hash =
        QCryptographicHash::hash(QDir::cleanPath(dataFolder).toUtf8(), QCryptographicHash::Sha1);
    return QStringLiteral("nimbora-%1-%2")
        .arg(QLatin1String(ProgramId), QString::fromLatin1(hash.toHex().left(12)));
}

bool SingleInstance::tryBecomePrimary()
{
    if (m_lockPath.isEmpty()) {
        m_error = QStringLiteral("no private runtime folder");
        return false;
    }
    m_lock = std::make_unique<QLockFile>(m_lockPath);
    // The lock is held for the whole run; only a dead holder makes it stale, never its age.
    m_lock->setStaleLockTime(0);
    // tryLock(0) returns at once instead of waiting for the other copy.
    if (m_lock->tryLock(0))
        return true;
    // LockFailedError only means another copy holds the lock, so m_error stays empty; any other
    // failure, such as a missing permission, is reported.
    if (m_lock->error() != QLockFile::LockFailedError)
        m_error = QStringLiteral("cannot create %1").arg(m_lockPath);
    // Dropping the object keeps listen and release from treating this copy as the lock holder.
    m_lock.reset();
    return false;
}

bool SingleInstance::listen()
{
    // Without the lock nothing starts; a repeated call returns whether a server already exists.
    if (!m_lock || m_server)
        return m_server != nullptr;
    // We hold the lock, so a socket left behind is from a copy that died.
    QLocalServer::removeServer(m_serverPath);
    m_server = new QLocalServer(this);
    // UserAccessOption limits the socket file to its owner, on top of the private folder and the
    // peer check.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_serverPath)) {
        m_error = m_server->errorString();
        delete m_server;
        m_server = nullptr;
        return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
    return true;
}

void SingleInstance::onNewConnection()
{
    // Drains every pending connection, since one signal may stand for several.
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        // Connections from other users, or from peers whose credentials cannot be read, are closed
        // without reading.
        if (peerUserId(socket) != static_cast<long>(geteuid())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // readyRead carries no socket, so the lambda passes along the socket it belongs to.
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        // A peer that connects and never completes its message is dropped.
        QTimer::singleShot(5000, socket, [socket] { socket->abort(); });
        // Bytes that arrived before the connections above are handled now instead of waiting for a
        // further readyRead.
        if (socket->bytesAvailable() > 0)
            onReadyRead(socket);
    }
}

void SingleInstance::onReadyRead(QLocalSocket* socket)
{
    // Once a message has been answered, any further bytes from this peer are ignored.
    if (socket->property("done").toBool())
        return;
    // Partial input is kept in a dynamic property on the socket, so each connection carries its
    // own buffer, and the buffer goes when the socket is deleted.
    QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
    if (buffer.size() >= HeaderBytes) {
        const quint32 length = qFromLittleEndian<quint32>(buffer.constData() + 4);
        // The length is checked from the header alone, so a claimed body larger than MaxTextBytes
        // + 1 is refused before it is read.
        if (length == 0 || length > MaxTextBytes + 1u) {
            socket->abort();
            return;
        }
        // Only the first message counts, and trailing bytes are dropped: a header announcing 6
        // means bytes 0 to 13 are decoded.
        if (buffer.size() >= HeaderBytes + qsizetype(length)) {
            int count = 0;
            QString text;
            if (!decodeMessage(buffer.left(HeaderBytes + length), &count, &text)) {
                socket->abort();
                return;
            }
            // The socket is marked done and its buffer released before the emit, so any later
            // readyRead finds nothing to process.
            socket->setProperty("done", true);
            socket->setProperty("buffer", QByteArray());
            // Answer first: handling may end this program ("/exit").
            socket->write(&Answer, 1);
            socket->flush();
            socket->disconnectFromServer();
            // Emitted after the answer has been flushed; the socket deletes itself once it has
            // disconnected.
            Q_EMIT commandLineReceived(count, text);
            return;
        }
    }
    socket->setProperty("buffer", buffer);
}

QByteArray SingleInstance::encodeMessage(const QStringList& arguments)
{
    QString text;
    // A single argument is sent bare, and several each get CR LF after them, so {"a","b"} becomes
    // "a\r\nb\r\n" with a count of 2.
    if (arguments.size() == 1) {
        text = arguments.first();
    } else {
        for (const QString& argument : arguments)
            text += argument + QLatin1String("\r\n");
    }
    // The terminating NUL is counted in the length, so even an empty text has length 1, which
    // decodeMessage requires.
    const QByteArray bytes = text.toUtf8() + '\0';
    QByteArray message(HeaderBytes, '\0');
    // For example, one argument "hi" gives the header 01 00 00 00 03 00 00 00, followed by 'h',
    // 'i' and NUL.
    qToLittleEndian<quint32>(static_cast<quint32>(arguments.size()), message.data());
    qToLittleEndian<quint32>(static_cast<quint32>(bytes.size()), message.data() + 4);
    return message + bytes;
}

bool SingleInstance::decodeMessage(const QByteArray& message, int* argumentCount, QString* text)
{
    if (message.size() < HeaderBytes + 1)
        return false;
    const quint32 count = qFromLittleEndian<quint32>(message.constData());
    const quint32 length = qFromLittleEndian<quint32>(message.constData() + 4);
    // Rejects 0 or more than 100000 arguments, a length outside 1 to MaxTextBytes + 1, a size that
    // disagrees with the header, or a last byte that is not NUL; the text is the bytes before that
    // NUL.
    if (count == 0 || count > 100000 || length == 0 || length > MaxTextBytes + 1u ||
        message.size() != HeaderBytes + qsizetype(length) || message.at(message.size() - 1) != '\0')
        return false;
    *argumentCount = static_cast<int>(count);
    *text = QString::fromUtf8(message.constData() + HeaderBytes, length - 1);
    return true;
}

bool SingleInstance::sendToPrimary(const QString& dataFolder, const QStringList& arguments, int tries,
                                   int waitMs)
{
    const QString base = pathBase(dataFolder);
    // An empty argument list is never sent, since its count of 0 would be refused anyway.
    if (base.isEmpty() || arguments.isEmpty())
        return false;
    const QString path = base + QStringLiteral(".sock");
    const QByteArray message = encodeMessage(arguments);
    // Each try uses a new socket, and a failure at any step, whether connecting, writing or
    // reading the answer, ends in the same pause.
    for (int attempt = 0; attempt < tries; ++attempt) {
        QLocalSocket socket;
        socket.connectToServer(path);
        if (socket.waitForConnected(1000)) {
            socket.write(message);
            if (socket.waitForBytesWritten(3000)) {
                // Keeps waiting in 5-second steps until the answer byte arrives; a read time-out
                // or a closed socket ends the loop.
                while (socket.bytesAvailable() < 1 && socket.waitForReadyRead(5000)) {
                }
                // Only the exact answer byte counts as success; a peer that closes without
                // answering leads to another try.
                if (socket.bytesAvailable() >= 1 && socket.read(1).at(0) == Answer)
                    return true;
            }
        }
        // With the defaults of 11 tries and 1000 ms, a first copy that never answers costs at
        // least 11 seconds.
        QThread::msleep(static_cast<unsigned long>(waitMs));
    }
    return false;
}
