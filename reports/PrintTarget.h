// The surfaces that reports are printed on: the system printer, or a preview window that draws the
// same text. Positions and widths are in twips (1/1440 inch) on both. Text is printed at the current
// position in the current font and colour; a print either stays on the line (the next text follows to
// the right) or ends it (the next text starts at the left edge of the next line, whose height follows
// the current font). Every piece of text printed is also kept as a PrintedText, which is how the
// preview repaints and how a caller can see what was printed.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVector>
#include <memory>

class QPainter;
class QPaintDevice;
class QPrinter;

namespace tovik {

// One piece of text as it was placed. A print that ends its line with an empty text is kept too, with
// an empty text, so blank lines can be seen.
struct PrintedText {
    QString text;
    double x = 0; // twips from the left edge of the usable area
    double y = 0; // twips from the top of the page
    int page = 1;
    QString fontName;
    double fontSize = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    quint32 color = 0; // red in the lowest byte
    bool endsLine = false;
};

class PrintTarget {
public:
    PrintTarget();
    virtual ~PrintTarget();
    PrintTarget(const PrintTarget&) = delete;
    PrintTarget& operator=(const PrintTarget&) = delete;

    // Usable width of the surface.
    virtual double ScaleWidth() = 0;

    double CurrentX() const { return m_x; }
    void setCurrentX(double x) { m_x = x; }
    double CurrentY() const { return m_y; }
    void setCurrentY(double y) { m_y = y; }

    quint32 ForeColor() const { return m_color; }
    void setForeColor(quint32 color) { m_color = color; }

    QString FontName() const { return m_fontName; }
    void setFontName(const QString& name) { m_fontName = name; }
    double FontSize() const { return m_fontSize; }
    void setFontSize(double points) { m_fontSize = points; }
    bool FontBold() const { return m_bold; }
    void setFontBold(bool on) { m_bold = on; }
    bool FontItalic() const { return m_italic; }
    void setFontItalic(bool on) { m_italic = on; }
    bool FontUnderline() const { return m_underline; }
    void setFontUnderline(bool on) { m_underline = on; }

    // Width of the text in the current font, printed from the left edge. A tab moves on to the next
    // tab stop.
    double TextWidth(const QString& text);
    // Where the text ends when printed from x: its tabs move on to the page's tab stops as they are
    // drawn, so a text with tabs may take more room further right.
    double TextEnd(QStringView text, double x);
    // Characters measured so far by TextWidth and TextEnd, which is what measuring costs.
    qint64 measuredCharacters() const { return m_measured; }
    // Height of one line in the current font.
    double TextHeight();

    // Prints at the current position and stays on the line. A line break inside the text ends the line
    // there and the rest goes on at the left edge. False when the surface cannot take text (a printer
    // that could not start its document).
    bool Print(const QString& text);
    // Prints and ends the line; an empty text makes a blank line.
    bool PrintLine(const QString& text = QString());

    // Sends what was printed since the last end of document to the printer. Nothing on a preview.
    virtual void EndDoc() {}

    // True once the surface refused text; on the printer it clears when the next document starts.
    bool failed() const { return m_failed; }
    QString errorText() const { return m_errorText; }

    // What was printed: on the printer since its current (or last) document started, on a preview since
    // the window opened.
    const QVector<PrintedText>& printed() const { return m_printed; }

    // Code that prints on a target holds a Use for as long as it does, so that a window that is closed
    // meanwhile is deleted only after the printing has let go of it.
    class Use {
    public:
        explicit Use(PrintTarget& target) : m_target(target) { ++m_target.m_uses; }
        ~Use() {
            if (--m_target.m_uses == 0) m_target.released();
        }
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;

    private:
        PrintTarget& m_target;
    };
    bool inUse() const { return m_uses > 0; }

protected:
    // The device whose resolution measures text; nullptr when there is none.
    virtual QPaintDevice* measureDevice() = 0;
    // Called before each piece is placed: the painter to draw it with now, or nullptr when the surface
    // draws later from printed(). Sets failed() through fail() when the surface cannot take text.
    virtual QPainter* painterForText() = 0;
    // Height of a page in twips; 0 for a surface without pages.
    virtual double pageHeight() { return 0; }
    // Starts the next page (the position is reset by the caller).
    virtual void newPage() {}
    // The last Use has ended.
    virtual void released() {}
    // After a piece was kept in printed().
    virtual void textAdded() {}

