/*
 * Makes a folder refuse new files while the object lives. It first drops the write bits, and if a
 * probe file can still be created, it sets the Linux immutable flag instead. The constructor
 * records which method took effect, so the destructor undoes only that one.
 */
#include "UnwritableFolder.h"

#include <QFile>
#include <QFileDevice>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace tovik::test {

namespace {

// Read and execute for everyone, no write; execute keeps the folder enterable.
const QFileDevice::Permissions kReadOnly = QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                           QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                                           QFileDevice::ReadOther | QFileDevice::ExeOther;

} // namespace

UnwritableFolder::UnwritableFolder(const QString& folder) : m_folder(folder) {
    const QFileDevice::Permissions before = QFile::permissions(folder);
    m_chmodded = QFile::setPermissions(folder, kReadOnly);
    if (m_chmodded && probeRefused()) {
        m_refuses = true;
        return;
    }
    // Write permission does not bind root; an immutable folder refuses new files to everybody.
    if (m_chmodded) QFile::setPermissions(folder, before | QFileDevice::WriteOwner);
    // Cleared so the destructor leaves alone permissions already restored here.
    m_chmodded = false;
    m_immutable = setImmutable(true);
    m_refuses = m_immutable && probeRefused();
}

UnwritableFolder::~UnwritableFolder() {
    // Immutable goes first, since while it is set even permission changes fail.
    if (m_immutable) setImmutable(false);
    if (m_chmodded) QFile::setPermissions(m_folder, kReadOnly | QFileDevice::WriteOwner);
}

bool UnwritableFolder::probeRefused() const {
    QFile probe(m_folder + QStringLiteral("/.write-probe"));
    // Any failure to open for writing counts as refused, whatever the cause.
    if (!probe.open(QIODevice::WriteOnly)) return true;
    probe.close();
    probe.remove();
    return false;
}

bool UnwritableFolder::setImmutable(bool on) const {
    const int fd = ::open(QFile::encodeName(m_folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        // Toggles only the immutable bit, keeping the other flags read above.
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

} // namespace tovik::test
