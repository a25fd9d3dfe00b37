/*
 * Mounts a tmpfs of 256 KiB and 64 inodes on the folder and fills it on request. fillSpace appends
 * zeroed blocks to one file until a write fails, and fillEntries creates empty files until
 * creation fails. The destructor detaches the mount, and everything written there goes with it.
 */
#include "FullDisk.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace tovik::test {

FullDisk::FullDisk(const QString& folder) : m_folder(folder) {
    // Room for a few files of some KiB and a few dozen entries.
    m_mounted = ::mount("tovik-test", QFile::encodeName(folder).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                        "size=256k,nr_inodes=64,mode=0777") == 0;
}

FullDisk::~FullDisk() {
    // MNT_DETACH unmounts lazily, so the unmount goes through even while the test still holds
    // files open there.
    if (m_mounted) ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
}

void FullDisk::fillSpace() const {
    const QByteArray filler = QFile::encodeName(m_folder + QStringLiteral("/.filler"));
    // O_APPEND lets a second call keep growing the same filler file.
    const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return;
    static const char block[4096] = {};
    // Writing goes on while writes succeed or are interrupted, and ends at the first other
    // failure, when the space is used up.
    while (::write(fd, block, sizeof block) > 0 || errno == EINTR) {
    }
    ::close(fd);
}

void FullDisk::fillEntries() const {
    for (int i = 0;; ++i) {
        const QByteArray name = QFile::encodeName(m_folder + QStringLiteral("/.entry%1").arg(i));
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            // EEXIST skips names made by an earlier call, so fillEntries can be called again and
            // carries on.
            if (errno == EINTR || errno == EEXIST) continue;
            return;
        }
        ::close(fd);
    }
}

} // namespace tovik::test
