// Shared by the printing tests: a fixture that sends the printer to a PDF file in the program folder,
// a page of a fixed width that keeps what is printed without drawing it, and the printed text read
// back as lines.
#pragma once

#include "PrintTarget.h"
#include "TestPlatform.h"
#include "modConfig.h"
#include "modContacts.h"
#include "modDates.h"
#include "modDiaryFiles.h"
#include "modDisplaySettings.h"
#include "modFirstRun.h"

#include <QImage>
#include <QStringList>

namespace tovik::test {

// A page 12000 twips wide measured at screen resolution.
class PageTarget : public PrintTarget {
public:
    explicit PageTarget(double width = 12000) : m_width(width), m_image(16, 16, QImage::Format_RGB32) {}
    double ScaleWidth() override { return m_width; }

protected:
    QPaintDevice* measureDevice() override { return &m_image; }
    QPainter* painterForText() override { return nullptr; }

private:
    double m_width;
    QImage m_image;
};

// Each printed line as its pieces joined by "|"; a blank line is "".
inline QStringList printedLines(const QVector<PrintedText>& pieces) {
    QStringList lines;
    QStringList current;
    for (const PrintedText& p : pieces) {
        if (!p.text.isEmpty()) current << p.text;
        if (p.endsLine) {
            lines << current.join(QLatin1Char('|'));
            current.clear();
        }
    }
    if (!current.isEmpty()) lines << current.join(QLatin1Char('|'));
    return lines;
}

// The first piece with exactly this text; fails the test when there is none.
inline PrintedText pieceWithText(const QVector<PrintedText>& pieces, const QString& text) {
    for (const PrintedText& p : pieces)
        if (p.text == text) return p;
    ADD_FAILURE() << "nothing printed as \"" << text.toStdString() << '"';
    return {};
}

// Sets the target's font to the piece's.
inline void useFontOf(PrintTarget& target, const PrintedText& p) {
    target.setFontName(p.fontName);
    target.setFontSize(p.fontSize);
    target.setFontBold(p.bold);
    target.setFontItalic(p.italic);
    target.setFontUnderline(p.underline);
}

// Every piece of text lies between the left edge of the usable width and right, measured in its own
// font as the target measures it, from its place with the page's tab stops, as it is drawn.
inline void expectWithinWidth(PrintTarget& target, double right) {
    QStringList outside;
    for (const PrintedText& p : target.printed()) {
        if (p.text.isEmpty()) continue;
        useFontOf(target, p);
        const double end = target.TextEnd(p.text, p.x);
        if (p.x < 0 || end > right + 0.5)
            outside << QStringLiteral("\"%1\" from %2 to %3 of %4").arg(p.text).arg(p.x).arg(end).arg(right);
    }
    EXPECT_TRUE(outside.isEmpty()) << outside.size() << " texts pass an edge, as\n"
                                   << outside.mid(0, 3).join(QLatin1Char('\n')).toStdString();
}

// No two texts of a line cover each other: each ends, as drawn, before the next one on its line
// starts.
inline void expectNoOverlaps(PrintTarget& target) {
    struct Span {
        QString text;
        int page;
        double y, x, end;
    };
    QVector<Span> spans;
    for (const PrintedText& p : target.printed()) {
        if (p.text.isEmpty()) continue;
        useFontOf(target, p);
        spans.append({p.text, p.page, p.y, p.x, target.TextEnd(p.text, p.x)});
    }
    QStringList overlaps;
    for (qsizetype i = 0; i < spans.size(); ++i)
        for (qsizetype j = i + 1; j < spans.size(); ++j)
            if (spans[j].page == spans[i].page && spans[j].y == spans[i].y &&
                spans[j].x < spans[i].end - 0.5 && spans[i].x < spans[j].end - 0.5)
                overlaps << QStringLiteral("\"%1\" from %2 to %3 and \"%4\" from %5")
                                .arg(spans[i].text)
                                .arg(spans[i].x)
                                .arg(spans[i].end)
                                .arg(spans[j].text)
                                .arg(spans[j].x);
    EXPECT_TRUE(overlaps.isEmpty()) << overlaps.size() << " texts cover others, as\n"
                                    << overlaps.mid(0, 3).join(QLatin1Char('\n')).toStdString();
}

// Two targets laid the same text out alike: the same lines, each text at the same place.
inline void expectSameLayout(const QVector<PrintedText>& a, const QVector<PrintedText>& b) {
    EXPECT_EQ(printedLines(a), printedLines(b));
    QVector<PrintedText> textsA, textsB;
    for (const PrintedText& p : a)
        if (!p.text.isEmpty()) textsA << p;
    for (const PrintedText& p : b)
        if (!p.text.isEmpty()) textsB << p;
    ASSERT_EQ(textsA.size(), textsB.size());
    for (qsizetype i = 0; i < textsA.size(); ++i)
        EXPECT_NEAR(textsA[i].x, textsB[i].x, 0.5) << textsA[i].text.toStdString();
}

// The printer, writing a PDF file, with its page height in reach.
struct PdfPrinter : PrinterTarget {
    using PrinterTarget::pageHeight;
};

// Every text lies inside the printable area of its page: within the usable width and above the bottom.
inline void expectInsidePages(PdfPrinter& printer) {
    expectWithinWidth(printer, printer.ScaleWidth());
    const double bottom = printer.pageHeight();
    for (const PrintedText& p : printer.printed()) {
        printer.setFontName(p.fontName);
        printer.setFontSize(p.fontSize);
        EXPECT_LE(p.y + printer.TextHeight(), bottom + 0.5)
            << "page " << p.page << " " << p.text.toStdString();
    }
}

class PrintTest : public TovikTest {
protected:
    void SetUp() override {
        TovikTest::SetUp();
        gCancelFlag = false;
        gIniFile = path(QStringLiteral("TOVIK.ini"));
        ResetContactSettings();
        ResetDiaryPaths();
        gDataFile = path(QStringLiteral("Contacts.lis"));
        gFontName = QStringLiteral("DejaVu Sans");
        gFontSize = QStringLiteral("10");
        Printer().discard();
        Printer().setOutputFile(path(QStringLiteral("printer.pdf")));
    }
    void TearDown() override {
        Printer().discard();
        Printer().setOutputFile(QString());
        ResetDiaryPaths();
        ResetContactSettings();
        gIniFile.clear();
        gDataFile.clear();
        gFontName = QStringLiteral("MS Sans Serif");
        gFontSize = QStringLiteral("8");
        gCancelFlag = false;
        TovikTest::TearDown();
    }
};

} // namespace tovik::test
