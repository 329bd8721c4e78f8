/*
 * Finds how many bytes wait in the send queues of this process's new connections to one server.
 * The constructor records the sockets already open; a later query lists them again, takes the
 * recorded ones away and looks up the rest by inode in the kernel's IPv4 and IPv6 tables. Rows
 * must also match the server's port and, when the host was given as a literal address, that
 * address. An empty result means that no connection was found, which differs from a found one with
 * zero bytes queued.
 */
#include "platform/net/SendQueueProbe.h"

#include <QFile>
#include <QtEndian>
#include <cstdio>
#include <cstring>

#ifdef Q_OS_LINUX
#include <dirent.h>
#include <unistd.h>
#endif

namespace {

// "0100007F:1F90": the address as the kernel keeps it (32-bit words in the host's byte order), then the
// port in hexadecimal.
bool readEndpoint(const QByteArray& text, QHostAddress& address, quint16& port) {
    const qsizetype colon = text.indexOf(':');
    // Eight hexadecimal digits are an IPv4 address and 32 an IPv6 one, so the loop below reads one
    // or four words and stays within the 16 bytes.
    if (colon != 8 && colon != 32)
        return false;
    bool ok = false;
    port = quint16(text.mid(colon + 1).toUInt(&ok, 16));
    if (!ok)
        return false;
    quint8 bytes[16];
    for (qsizetype word = 0; word < colon / 8; ++word) {
        const quint32 value = text.mid(word * 8, 8).toUInt(&ok, 16);
        if (!ok)
            return false;
        // Copying the word in host order restores the address's network order. On a little-endian
        // machine 0100007F is stored as 7F 00 00 01, which reads big-endian as 127.0.0.1.
        std::memcpy(bytes + word * 4, &value, 4);
    }
    if (colon == 8)
        address.setAddress(qFromBigEndian<quint32>(bytes));
    else
        address.setAddress(bytes);
    return true;
}

bool isOneOf(const QHostAddress& address, const QList<QHostAddress>& addresses) {
    if (addresses.isEmpty())
        return true;
    for (const QHostAddress& candidate : addresses)
        if (address.isEqual(candidate, QHostAddress::ConvertV4MappedToIPv4))
            return true;
    return false;
}

#ifdef Q_OS_LINUX
QSet<quint64> ownSockets() {
    QSet<quint64> sockets;
    DIR* dir = opendir("/proc/self/fd");
    if (!dir)
        return sockets;
    while (const dirent* entry = readdir(dir)) {
        char target[64];
        const ssize_t length = readlinkat(dirfd(dir), entry->d_name, target, sizeof target - 1);
        if (length <= 0)
            continue; // ".", "..", or a descriptor closed meanwhile
        // readlinkat does not terminate what it writes; the size passed above leaves room for this
        // byte.
        target[length] = '\0';
        unsigned long long inode = 0;
        if (std::sscanf(target, "socket:[%llu]", &inode) == 1)
            sockets.insert(inode);
    }
    closedir(dir);
    return sockets;
}
#endif

} // namespace

SendQueueProbe::SendQueueProbe(const QString& host, quint16 port, QObject* parent)
    : QObject(parent), port_(port) {
    // A host name does not parse as an address, so the list stays empty and isOneOf accepts any
    // remote address.
    if (const QHostAddress literal(host); !literal.isNull())
        addresses_ = {literal};
#ifdef Q_OS_LINUX
    earlierSockets_ = ownSockets();
#endif
}

std::optional<qint64> SendQueueProbe::queuedBytes() const {
#ifdef Q_OS_LINUX
    const QSet<quint64> sockets = ownSockets() - earlierSockets_;
    if (sockets.isEmpty())
        return std::nullopt;
    std::optional<qint64> total;
    // An IPv4 server may be reached through an IPv6 socket, as a mapped address.
    for (const char* path : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        QFile table(QString::fromLatin1(path));
        if (!table.open(QIODevice::ReadOnly))
            continue;
        if (const std::optional<qint64> queued = queuedIn(table.readAll(), sockets, addresses_, port_))
            total = total.value_or(0) + *queued;
    }
    return total;
#else
    return std::nullopt;
#endif
}

std::optional<qint64> SendQueueProbe::queuedIn(const QByteArray& table, const QSet<quint64>& sockets,
                                               const QList<QHostAddress>& addresses, quint16 port) {
    // sl local_address rem_address st tx_queue:rx_queue tr:tm->when retrnsmt uid timeout inode ...
    constexpr int kRemote = 2, kQueues = 4, kInode = 9;
    std::optional<qint64> total;
    for (const QByteArray& line : table.split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() <= kInode)
            continue;
        bool ok = false;
        // The heading line has a word in this column, so the conversion fails and the line is
        // skipped.
        const quint64 inode = fields[kInode].toULongLong(&ok);
        if (!ok || !sockets.contains(inode))
            continue;
        QHostAddress remote;
        quint16 remotePort = 0;
        if (!readEndpoint(fields[kRemote], remote, remotePort) || remotePort != port ||
            !isOneOf(remote, addresses))
            continue;
        const QByteArray& queues = fields[kQueues];
        // The part before the colon is the send queue, in hexadecimal: 00000010:00000000 gives 16.
        const qint64 queued = queues.left(queues.indexOf(':')).toLongLong(&ok, 16);
        if (ok)
            total = total.value_or(0) + queued;
    }
    return total;
}