    void fail(const QString& errorText);
    void clearFailure();
    void clearPrinted();
    void resetPosition();
    int currentPage() const { return m_page; }

private:
    bool printPiece(const QString& text, bool endLine);
    QFont currentFont() const;

    double m_x = 0;
    double m_y = 0;
    int m_page = 1;
    quint32 m_color = 0;
    QString m_fontName = QStringLiteral("Arial");
    double m_fontSize = 10;
    bool m_bold = false;
    bool m_italic = false;
    bool m_underline = false;
    bool m_failed = false;
    QString m_errorText;
    int m_uses = 0;
    qint64 m_measured = 0;
    QVector<PrintedText> m_printed;
};

// Whether text of this width fits between x and right; the slack absorbs rounding, as a text placed to
// end at the edge must still fit there.
bool FitsBetween(double width, double x, double right);

// How many characters from the start of text fit between x and right, measured as printed from x; all
// of them when the whole text fits, else up to the last blank, tab or folder separator among them that
// follows a printed character, or up to a tab, if there is one: at least one whole character, so that
// a piece is printed even where not one fits. Measures only about what fits, however long the text.
qsizetype FittingLength(PrintTarget& target, QStringView text, double x, double right);

// The lines text takes when its first line starts at x and the others at margin, with nothing past
// right: a new line at each line break, and a line too long for its room broken where the room ends
// (as FittingLength breaks it). Blanks and tabs where a line is broken stand for the break: those
// that would start the part broken off are left out, as are tabs with no room left for the next
// character after them. A text without characters takes one empty line. Measures only about what
// fits on each line.
QStringList LinesInside(PrintTarget& target, QStringView text, double x, double right, double margin);

// Prints text from x on the current line, staying on the line, with nothing past right: its lines, as
// LinesInside gives them, after the first each start at margin on a line of their own.
// False when the target refused the text.
bool PrintInside(PrintTarget& target, const QString& text, double x, double right, double margin);

// The font of a printed piece, with its size in points.
QFont PrintedFont(const PrintedText& piece);
// Draws pieces at their places on the painter's device; pageFilter 0 draws every piece, otherwise only
// those of that page. Text is laid out as layoutDevice (by default the painter's) measured it, and
// scaled to the painter's device.
void DrawPrintedText(QPainter& painter, const QVector<PrintedText>& pieces, int pageFilter = 0,
                     QPaintDevice* layoutDevice = nullptr);

// The system printer. With no printer set up, or with an output file named, each document is written
// as a PDF file instead: the named file, else "print-<yyyymmdd-hhmmss>.pdf" in the program folder
// (with "-2", "-3" ... when that name is taken).
class PrinterTarget : public PrintTarget {
public:
    PrinterTarget();
    ~PrinterTarget() override;

    double ScaleWidth() override;
    void EndDoc() override;

    // A fixed PDF file for every later document; "" returns to the system printer.
    void setOutputFile(const QString& path);
    QString outputFile() const { return m_outputFile; }
    // The PDF file of the current or last document; "" when it went to a printer or could not start.
    QString lastPdfFile() const { return m_lastPdf; }
    // Width of the whole page in twips.
    double PageWidth();
    // Twips from the left edge of the page to the usable area.
    double LeftMargin();
    // Dots per inch that text is measured and printed at.
    int resolution();
    // Ends a document in progress without sending it and forgets what was printed.
    void discard();

protected:
    QPaintDevice* measureDevice() override;
    QPainter* painterForText() override;
    double pageHeight() override;
    void newPage() override;

private:
    QPrinter& printer();
    QString pdfFileForNewDocument() const;

    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<QPainter> m_painter;
    QString m_outputFile;
    QString m_lastPdf;
    bool m_documentFailed = false; // the current document could not start; cleared by EndDoc
};

// The one system printer of the program.
PrinterTarget& Printer();

} // namespace tovik
