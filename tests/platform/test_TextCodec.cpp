#include "FileSizeLimit.h"
#include "KillAtFileChange.h"
#include "QtPlatform.h"
#include "RefusedSystemCall.h"
#include "TestPlatform.h"
#include "TextCodec.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tovik;
using tovik::test::TovikTest;

TEST(TextCodec, Windows1252RoundTripsAllByteValues) {
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString decoded = decodeWindows1252(all);
    ASSERT_EQ(decoded.size(), 256);
    EXPECT_EQ(decoded[0x80], QChar(0x20AC));
    EXPECT_EQ(decoded[0xE9], QChar(0xE9));
    EXPECT_EQ(encodeWindows1252(decoded), all);
    // A line with every byte but the line-end bytes is not valid UTF-8, so it reads as Windows-1252,
    // and the text survives a UTF-8 write and read.
    QByteArray line = all;
    line.remove(13, 1);
    line.remove(10, 1);
    const QString text = decodeLine(line);
    EXPECT_EQ(encodeWindows1252(text), line);
    EXPECT_EQ(decodeLine(encodeLine(text)), text);
}

TEST(TextCodec, Utf8LinesReadUnchanged) {
    const QStringList samples = {QString(), QStringLiteral("plain ascii"),
                                 QStringLiteral("Zoë Müller – café €"), QStringLiteral("日本語のテキスト"),
                                 QString::fromUcs4(U"emoji \U0001F600 here")};
    for (const QString& s : samples)
        EXPECT_EQ(decodeLine(encodeLine(s)), s) << s.toStdString();
}

TEST(TextCodec, MixedFileDecodesEachLineByItself) {
    QByteArray content = "Caf\xc3\xa9\r\nCaf\xe9\r\n";
    const QStringList lines = splitLines(content);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("Café"));
    EXPECT_EQ(lines[1], QStringLiteral("Café"));
}

struct SplitCase {
    const char* name;
    QByteArray input;
    QStringList asTheFirst; // the lines when a lone LF may be text
    QStringList any;        // the lines of the programs' own files
};

