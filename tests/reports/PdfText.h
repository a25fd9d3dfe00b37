// Reads back the text of a PDF file that the printer wrote, as a reader of the paper would see it:
// each glyph with its place on its page, mapped back to characters through its font's ToUnicode
// table. Knows what the printer writes: objects found through the cross-reference table, content
// streams compressed with Flate, one glyph or run of glyphs per Tj after a Td, fonts of Identity-H
// encoding with their widths in /W, and scale-and-move matrices only.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QVector>

#include <algorithm>
#include <cmath>

namespace tovik::test {

// All parsing happens in the constructor: readObjects fills the offset table first, then every
// page object is read in turn; the public methods only read the stored glyphs.
class PdfText {
public:
    struct Glyph {
        // The text is empty for a code that the font's ToUnicode table does not map.
        QString text;                             // a blank for a space or a tab
        int page = 0;                             // from 1
        double left = 0, right = 0, baseline = 0; // points from the page's left and bottom edges
        bool inside = false;                      // wholly on the page
        bool runStart = false;                    // no glyph: a run of text drawn on its own starts here
    };

    // Pages are numbered by their order of offset in the file, not by the page tree. The newline
    // or carriage return after "/Type /Page" keeps "/Type /Pages" from matching.
    explicit PdfText(const QByteArray& pdf) : m_pdf(pdf) {
        readObjects();
        int page = 0;
        for (int number : m_order) {
            const QByteArray dict = object(number);
            if (!dict.contains("/Type /Page\n") && !dict.contains("/Type /Page\r")) continue;
            readPage(++page, dict);
        }
        m_pages = page;
    }

    int pages() const { return m_pages; }
    const QVector<Glyph>& glyphs() const { return m_glyphs; }

    // The words on the pages, in the order drawn; a run of text drawn on its own starts a new word,
    // and a glyph off its page is left out, as from paper.
    QStringList visibleWords() const { return words(true); }
    // The words drawn, on the page or not.
    QStringList allWords() const { return words(false); }

    // A word with the place it covers: from the left edge of its first glyph to the right edge of its
    // last, on its baseline.
    struct Word {
        QString text;
        int page = 0;
        double left = 0, right = 0, baseline = 0;
    };
    // The words drawn, in the order drawn, each with its place; a run of text drawn on its own or a
    // glyph on another baseline starts a new word.
    QVector<Word> placedWords() const {
        QVector<Word> out;
        bool open = false;
        for (const Glyph& g : m_glyphs) {
            // Any blank glyph, an empty one included, or a run marker ends the current word
            // without becoming part of one.
            if (g.runStart || g.text.trimmed().isEmpty()) {
                open = false;
                continue;
            }
            // A glyph on another page, or on a baseline more than 0.01 pt away, starts a new word
            // even when no blank lies between.
            if (open && (out.back().page != g.page || std::abs(out.back().baseline - g.baseline) > 0.01))
                open = false;
            if (!open) {
                out.append({QString(), g.page, g.left, g.right, g.baseline});
                open = true;
            }
            out.back().text += g.text;
            // Taking the minimum and maximum keeps the word's extent right even when glyphs run
            // right to left; for example, glyphs spanning 10 to 15 and 15 to 20 on one baseline
            // give a word from 10 to 20.
            out.back().left = std::min(out.back().left, g.left);
            out.back().right = std::max(out.back().right, g.right);
        }
        return out;
    }

private:
    struct Matrix {
        double a = 1, d = 1, e = 0, f = 0; // scale and move only
    };
    struct Font {
        QHash<int, QString> text;
        QHash<int, double> width; // thousandths of the size
    };

    QStringList words(bool insideOnly) const {
        QString text;
        for (const Glyph& g : m_glyphs) {
            // A run marker becomes a blank, so each run splits words; a glyph left out when it is
            // off the page adds nothing, so the glyphs on either side of it join into one word.
            if (g.runStart)
                text += QLatin1Char(' ');
            else if (!insideOnly || g.inside)
                text += g.text;
        }
        // Empty pieces are skipped, so several blanks in a row never yield empty words.
        return text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    }

    static double number(const QByteArray& dict, const char* key) {
        // The key is used in the pattern as it is, without escaping; a missing key gives 0.
        const QRegularExpression re(QString::fromLatin1(key) + QStringLiteral("\\s+([-0-9.]+)"));
        const auto m = re.match(QString::fromLatin1(dict));
        return m.hasMatch() ? m.captured(1).toDouble() : 0;
    }
    static int reference(const QByteArray& dict, const QString& key) {
        // Only references of generation 0 are matched; a missing key gives -1.
        const QRegularExpression re(QRegularExpression::escape(key) + QStringLiteral("\\s+(\\d+) 0 R"));
        const auto m = re.match(QString::fromLatin1(dict));
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    }

