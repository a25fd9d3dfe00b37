// A small file system mounted on a folder while the object lives, which the test then fills, as a
// disk is full: without free space, or without free file entries (inodes). Mounting needs the right to
// mount (root); mounted() says whether it worked. Files put there before filling stay readable.
#pragma once

#include <QString>

namespace tovik::test {

class FullDisk {
public:
    // Mounts an empty file system on folder, which must exist.
    explicit FullDisk(const QString& folder);
    // Unmounts it: what it held is gone.
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    bool mounted() const { return m_mounted; }
    // Takes the free space: files can be made but take no more bytes.
    void fillSpace() const;
    // Takes the free file entries: no file can be made, existing files still grow.
    void fillEntries() const;

private:
    QString m_folder;
    bool m_mounted = false;
};

} // namespace tovik::test
