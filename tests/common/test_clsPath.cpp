/*
 * Exercises clsPath. initFull trims spaces and a trailing separator from the path in place, and
 * can create every missing level without moving the working folder. The object then reports its
 * name and existence, lists files and entries, extracts parents and gives the folder's date.
 * Failures and an unset path are reported through the recorded prompts.
 */
#include "TestPlatform.h"
#include "clsArray.h"
#include "clsPath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tovik {
namespace {

class PathTest : public test::TovikTest {};

QStringList itemsOf(const clsArray& a) {
    QStringList out;
    for (int i = 1; i <= a.Count(); ++i)
        out << a.Item(i);
    return out;
}

TEST_F(PathTest, InitFullTrimsAndCreatesEveryMissingLevel) {
    clsPath p;
    const QString target = path(QStringLiteral("data/letters"));
    QString given = QStringLiteral("  ") + target + QStringLiteral("/ ");
    const QString before = QDir::currentPath();
    // Leading spaces, the trailing slash and the space after it are removed, and the result is
    // written back into the argument.
    p.initFull(given, true);
    EXPECT_EQ(given, target);
    EXPECT_EQ(p.getFullName(), target);
    // The true flag adds back one "/".
    EXPECT_EQ(p.getFullName(true), target + "/");
    EXPECT_TRUE(QFileInfo(target).isDir());
    EXPECT_TRUE(p.Exists());
    EXPECT_EQ(QDir::currentPath(), before);

    // Without the create flag nothing is made.
    clsPath q;
    // A trailing backslash is stripped the same way.
    QString other = path(QStringLiteral("other\\"));
    q.initFull(other, false);
    EXPECT_EQ(other, path(QStringLiteral("other")));
    EXPECT_FALSE(q.Exists());
    EXPECT_FALSE(QFileInfo::exists(other));
}

TEST_F(PathTest, AFolderThatCannotBeCreatedIsReported) {
    writeFile(QStringLiteral("afile"), "x");
    clsPath p;
    QString below = path(QStringLiteral("afile/sub"));
    prompts.answer(MsgAnswer::OK);
    // A plain file where a folder is needed makes creation fail. One prompt carries the error,
    // Exists stays false, and MakePathAux reports false too.
    p.initFull(below, true);
    ASSERT_EQ(prompts.records.size(), 1u);
    EXPECT_TRUE(prompts.records[0].text.startsWith("initFull : Error creating the full directory\nErr = "));
    EXPECT_FALSE(p.Exists());
    EXPECT_FALSE(p.MakePathAux(below));
}

TEST_F(PathTest, AnUnsetPathSaysSo) {
    clsPath p;
    prompts.answer(MsgAnswer::OK);
    // An unset path gives empty text and a single prompt.
    EXPECT_EQ(p.getFullName(true), "");
    EXPECT_EQ(prompts.messageTexts(),
              QStringList({"The path hasnt been initialised yet (you havent told me the name!)"}));
    EXPECT_FALSE(p.Exists());
}

TEST_F(PathTest, ExtractsTheParent) {
    clsPath p;
    // The parent keeps its trailing separator, for either separator style. A name with no
    // separator gives empty text.
    EXPECT_EQ(p.ExtractParent(QStringLiteral("C:\\a\\b.txt")), "C:\\a\\");
    EXPECT_EQ(p.ExtractParent(QStringLiteral("/home/a/b.txt")), "/home/a/");
    EXPECT_EQ(p.ExtractParent(QStringLiteral("b.txt")), "");
}

TEST_F(PathTest, ListsFilesAndSubfolders) {
    // This creates a folder named like a text file, next to files that differ in case, have no
    // extension or are hidden.
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("f/sub.txt"))));
    writeFile(QStringLiteral("f/b.txt"), "1");
    writeFile(QStringLiteral("f/a.TXT"), "1");
    writeFile(QStringLiteral("f/noext"), "1");
    writeFile(QStringLiteral("f/.hidden.txt"), "1");
    clsPath p;
    QString folder = path(QStringLiteral("f"));
    p.initFull(folder, false);

    clsArray files;
    // "*.txt" matches case-blind and returns full paths in name order. The folder and the hidden
    // file are left out.
    EXPECT_EQ(p.GetListOFiles(files, QStringLiteral("*.txt")), 2);
    EXPECT_EQ(itemsOf(files), QStringList({folder + "/a.TXT", folder + "/b.txt"}));
    EXPECT_EQ(p.GetListOFiles(files, QStringLiteral("*.*")), 3);

    clsArray dirs;
    // Four non-hidden entries come back in name order. Only the folder's slot holds its name, and
    // the three file slots are empty.
    EXPECT_EQ(p.GetListOfSubDirectories(dirs), 4);
    EXPECT_EQ(itemsOf(dirs), QStringList({"", "", "", "sub.txt"}));
    // The listings leave both counters at 0.
    EXPECT_EQ(p.numfiles(), 0);
    EXPECT_EQ(p.numSubFolders(), 0);
}

TEST_F(PathTest, OneFileAndOneSubfolder) {
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("g/inner"))));
    writeFile(QStringLiteral("g/x.dat"), "1");
    clsPath p;
    QString folder = path(QStringLiteral("g"));
    p.initFull(folder, false);
    clsArray dirs;
    EXPECT_EQ(p.GetListOfSubDirectories(dirs), 2);
    // The same holds for one folder and one file: "inner" sorts before "x.dat", whose slot is
    // empty.
    EXPECT_EQ(itemsOf(dirs), QStringList({"inner", ""}));
    // DateCreated matches the folder's last-modified time.
    EXPECT_EQ(p.DateCreated(), QFileInfo(folder).lastModified());
}

} // namespace
} // namespace tovik
