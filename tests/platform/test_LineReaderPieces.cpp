#include "TextCodec.h"

#include <QBuffer>
#include <gtest/gtest.h>

using namespace tovik;

namespace {
// A device that hands out at most `piece` bytes a read, so that every line end meets a read boundary.
class TrickleDevice : public QIODevice {
public:
    TrickleDevice(QByteArray content, qint64 piece) : m_content(std::move(content)), m_piece(piece) {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return true; }
    int reads = 0;

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        ++reads;
        const qint64 n = std::min({maxSize, m_piece, qint64(m_content.size()) - m_at});
        std::memcpy(data, m_content.constData() + m_at, size_t(n));
        m_at += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_content;
    qint64 m_piece;
    qint64 m_at = 0;
};

QStringList readAll(LineReader& reader) {
    QStringList lines;
    QString line;
    while (reader.readLine(line))
        lines.append(line);
    return lines;
}

struct PiecesCase {
    const char* name;
    QByteArray input;
    QStringList expected;
};

// Reads each case's input handed out in pieces of several sizes, so that every line end meets a read
// boundary somewhere.
void expectLinesInPieces(const std::vector<PiecesCase>& cases,
                         LineReader::LineEnds ends = LineReader::LineEnds::AsTheFirst) {
    for (const PiecesCase& c : cases) {
        for (qint64 piece : {1, 2, 3, 5}) {
            TrickleDevice device(c.input, piece);
            LineReader reader(&device, ends);
            EXPECT_EQ(readAll(reader), c.expected) << c.name << " in pieces of " << piece;
            EXPECT_FALSE(reader.error());
        }
    }
}
} // namespace

TEST(LineReaderPieces, LineEndsSplitByReadsKeepTheirRules) {
    expectLinesInPieces({
        {"crlf", "ab\r\ncd\r\n", {"ab", "cd"}},
        {"lone cr", "a\rb\rc", {"a", "b", "c"}},
        {"cr then lf-looking text", "a\r\nb\nc\r\nd\r", {"a", "b\nc", "d"}},
        {"first end lf decides", "a\nx\r\nb\r\n", {"a", "x", "b"}},
        {"lf-only with cr before lf", "a\nb\r\nc\rd\n\n", {"a", "b", "c\rd", ""}},
        {"empty lines", "\r\n\r\n\r\nx", {"", "", "", "x"}},
        {"only cr", "\r", {""}},
        {"mixed encodings", "Caf\xc3\xa9\r\nCaf\xe9\r\n", {QStringLiteral("Café"), QStringLiteral("Café")}},
    });
}

// With any line end allowed, CR LF, LF and CR each end a line wherever they stand, and a CR LF split
// between two reads is still one line end.
TEST(LineReaderPieces, AnyLineEndEndsALine) {
    expectLinesInPieces(
        {
            {"crlf first, then lf and cr", "a\r\nb\nc\rd\r\n", {"a", "b", "c", "d"}},
            {"lf first, then cr and crlf", "a\nb\rc\r\n\r\n", {"a", "b", "c", ""}},
            {"empty lines of each kind", "\n\r\n\rx", {"", "", "", "x"}},
            {"cr at the end", "a\r", {"a"}},
            {"cr cr lf", "a\r\r\nb", {"a", "", "b"}},
        },
        LineReader::LineEnds::Any);
}

TEST(LineReaderPieces, ViewAndRawLineGiveTheBytesOfEachLine) {
    QByteArray content = "one\r\n\xe9t\xe9\r\n\r\nlast";
    QBuffer buffer(&content);
    buffer.open(QIODevice::ReadOnly);
    LineReader reader(&buffer);
    QByteArrayView view;
    ASSERT_TRUE(reader.readLineView(view));
    EXPECT_EQ(view, QByteArrayView("one"));
    QByteArray raw;
    ASSERT_TRUE(reader.readRawLine(raw));
    EXPECT_EQ(raw, QByteArray("\xe9t\xe9"));
    ASSERT_TRUE(reader.readLineView(view));
    EXPECT_TRUE(view.isEmpty());
    ASSERT_TRUE(reader.readRawLine(raw));
    EXPECT_EQ(raw, QByteArray("last"));
    EXPECT_FALSE(reader.readLineView(view));
}
