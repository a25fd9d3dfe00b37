// A rewrite is durable only when the folder that holds the new name is synced after the rename. The
// system's fsync is watched here: this program's own definition takes the place of the C library's.
#include "TestPlatform.h"
#include "TextCodec.h"

#include <QFile>
#include <QFileInfo>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace {

struct FolderSync {
    std::string folder;
    QByteArray fileThen; // the rewritten file as it stood when its folder was synced
};
std::vector<FolderSync>* g_folderSyncs = nullptr;
QString g_watchedFile;

} // namespace

extern "C" int fsync(int fd) {
    struct stat st;
    if (g_folderSyncs && fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        char target[4096];
        const ssize_t n = readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), target, sizeof target);
        QFile file(g_watchedFile);
        file.open(QIODevice::ReadOnly);
        g_folderSyncs->push_back({std::string(target, size_t(std::max<ssize_t>(n, 0))), file.readAll()});
    }
    return int(syscall(SYS_fsync, fd));
}

using namespace tovik;

namespace {

class FolderSyncTest : public test::TovikTest {
protected:
    void TearDown() override {
        g_folderSyncs = nullptr;
        TovikTest::TearDown();
    }
};

TEST_F(FolderSyncTest, ARewriteSyncsItsFolderAfterTheRename) {
    writeFile("Contacts.lis", "old\r\n");
    std::vector<FolderSync> syncs;
    g_watchedFile = path("Contacts.lis");
    g_folderSyncs = &syncs;
    ASSERT_TRUE(writeTextFile(path("Contacts.lis"), {QStringLiteral("new")}));
    g_folderSyncs = nullptr;

    const std::string folder =
        QFile::encodeName(QFileInfo(platform::context().folder).canonicalFilePath()).toStdString();
    ASSERT_EQ(syncs.size(), 1u);
    EXPECT_EQ(syncs[0].folder, folder);
    EXPECT_EQ(syncs[0].fileThen, QByteArray("new\r\n")) << "the folder is synced after the rename";

    // A rewrite that fails leaves the old file and has nothing to make durable.
    g_folderSyncs = &syncs;
    EXPECT_FALSE(writeTextFile(path("missing/Contacts.lis"), {QStringLiteral("new")}));
    g_folderSyncs = nullptr;
    EXPECT_EQ(syncs.size(), 1u);
}

} // namespace