    void readObjects() {
        const qsizetype start = m_pdf.lastIndexOf("startxref");
        if (start < 0) return;
        // The number on the line after "startxref" is the byte offset of the cross-reference
        // table.
        qsizetype at = m_pdf.mid(start + 9).trimmed().split('\n').value(0).trimmed().toLongLong();
        const QList<QByteArray> lines = m_pdf.mid(at).split('\n');
        int next = 0;
        // Starting at 1 skips the "xref" line itself. A line of two parts begins a subsection and
        // sets the next object number; each entry after it, whether in use or free, takes the next
        // number.
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QList<QByteArray> parts = lines[i].trimmed().split(' ');
            if (lines[i].startsWith("trailer")) break;
            if (parts.size() == 2) {
                next = parts[0].toInt();
                continue;
            }
            // Only entries marked "n" are in use, so only they get an offset.
            if (parts.size() == 3 && parts[2] == "n") {
                m_offsets[next] = parts[0].toLongLong();
                m_order << next;
            }
            ++next;
        }
        // Sorting by offset puts m_order in the order in which objects appear in the file.
        std::sort(m_order.begin(), m_order.end(),
                  [this](int x, int y) { return m_offsets[x] < m_offsets[y]; });
    }

    // The dictionary (or value) of an object, up to its stream.
    QByteArray object(int n) const {
        if (!m_offsets.contains(n)) return {};
        // Reading starts after the first "obj" at the object's offset and ends at "endobj" or at
        // "stream", whichever comes first; an unknown object gives an empty array.
        const qsizetype from = m_pdf.indexOf("obj", m_offsets[n]) + 3;
        qsizetype end = m_pdf.indexOf("endobj", from);
        const qsizetype stream = m_pdf.indexOf("stream", from);
        if (stream >= 0 && stream < end) end = stream;
        return m_pdf.mid(from, end - from);
    }

    QByteArray stream(int n) const {
        const QByteArray dict = object(n);
        qsizetype length = reference(dict, QStringLiteral("/Length"));
        // /Length may be a reference to another object whose value holds the byte count, or a
        // number written directly in the dictionary.
        length =
            length >= 0 ? object(int(length)).trimmed().toLongLong() : qsizetype(number(dict, "/Length"));
        qsizetype from = m_pdf.indexOf("stream", m_pdf.indexOf("obj", m_offsets[n])) + 6;
        // The stream keyword may be followed by CR LF or by LF alone; both are skipped before the
        // data starts.
        if (m_pdf[from] == '\r') ++from;
        if (m_pdf[from] == '\n') ++from;
        const QByteArray data = m_pdf.mid(from, length);
        if (!dict.contains("/FlateDecode")) return data;
        // qUncompress expects a 4-byte big-endian size in front of the zlib data, so a guess is
        // written there: eight times the compressed size plus 1024, for example 5024 for 500
        // bytes.
        QByteArray sized(4, '\0');
        const quint32 guess = quint32(data.size()) * 8 + 1024;
        for (int i = 0; i < 4; ++i)
            sized[i] = char((guess >> (24 - 8 * i)) & 0xff);
        return qUncompress(sized + data);
    }