TEST(LineReader, LineEndRules) {
    const std::vector<SplitCase> cases = {
        {"crlf", "a\r\nb\r\n", {"a", "b"}, {"a", "b"}},
        {"lone cr", "a\rb\rc", {"a", "b", "c"}, {"a", "b", "c"}},
        {"first end lf decides", "a\nx\r\nb\r\n", {"a", "x", "b"}, {"a", "x", "b"}},
        {"lf inside a line after crlf", "a\r\nb\nc\r\n", {"a", "b\nc"}, {"a", "b", "c"}},
        {"lines appended with lf", "a\r\nb\r\nc\nd\n", {"a", "b", "c\nd\n"}, {"a", "b", "c", "d"}},
        {"cr inside a line after lf", "a\nb\rc\n", {"a", "b\rc"}, {"a", "b", "c"}},
        {"lf-only file", "a\nb\n\nc\n", {"a", "b", "", "c"}, {"a", "b", "", "c"}},
        {"lf then cr is two ends", "a\n\rb", {"a", "\rb"}, {"a", "", "b"}},
        {"missing final line end", "a\r\nb", {"a", "b"}, {"a", "b"}},
        {"empty lines kept", "\r\n\r\nx\r\n", {"", "", "x"}, {"", "", "x"}},
        {"empty input", "", {}, {}},
        {"only cr", "\r", {""}, {""}},
        {"cr at end without lf", "a\r\nb\r", {"a", "b"}, {"a", "b"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(splitLines(c.input, LineReader::LineEnds::AsTheFirst), c.asTheFirst) << c.name;
        EXPECT_EQ(splitLines(c.input), c.any) << c.name;
        // A whole file held in memory reads by the same rules.
        for (const auto ends : {LineReader::LineEnds::AsTheFirst, LineReader::LineEnds::Any}) {
            LineReader reader(c.input, ends);
            QStringList lines;
            QString line;
            while (reader.readLine(line))
                lines << line;
            EXPECT_EQ(lines, ends == LineReader::LineEnds::Any ? c.any : c.asTheFirst) << c.name;
        }
    }
}

TEST(LineReader, FindingLineEndsCostsAboutTheInputsSize) {
    // A contacts file is held whole and a Linux tool may leave it without a single CR: each line end
    // must be found by looking at about that line, not at the rest of the file.
    struct Ends {
        const char* name;
        QByteArray end;
    };
    const std::vector<Ends> ends = {{"crlf", "\r\n"}, {"lf", "\n"}, {"cr", "\r"}, {"lf, then crlf", "\n"}};
    for (const auto& e : ends) {
        for (const int lines : {2000, 20000}) {
            QByteArray content;
            for (int i = 0; i < lines; ++i) {
                content += QByteArray("C20261215") + QByteArray::number(i).rightJustified(4, '0') + '\x1f' +
                           "Some One\x1f\x1f\x1f";
                content += std::string_view(e.name) == "lf, then crlf" && i == lines - 1 ? "\r\n" : e.end;
            }
            for (const auto mode : {LineReader::LineEnds::Any, LineReader::LineEnds::AsTheFirst}) {
                const char* modeName = mode == LineReader::LineEnds::Any ? "any" : "as the first";
                LineReader whole(content, mode);
                QBuffer device(&content);
                device.open(QIODevice::ReadOnly);
                LineReader chunked(&device, mode);
                for (LineReader* reader : {&whole, &chunked}) {
                    QByteArrayView line;
                    int read = 0;
                    while (reader->readLineView(line))
                        ++read;
                    EXPECT_EQ(read, lines) << e.name << ", " << modeName;
                    EXPECT_LE(reader->bytesExamined(), 2 * content.size())
                        << e.name << ", " << modeName << ", " << lines << " lines, "
                        << (reader == &whole ? "held whole" : "read in chunks");
                }
            }
        }
    }
}

TEST(LineReader, CrLfSplitAcrossReadChunks) {
    // A CR at the very end of one 64 KiB chunk whose LF starts the next must stay one line end.
    QByteArray content(65535, 'x');
    content.append("\r\nnext\r\n");
    QBuffer buffer(&content);
    buffer.open(QIODevice::ReadOnly);
    LineReader reader(&buffer);
    QString line;
    ASSERT_TRUE(reader.readLine(line));
    EXPECT_EQ(line.size(), 65535);
    ASSERT_TRUE(reader.readLine(line));
    EXPECT_EQ(line, QStringLiteral("next"));
    EXPECT_FALSE(reader.readLine(line));
}

TEST(LineReader, VeryLongLine) {
    QByteArray content(300000, 'y');
    content.append("\r\n");
    EXPECT_EQ(splitLines(content).value(0).size(), 300000);
}

class TextFiles : public TovikTest {};

TEST_F(TextFiles, WriteUsesUtf8AndCrLfAndReadsBack) {
    const QStringList lines = {QStringLiteral("one"), QStringLiteral("zwei – €"), QString()};
    ASSERT_TRUE(writeTextFile(path("f.txt"), lines));
    EXPECT_EQ(readFile("f.txt"), QByteArray("one\r\nzwei \xe2\x80\x93 \xe2\x82\xac\r\n\r\n"));
    QStringList back;
    ASSERT_TRUE(readTextFile(path("f.txt"), back));
    EXPECT_EQ(back, lines);
}

TEST_F(TextFiles, RewrittenLinesAreTheirUtf8) {
    // ASCII lines and lines with other characters, in turn, so that the buffer holds both kinds.
    const QStringList lines = {
        QStringLiteral("plain ascii \x7f\x01"),
        QStringLiteral("caf\u00e9"), // Latin-1, which is not its own UTF-8
        QString(),
        QStringLiteral("\u4e2d\u6587 \U0001F600"),
        QStringLiteral("tail"),
        QString(QChar(0xD800)) + QStringLiteral("lone surrogate"),
        QString(QChar(0x80)),
    };
    QByteArray expected;
    for (const QString& line : lines)
        expected += encodeLine(line) + "\r\n";
    FileRewriter out(path("f.txt"));
    ASSERT_TRUE(out.open());
    for (const QString& line : lines)
        ASSERT_TRUE(out.writeLine(line));
    ASSERT_TRUE(out.commit());
    EXPECT_EQ(readFile("f.txt"), expected);
}

TEST_F(TextFiles, AppendAddsOneLine) {
    ASSERT_TRUE(appendTextLine(path("log.txt"), QStringLiteral("first")));
    ASSERT_TRUE(appendTextLine(path("log.txt"), QStringLiteral("second")));
    EXPECT_EQ(readFile("log.txt"), QByteArray("first\r\nsecond\r\n"));
}

TEST_F(TextFiles, FailedRewriteKeepsTheOldFile) {
    writeFile("keep.txt", "old\r\n");
    // A folder in place of the target cannot be replaced.
    QString error;
    EXPECT_FALSE(writeTextFile(path("nofolder/keep.txt"), {QStringLiteral("new")}, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(readFile("keep.txt"), QByteArray("old\r\n"));
}

TEST_F(TextFiles, RewriteThatCannotWriteEveryByteKeepsTheOldFile) {
    // Sizes that stay within one buffered write and that take several writes.
    for (const qsizetype size : {qsizetype(10000), qsizetype(3 << 20)}) {
        SCOPED_TRACE(size);
        writeFile("keep.txt", "old\r\n");
        const QStringList lines(size / 100, QString(98, QLatin1Char('x')));
        const auto result = test::runWithFileSizeLimit(1024, [&] {
            QString error;
            return writeTextFile(path("keep.txt"), lines, &error) ? QStringLiteral("written") : error;
        });
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(*result, "File too large");
        EXPECT_EQ(readFile("keep.txt"), QByteArray("old\r\n"));
        EXPECT_EQ(QDir(platform::context().folder).entryList(QDir::Files | QDir::Hidden),
                  QStringList{"keep.txt"});
    }
    // Within the limit the same rewrite goes through.
    const auto result = test::runWithFileSizeLimit(1024, [&] {
        FileRewriter out(path("keep.txt"));
        const bool ok = out.open() && out.writeLine(QStringLiteral("new")) && out.commit();
        return ok ? QStringLiteral("written") : out.errorString();
    });
    EXPECT_EQ(result.value_or(QString()), "written");
    EXPECT_EQ(readFile("keep.txt"), QByteArray("new\r\n"));
}

// A rewrite replaces the file a link names, and the link stays; the file keeps its mode.
TEST_F(TextFiles, RewriteKeepsTheLinkAndTheModeOfTheOldFile) {
    ASSERT_TRUE(QDir(programDir.path()).mkdir("elsewhere"));
    writeFile("elsewhere/real.txt", "old\r\n");
    ASSERT_TRUE(QFile::setPermissions(path("elsewhere/real.txt"), QFileDevice::ReadOwner |
                                                                      QFileDevice::WriteOwner |
                                                                      QFileDevice::ReadGroup));
    ASSERT_TRUE(QFile::link(path("elsewhere/real.txt"), path("link.txt")));
    ASSERT_TRUE(writeTextFile(path("link.txt"), {QStringLiteral("new")}));
    EXPECT_TRUE(QFileInfo(path("link.txt")).isSymLink());
    EXPECT_EQ(readFile("elsewhere/real.txt"), "new\r\n");
    EXPECT_EQ(QFile::permissions(path("elsewhere/real.txt")) & 0x0777, QFileDevice::Permissions(0x0640));
}

// Where the system refuses to name the unnamed temporary file (a security policy; no /proc, which
// leaves the link nothing to name), the rewrite goes on through a named one: the file is replaced whole
// and keeps its mode, and nothing is left beside it.
TEST_F(TextFiles, ARewriteWhoseLinkIsRefusedStillReplacesTheFile) {
    // More than one piece of the copy.
    const QStringList lines(30000, QString(78, QLatin1Char('n')));
    QByteArray content;
    for (const QString& line : lines)
        content += line.toUtf8() + "\r\n";
    for (const int refusal : {EPERM, ENOENT}) {
        SCOPED_TRACE(refusal);
        writeFile("data.txt", "old\r\n");
        ASSERT_TRUE(QFile::setPermissions(path("data.txt"), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                                QFileDevice::ReadGroup));
        bool prepared = true;
        const auto result = test::runWithSystemCallRefused(
            SYS_linkat, refusal,
            [&] {
                QString error;
                return writeTextFile(path("data.txt"), lines, &error) ? QStringLiteral("written") : error;
            },
            &prepared);
        if (!prepared) GTEST_SKIP() << "this system cannot refuse a system call";
        EXPECT_EQ(result.value_or(QStringLiteral("ended abnormally")), QStringLiteral("written"));
        EXPECT_EQ(readFile("data.txt"), content);
        EXPECT_EQ(QFile::permissions(path("data.txt")) & 0x0777, QFileDevice::Permissions(0x0640));
        EXPECT_EQ(QDir(programDir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
                  QStringList{"data.txt"});
    }
}

// A kill at any step of a rewrite leaves the old or the new file, and at worst, killed between naming
// the new copy and the rename, that copy beside it. The next rewrite of the file removes such copies
// and nothing else: not another file's, not one that a rewrite still writes, not a look-alike.
TEST_F(TextFiles, TheNextRewriteRemovesWhatAKilledRewriteOfTheFileLeft) {
    const QStringList newLines(300, QString(60, QLatin1Char('n')));
    QByteArray newContent;
    for (const QString& line : newLines)
        newContent += line.toUtf8() + "\r\n";
    const QStringList others = {"data.txt.backup", "data.txt.a1B2c3", "data.txt.tovik-rewrite-a1B2c",
                                "other.txt.tovik-rewrite-a1B2c3", "data.txt.tovik-rewrite-Busy01"};
    for (const QString& name : others)
        writeFile(name, "not a leftover of data.txt\n");
    // A rewrite of data.txt in another program, still writing its copy.
    const int busy = ::open(QFile::encodeName(path("data.txt.tovik-rewrite-Busy01")).constData(), O_RDONLY);
    ASSERT_GE(busy, 0);
    ASSERT_EQ(::flock(busy, LOCK_EX), 0);
    const auto entries = [this] {
        return QDir(programDir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    };
    QStringList expectedNames = others;
    expectedNames.append("data.txt");
    expectedNames.sort();
    const QString expected = expectedNames.join(' ');

    int leftBehind = 0;
    for (int at = 1;; ++at) {
        SCOPED_TRACE(at);
        writeFile("data.txt", "old\r\n");
        const auto outcome =
            test::runKilledAtFileChange(at, [&] { writeTextFile(path("data.txt"), newLines); });
        ASSERT_TRUE(outcome.has_value());
        const QByteArray left = readFile("data.txt");
        EXPECT_TRUE(left == "old\r\n" || left == newContent) << left.size() << " bytes";
        if (*outcome == test::KillOutcome::Finished) {
            EXPECT_EQ(left, newContent);
            EXPECT_EQ(entries().join(' '), expected);
            break;
        }
        leftBehind += entries().size() > expectedNames.size();
        ASSERT_TRUE(writeTextFile(path("data.txt"), {QStringLiteral("next")}));
        EXPECT_EQ(readFile("data.txt"), "next\r\n");
        EXPECT_EQ(entries().join(' '), expected);
    }
    EXPECT_GE(leftBehind, 1) << "no kill fell between naming the copy and the rename";
    ::close(busy);
}

// A note of an append to a file that another program appends to as well, in the form that every
// version writes it: "unfinished-append <device> <inode> <start> <length> <name length>", a line feed,
// the file's name and the bytes. Settling it cuts a part of those bytes that is the file's end, and
// nothing else: not a part within the line end that they begin with, as the other program may have
// ended its own last line with it, and not the whole record.
TEST_F(TextFiles, ASettledNoteCutsOnlyWhatCanBeItsUnfinishedAppend) {
    const QByteArray theirs = "their line, unended";
    const QByteArray record = "\r\nour record\r\n";
    const struct {
        const char* what;
        QByteArray after; // the file's end behind their line at the next start
        bool cut;
    } cases[] = {
        {"nothing", "", false},
        {"their CR", "\r", false},
        {"their CR LF", "\r\n", false},
        {"their line end and their next line", "\r\ntheir next\r\n", false},
        {"the line end and a part of the record", "\r\nour rec", true},
        {"the whole record", record, false},
    };
    const QString file = path("D202603.dat");
    const QByteArray name = QFile::encodeName(file);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile("D202603.dat", theirs);
        struct stat st {};
        ASSERT_EQ(::stat(name.constData(), &st), 0);
        writeFile("TOVIK.appending", "unfinished-append " + QByteArray::number(qulonglong(st.st_dev)) + ' ' +
                                         QByteArray::number(qulonglong(st.st_ino)) + ' ' +
                                         QByteArray::number(theirs.size()) + ' ' +
                                         QByteArray::number(record.size()) + ' ' +
                                         QByteArray::number(name.size()) + '\n' + name + record);
        QFile month(file);
        ASSERT_TRUE(month.open(QIODevice::Append));
        ASSERT_EQ(month.write(c.after), c.after.size());
        month.close();
        QStringList told;
        platform::setCutRecordLog([&](const QString& text) { told.append(text); });

        settleNotedAppend(path("TOVIK.appending"));
        EXPECT_EQ(readFile("D202603.dat"), c.cut ? theirs : theirs + c.after);
        EXPECT_EQ(told.join('|'), c.cut ? "Removed an unfinished record from the end of " + file + ": " +
                                              QString::fromUtf8(c.after)
                                        : QString());
        EXPECT_FALSE(QFile::exists(path("TOVIK.appending")));
    }
}

// Under a file-size limit the programs are not ended by the system's signal: the append fails, says
// why, and leaves the file as it was.
TEST_F(TextFiles, AnAppendPastTheFileSizeLimitFailsAndTheProgramGoesOn) {
    writeFile("log.txt", QByteArray(90, 'x') + "\r\n");
    const QString file = path("log.txt");
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        std::signal(SIGXFSZ, SIG_DFL);
        TreatFileSizeLimitAsWriteError();
        const rlimit limit{100, 100};
        setrlimit(RLIMIT_FSIZE, &limit);
        QString error;
        const bool appended = appendTextLine(file, QStringLiteral("a line that does not fit"), &error);
        const QByteArray told = (appended ? QByteArray("appended") : error.toUtf8());
        if (::write(fds[1], told.constData(), size_t(told.size())) < 0) _exit(3);
        _exit(0);
    }
    close(fds[1]);
    QByteArray told;
    char buffer[512];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        told.append(buffer, n);
    close(fds[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(told.contains("File too large")) << told.toStdString();
    EXPECT_EQ(readFile("log.txt"), QByteArray(90, 'x') + "\r\n");
}

TEST_F(TextFiles, MissingFileIsAnError) {
    QStringList lines{QStringLiteral("untouched")};
    QString error;
    EXPECT_FALSE(readTextFile(path("missing.txt"), lines, &error));
    EXPECT_EQ(lines, QStringList{QStringLiteral("untouched")});
    EXPECT_FALSE(error.isEmpty());
}
