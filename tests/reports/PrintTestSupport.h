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

// Every piece of text lies between the left edge of the usable width and right, measured in its own
// font as the target measures it.
inline void expectWithinWidth(PrintTarget& target, double right) {
    QStringList outside;
    for (const PrintedText& p : target.printed()) {
        if (p.text.isEmpty()) continue;
        target.setFontName(p.fontName);
        target.setFontSize(p.fontSize);
        target.setFontBold(p.bold);
        target.setFontItalic(p.italic);
        const double end = p.x + target.TextWidth(p.text);
        if (p.x < 0 || end > right + 0.5)
            outside << QStringLiteral("\"%1\" from %2 to %3 of %4").arg(p.text).arg(p.x).arg(end).arg(right);
    }
    EXPECT_TRUE(outside.isEmpty()) << outside.size() << " texts pass an edge, as\n"
                                   << outside.mid(0, 3).join(QLatin1Char('\n')).toStdString();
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
