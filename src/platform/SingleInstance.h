#pragma once

#include <memory>
#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;
class QLocalSocket;
class QLockFile;

// One running copy per user and data folder. The first copy holds a lock file and, once its
// main window exists, listens on a local socket that only the same user can reach (the socket
// lives in the user's private runtime folder, and every peer's user id is checked). A refused
// second copy hands its arguments over: the argument count, then the text (one argument as it
// is, several each followed by CR LF), and waits for the answer.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    // Identity of the program; the socket and lock names are built from it, the user id and
    // the data folder.
    static constexpr const char* ProgramId = "{5B0E7C31-9A4D-4F62-8E1B-3C7D2A9F6E40}";

    explicit SingleInstance(const QString& dataFolder, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Takes the lock: true for the first copy. False when another copy holds it, or when the
    // lock could not be made at all (then error() says why).
    bool tryBecomePrimary();
    // Starts answering second copies (first copy only). False with error() when it cannot.
    bool listen();
    // Stops answering and gives the lock up, as the end of the run does.
    void release();
    QString error() const { return m_error; }
    QString serverPath() const { return m_serverPath; }
    QString lockPath() const { return m_lockPath; }

    // A second copy's hand-over: tries to reach the first copy up to `tries` times, waiting
    // `waitMs` after each failed try (the last one included). True when the first copy
    // answered.
    static bool sendToPrimary(const QString& dataFolder, const QStringList& arguments, int tries = 11,
                              int waitMs = 1000);

    // The message a second copy sends, and its decoding (false for a malformed message).
    static QByteArray encodeMessage(const QStringList& arguments);
    static bool decodeMessage(const QByteArray& message, int* argumentCount, QString* text);
    // Largest text accepted from a peer.
    static constexpr int MaxTextBytes = 1 << 20;

    // Folder of the lock and the socket: $XDG_RUNTIME_DIR when it is the user's own, else the
    // private folder Temp/run in the data folder (made with mode 0700, links never followed,
    // owner and mode checked). Empty when no safe folder can be had.
    static QString runtimeFolder(const QString& dataFolder);
    static QString baseName(const QString& dataFolder);
    // The lock's and the socket's path without the suffix; empty without a safe folder.
    static QString pathBase(const QString& dataFolder);

Q_SIGNALS:
    // A second copy's arguments, in the form they were sent.
    void commandLineReceived(int argumentCount, const QString& text);

private:
    void onNewConnection();
    void onReadyRead(QLocalSocket* socket);

    QString m_dataFolder;
    QString m_lockPath;
    QString m_serverPath;
    QString m_error;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
};
