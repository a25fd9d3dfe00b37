// The print target: line breaks and tabs inside printed text, page breaks and the PDF files written
// when no printer is set up.
#include "PrintTestSupport.h"
#include "frmPrintPreview.h"

#include <QCoreApplication>
#include <QPointer>
#include <QPrinterInfo>
#include <QTest>

using namespace tovik;
using namespace tovik::test;

namespace {

using PrintTargetTest = PrintTest;

// Print splits its text at "\r\n", "\r" and "\n". Only the first piece starts at the set column;
// each later piece starts again at x 0 on a lower line. The last piece stays open, so the
// PrintLine that follows goes on the line "four" began, and a trailing "\r\n" leaves an empty last
// line.
TEST_F(PrintTargetTest, LineBreaksInsideTextStartNewLines) {
    PageTarget page;
    page.setCurrentX(2400);
    page.Print("one\r\ntwo\rthree\nfour");
    page.PrintLine("|end");
    page.PrintLine("last\r\n");
    EXPECT_EQ(printedLines(page.printed()), QStringList({"one", "two", "three", "four||end", "last", ""}));
    EXPECT_EQ(page.printed()[0].x, 2400);
    EXPECT_EQ(page.printed()[1].x, 0);
    EXPECT_GT(page.printed()[1].y, page.printed()[0].y);
}

TEST_F(PrintTargetTest, TabMovesToTheNextStop) {
    PageTarget page;
    const double afterTab = page.TextWidth("\t");
    EXPECT_GT(afterTab, 0);
    EXPECT_DOUBLE_EQ(page.TextWidth("\tabc"), afterTab + page.TextWidth("abc"));
    // afterTab is the width of one stop; any text shorter than that before a tab still ends at the
    // first stop.
    EXPECT_DOUBLE_EQ(page.TextWidth("a\t"), afterTab) << "a short text before a tab ends at the same stop";
    // Stops are the page's: from a column, a tab goes on to the next stop after it.
    EXPECT_DOUBLE_EQ(page.TextEnd(u"\tabc", afterTab / 2), afterTab + page.TextWidth("abc"));
    // From 3.5 stops the tab lands on stop 4, not 4.5: stops are fixed on the page, not counted
    // from the starting column.
    EXPECT_DOUBLE_EQ(page.TextEnd(u"\tabc", afterTab * 3.5), afterTab * 4 + page.TextWidth("abc"));
}

// At 12 pt, 200 lines overflow the first page. The loop checks that y only grows within a page,
// and that each break moves exactly one page on and restarts y at 0.
TEST_F(PrintTargetTest, PrinterStartsNewPagesByItself) {
    PrinterTarget& printer = Printer();
    printer.setFontSize(12);
    for (int i = 0; i < 200; ++i)
        ASSERT_TRUE(printer.PrintLine(QStringLiteral("line %1").arg(i)));
    const QVector<PrintedText>& p = printer.printed();
    ASSERT_GT(p.back().page, 1);
    for (qsizetype i = 1; i < p.size(); ++i) {
        if (p[i].page == p[i - 1].page) {
            EXPECT_GT(p[i].y, p[i - 1].y);
        } else {
            EXPECT_EQ(p[i].page, p[i - 1].page + 1);
            EXPECT_EQ(p[i].y, 0);
        }
    }
    // EndDoc writes the PDF, but printed() keeps the finished document until the next print begins
    // a new one.
    printer.EndDoc();
    const QByteArray pdf = readFile("printer.pdf");
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    EXPECT_TRUE(pdf.contains("%%EOF"));
    EXPECT_EQ(printer.printed().size(), 200) << "the last document stays readable";
    printer.PrintLine("next document");
    EXPECT_EQ(printer.printed().size(), 1);
}

// Runs only where no printer is installed. With the output file set to empty, each EndDoc writes a
// new PDF; when the name is already taken, the second file gets "-2" added, and lastPdfFile names
// it.
TEST_F(PrintTargetTest, WithoutAPrinterEachDocumentIsANewPdf) {
    if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "a printer is set up here";
    Printer().setOutputFile(QString());
    Printer().PrintLine("first");
    Printer().EndDoc();
    Printer().PrintLine("second");
    Printer().EndDoc();
    EXPECT_TRUE(readFile("print-20260315-103000.pdf").contains("%%EOF"));
    EXPECT_TRUE(readFile("print-20260315-103000-2.pdf").contains("%%EOF"));
    EXPECT_EQ(Printer().lastPdfFile(), path("print-20260315-103000-2.pdf"));
}

// A click on the page sets gCancelFlag and hides the preview. While the PrintTarget::Use guard
// lives, the posted delete does not destroy it, so printing can go on; once the guard leaves its
// scope, the next delivery removes it.
TEST_F(PrintTargetTest, PreviewClickSetsCancelAndWaitsForThePrinting) {
    QPointer<frmPrintPreview> preview = new frmPrintPreview;
    preview->show();
    {
        PrintTarget::Use use(*preview);
        QTest::mouseClick(preview, Qt::LeftButton);
        EXPECT_TRUE(gCancelFlag);
        EXPECT_FALSE(preview->isVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_FALSE(preview.isNull());
        preview->PrintLine("still safe to print on");
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(preview.isNull());
}

// Closing from the title bar hides the preview without cancelling. Deletion still waits for the
// guard and happens once, when the guard's scope ends.
TEST_F(PrintTargetTest, PreviewClosedFromItsTitleBarGoesOnceNotPrintedOn) {
    QPointer<frmPrintPreview> preview = new frmPrintPreview;
    preview->show();
    {
        PrintTarget::Use use(*preview);
        preview->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_FALSE(preview.isNull());
        EXPECT_FALSE(gCancelFlag) << "only a click on the page cancels";
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(preview.isNull());
}

} // namespace