    Font font(int n) {
        Font f;
        const QByteArray dict = object(n);
        const QString map = QString::fromLatin1(stream(reference(dict, QStringLiteral("/ToUnicode"))));
        const auto hexText = [](const QString& hex) {
            QString s;
            // Each four hex digits make one UTF-16 unit; a trailing group of fewer than four is
            // dropped.
            for (qsizetype i = 0; i + 4 <= hex.size(); i += 4)
                s += QChar(hex.mid(i, 4).toUShort(nullptr, 16));
            return s;
        };
        static const QRegularExpression range(
            QStringLiteral("<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]+)>\\s*(\\[[^\\]]*\\]|<[0-9A-Fa-f]+>)"));
        static const QRegularExpression hex(QStringLiteral("<([0-9A-Fa-f]+)>"));
        const qsizetype ranges = map.indexOf(QStringLiteral("beginbfrange"));
        for (auto it = range.globalMatch(map, std::max<qsizetype>(0, ranges)); ranges >= 0 && it.hasNext();) {
            const auto m = it.next();
            const int low = m.captured(1).toInt(nullptr, 16);
            const int high = m.captured(2).toInt(nullptr, 16);
            QStringList targets;
            for (auto h = hex.globalMatch(m.captured(3)); h.hasNext();)
                targets << hexText(h.next().captured(1));
            // With an array of targets, each code takes its own entry; with a single target, the
            // codes count up from it, so <0003> <0005> <0041> maps 3, 4 and 5 to A, B and C.
            for (int code = low; code <= high; ++code) {
                if (targets.size() > 1)
                    f.text[code] = targets.value(code - low);
                else if (!targets.isEmpty())
                    f.text[code] = QString(QChar(targets[0].at(0).unicode() + (code - low)));
            }
        }
        static const QRegularExpression pair(QStringLiteral("<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]+)>"));
        const qsizetype chars = map.indexOf(QStringLiteral("beginbfchar"));
        const qsizetype charsEnd = map.indexOf(QStringLiteral("endbfchar"));
        // The pairs are read only between beginbfchar and endbfchar, each mapping one code to its
        // text.
        for (auto it = pair.globalMatch(map.left(charsEnd), std::max<qsizetype>(0, chars));
             chars >= 0 && it.hasNext();) {
            const auto m = it.next();
            f.text[m.captured(1).toInt(nullptr, 16)] = hexText(m.captured(2));
        }
        static const QRegularExpression descendant(QStringLiteral("/DescendantFonts\\s*\\[\\s*(\\d+) 0 R"));
        const auto d = descendant.match(QString::fromLatin1(dict));
        if (d.hasMatch()) {
            const QString cid = QString::fromLatin1(object(d.captured(1).toInt()));
            const qsizetype w = cid.indexOf(QStringLiteral("/W"));
            if (w >= 0) {
                // "first [w w ...]" or "first last w", inside the outer brackets.
                QString list = cid.mid(cid.indexOf(QLatin1Char('['), w) + 1);
                // Spacing the brackets makes each one a token of its own when the list is split on
                // whitespace.
                list.replace(QLatin1Char('['), QStringLiteral(" [ "))
                    .replace(QLatin1Char(']'), QStringLiteral(" ] "));
                const QStringList tokens =
                    list.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
                // The loop ends at the "]" that closes the outer /W array, or when too few tokens
                // are left.
                for (qsizetype i = 0; i + 1 < tokens.size() && tokens[i] != QLatin1String("]");) {
                    const int first = tokens[i].toInt();
                    if (tokens[i + 1] == QLatin1String("[")) {
                        i += 2;
                        // "3 [500 600]" gives code 3 a width of 500 and code 4 a width of 600.
                        for (int code = first; i < tokens.size() && tokens[i] != QLatin1String("]");
                             ++i, ++code)
                            f.width[code] = tokens[i].toDouble();
                        ++i;
                    } else if (i + 2 < tokens.size()) {
                        // "10 12 250" gives codes 10, 11 and 12 a width of 250 each.
                        for (int code = first; code <= tokens[i + 1].toInt(); ++code)
                            f.width[code] = tokens[i + 2].toDouble();
                        i += 3;
                    } else {
                        break;
                    }
                }
            }
        }
        return f;
    }

