// A file that this process cannot read while the object lives, as a file without read permission is
// for an ordinary user; it can still be written unless kept says otherwise. Tests may run as root, who
// reads any file: the process then also gives up, for that time, the capabilities that let it pass
// over file permissions (child processes forked meanwhile inherit that).
#pragma once

#include <QFile>
#include <QString>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace tovik::test {

class UnreadableFile {
public:
    // kept: the permissions the file keeps meanwhile.
    explicit UnreadableFile(const QString& path, QFileDevice::Permissions kept = QFileDevice::WriteOwner)
        : m_path(path), m_old(QFile::permissions(path)) {
        EXPECT_TRUE(QFile::setPermissions(path, kept)) << path.toStdString();
        if (geteuid() != 0) return;
        m_header.version = _LINUX_CAPABILITY_VERSION_3;
        m_header.pid = 0;
        if (syscall(SYS_capget, &m_header, m_saved) != 0) {
            ADD_FAILURE() << "capget failed";
            return;
        }
        __user_cap_data_struct lowered[2] = {m_saved[0], m_saved[1]};
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        m_lowered = syscall(SYS_capset, &m_header, lowered) == 0;
        EXPECT_TRUE(m_lowered) << "capset failed";
    }
    ~UnreadableFile() {
        if (m_lowered) syscall(SYS_capset, &m_header, m_saved);
        // The file may have been replaced meanwhile; whatever holds the name becomes readable again.
        if (QFile::exists(m_path))
            QFile::setPermissions(m_path, m_old | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    UnreadableFile(const UnreadableFile&) = delete;
    UnreadableFile& operator=(const UnreadableFile&) = delete;

private:
    QString m_path;
    QFileDevice::Permissions m_old;
    __user_cap_header_struct m_header{};
    __user_cap_data_struct m_saved[2]{};
    bool m_lowered = false;
};

} // namespace tovik::test
