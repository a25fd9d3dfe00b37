// A folder in which no file can be created while this object lives, for tests of a program folder
// that cannot be written.
#pragma once

#include <QString>

namespace tovik::test {

class UnwritableFolder {
public:
    // Takes write permission away; where that does not stop writes (the tests run as root), marks the
    // folder immutable instead. refusesWrites() says whether either worked.
    explicit UnwritableFolder(const QString& folder);
    // Makes the folder writable again.
    ~UnwritableFolder();
    UnwritableFolder(const UnwritableFolder&) = delete;
    UnwritableFolder& operator=(const UnwritableFolder&) = delete;

    bool refusesWrites() const { return m_refuses; }

private:
    bool probeRefused() const;
    bool setImmutable(bool on) const;

    QString m_folder;
    bool m_chmodded = false;
    bool m_immutable = false;
    bool m_refuses = false;
};

} // namespace tovik::test