    void readPage(int page, const QByteArray& dict) {
        static const QRegularExpression box(
            QStringLiteral("/MediaBox\\s*\\[\\s*([-0-9.]+)\\s+([-0-9.]+)\\s+([-0-9.]+)\\s+([-0-9.]+)"));
        const auto b = box.match(QString::fromLatin1(dict));
        // Without a MediaBox every bound is 0, so no glyph can count as inside.
        const double boxLeft = b.captured(1).toDouble(), boxBottom = b.captured(2).toDouble();
        const double boxRight = b.captured(3).toDouble(), boxTop = b.captured(4).toDouble();

        QMap<QString, Font> fonts;
        // The resources are looked up only through an indirect reference; the font names are read
        // from "/Font" up to the first ">>" after it.
        const QString resources = QString::fromLatin1(object(reference(dict, QStringLiteral("/Resources"))));
        const qsizetype fontsAt = resources.indexOf(QStringLiteral("/Font"));
        static const QRegularExpression fontRef(QStringLiteral("/(\\w+)\\s+(\\d+) 0 R"));
        if (fontsAt >= 0) {
            const QString list =
                resources.mid(fontsAt + 5, resources.indexOf(QStringLiteral(">>"), fontsAt) - fontsAt - 5);
            for (auto it = fontRef.globalMatch(list); it.hasNext();) {
                const auto m = it.next();
                fonts[m.captured(1)] = font(m.captured(2).toInt());
            }
        }

        const QByteArray content = stream(reference(dict, QStringLiteral("/Contents")));
        QList<Matrix> saved;
        Matrix ctm, line, text;
        const Font* current = nullptr;
        double size = 0;
        QStringList operands;
        static const QRegularExpression token(
            QStringLiteral("<[0-9A-Fa-f\\s]*>|\\[|\\]|/[^\\s/<\\[\\]]+|[^\\s/<\\[\\]]+"));
        for (auto it = token.globalMatch(QString::fromLatin1(content)); it.hasNext();) {
            const QString t = it.next().captured();
            const QChar c = t.at(0);
            // Numbers, names, hex strings and brackets are operands; any other token is an
            // operator, and the operand list is cleared after every operator.
            if (c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char('.') || c == QLatin1Char('/') ||
                c == QLatin1Char('<') || c == QLatin1Char('[') || c == QLatin1Char(']')) {
                operands << t;
                continue;
            }
            const auto num = [&](qsizetype back) {
                return operands.value(operands.size() - back).toDouble();
            };
            if (t == QLatin1String("q")) {
                // Only the current transformation matrix is saved and restored by q and Q; the
                // text matrices and the font are not.
                saved << ctm;
            } else if (t == QLatin1String("Q")) {
                if (!saved.isEmpty()) ctm = saved.takeLast();
            } else if (t == QLatin1String("cm") && operands.size() >= 6) {
                // Of the six operands a b c d e f, b and c are skipped. The new matrix is composed
                // on top of the current one, so a current scale of 2 with a move of 10, followed
                // by "1 0 0 1 5 0 cm", gives e = 5 × 2 + 10 = 20.
                const Matrix m{num(6), num(3), num(2), num(1)};
                ctm = {m.a * ctm.a, m.d * ctm.d, m.e * ctm.a + ctm.e, m.f * ctm.d + ctm.f};
            } else if (t == QLatin1String("BT")) {
                // Each BT starts both text matrices afresh and adds a run marker, so every text
                // object begins a new word.
                line = text = Matrix{};
                Glyph start;
                start.page = page;
                start.runStart = true;
                m_glyphs.append(start);
            } else if (t == QLatin1String("Tf") && operands.size() >= 2) {
                // The font name is taken without its leading slash; an unknown font leaves current
                // null, and the Tj operators that follow are then ignored.
                current = fonts.contains(operands[operands.size() - 2].mid(1))
                              ? &fonts[operands[operands.size() - 2].mid(1)]
                              : nullptr;
                size = num(1);
            } else if (t == QLatin1String("Tm") && operands.size() >= 6) {
                line = text = Matrix{num(6), num(3), num(2), num(1)};
            } else if (t == QLatin1String("Td") && operands.size() >= 2) {
                // Td moves the start of the line by the offset scaled by the line matrix, and the
                // text matrix starts again from that point.
                line.e += num(2) * line.a;
                line.f += num(1) * line.d;
                text = line;
            } else if (t == QLatin1String("Tj") && !operands.isEmpty() && current) {
                const QString hex =
                    operands.last().mid(1, operands.last().size() - 2).remove(QLatin1Char(' '));
                for (qsizetype i = 0; i + 4 <= hex.size(); i += 4) {
                    const int code = hex.mid(i, 4).toInt(nullptr, 16);
                    // Widths are in thousandths of the font size: a width of 500 at size 10 with a
                    // scale of 1 advances 5 points; a code without a width does not advance at
                    // all.
                    const double advance = current->width.value(code) * size / 1000 * text.a;
                    Glyph g;
                    g.text = current->text.value(code);
                    // A tab becomes a blank so that it separates words as a space does.
                    if (g.text == QLatin1String("\t")) g.text = QStringLiteral(" ");
                    g.page = page;
                    g.left = ctm.a * text.e + ctm.e;
                    g.right = ctm.a * (text.e + advance) + ctm.e;
                    g.baseline = ctm.d * text.f + ctm.f;
                    // A negative scale makes the right edge fall left of the left edge, so the two
                    // are swapped.
                    if (g.left > g.right) std::swap(g.left, g.right);
                    // Half a point of room is allowed at the left and right edges; the baseline
                    // must lie within the box exactly.
                    g.inside = g.left >= boxLeft - 0.5 && g.right <= boxRight + 0.5 &&
                               g.baseline >= boxBottom && g.baseline <= boxTop;
                    m_glyphs.append(g);
                    text.e += advance;
                }
            }
            operands.clear();
        }
    }

    QByteArray m_pdf;
    QHash<int, qsizetype> m_offsets;
    QList<int> m_order;
    QVector<Glyph> m_glyphs;
    int m_pages = 0;
};

} // namespace tovik::test
