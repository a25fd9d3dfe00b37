/*
 * Measures, wraps and places report text in twips, and draws it either straight onto a printer's
 * page or later from the kept list of printed pieces. PrintTarget holds the current position,
 * font, colour and page. Print and PrintLine split text at line breaks into pieces that printPiece
 * keeps in printed(), breaking the page first when a line would not fit, and draws with whatever
 * painter the subclass hands back. layoutText is the single rule for runs and tabs, used by
 * measuring, by advancing the position and by DrawPrintedText, so text lands where it was
 * measured. PrinterTarget makes its QPrinter lazily, starts a document on the first piece it
 * places and finishes it at EndDoc.
 */
#include "PrintTarget.h"

#include "Platform.h"
#include "QtPlatform.h"
#include "modLog.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace tovik {

namespace {

constexpr double kTwipsPerInch = 1440.0;
// Tab stops fall every this many average character widths, as print zones do.
constexpr int kTabStopChars = 14;

// A null device, or one that reports no resolution, counts as 96 dots per inch, so the twip
// conversions never divide by zero.
double dpiX(QPaintDevice* device) {
    return device && device->logicalDpiX() > 0 ? device->logicalDpiX() : 96.0;
}
double dpiY(QPaintDevice* device) {
    return device && device->logicalDpiY() > 0 ? device->logicalDpiY() : 96.0;
}

QFontMetricsF metricsFor(const QFont& font, QPaintDevice* device) {
    return device ? QFontMetricsF(font, device) : QFontMetricsF(font);
}

// One run of text between tabs and where it starts, in twips.
struct Segment {
    QString text;
    double x = 0;
};

// Places the runs of a text that starts at startX; returns the position after it. Tab stops are the
// page's, counted from the left edge of the usable area.
double layoutText(QStringView text, double startX, const QFont& font, QPaintDevice* device,
                  QVector<Segment>* segments) {
    const QFontMetricsF fm = metricsFor(font, device);
    const double twipsPerDot = kTwipsPerInch / dpiX(device);
    // At least one twip, so the tab division below stays finite when the font reports no average
    // width.
    const double tabStop = std::max(1.0, kTabStopChars * fm.averageCharWidth() * twipsPerDot);
    double x = startX;
    qsizetype start = 0;
    // Letting i reach text.size() makes the end of the text close the last run, as a tab closes
    // the others; adjacent tabs leave empty runs, which are skipped.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != QLatin1Char('\t')) continue;
        if (i > start) {
            const QString run = text.mid(start, i - start).toString();
            if (segments) segments->append({run, x});
            x += fm.horizontalAdvance(run) * twipsPerDot;
        }
        // A tab moves to the next stop strictly past x: with 1000-twip stops, x = 999 goes to 1000
        // and x = 1000 goes to 2000; the 1e-9 lets an x a rounding error short of a stop count as
        // on it.
        if (i < text.size()) x = (std::floor(x / tabStop + 1e-9) + 1) * tabStop;
        start = i + 1;
    }
    return x;
}

} // namespace

// A size of 0 or less keeps the QFont default size.
QFont PrintedFont(const PrintedText& piece) {
    QFont font(piece.fontName);
    if (piece.fontSize > 0) font.setPointSizeF(piece.fontSize);
    font.setBold(piece.bold);
    font.setItalic(piece.italic);
    font.setUnderline(piece.underline);
    return font;
}

void DrawPrintedText(QPainter& painter, const QVector<PrintedText>& pieces, int pageFilter,
                     QPaintDevice* layoutDevice) {
    QPaintDevice* device = painter.device();
    if (!layoutDevice) layoutDevice = device;
    // Drawn in the dots of the device that measured the text, scaled to the painter's device, so that
    // every text keeps the place and width it was measured with.
    const double scaleX = dpiX(device) / dpiX(layoutDevice);
    const double scaleY = dpiY(device) / dpiY(layoutDevice);
    painter.save();
    painter.scale(scaleX, scaleY);
    const double dotsPerTwipX = dpiX(layoutDevice) / kTwipsPerInch;
    const double dotsPerTwipY = dpiY(layoutDevice) / kTwipsPerInch;
    QVector<Segment> segments;
    for (const PrintedText& piece : pieces) {
        if (piece.text.isEmpty() || (pageFilter != 0 && piece.page != pageFilter)) continue;
        const QFont font = PrintedFont(piece);
        segments.clear();
        layoutText(piece.text, piece.x, font, layoutDevice, &segments);
        QFont drawn = font;
        // The painter's scale also scales the glyphs, so the point size is divided by it: with a
        // 1200-dpi layout device and a 96-dpi painter, scaleY is 0.08 and a 10-point font is set
        // at 125 points, which shows as 10 points. Fonts sized in pixels are left as they are.
        if (scaleY != 1 && font.pointSizeF() > 0) drawn.setPointSizeF(font.pointSizeF() / scaleY);
        painter.setFont(drawn);
        painter.setPen(colorFromValue(piece.color));
        // piece.y is the top of the line and drawText wants the baseline, one ascent lower, taken
        // on the layout device like the rest.
        const double baseline = piece.y * dotsPerTwipY + metricsFor(font, layoutDevice).ascent();
        for (const Segment& s : segments)
            painter.drawText(QPointF(s.x * dotsPerTwipX, baseline), s.text);
    }
    painter.restore();
}

bool FitsBetween(double width, double x, double right) {
    return x + width <= right + 0.01;
}

qsizetype FittingLength(PrintTarget& target, QStringView text, double x, double right) {
    const auto fits = [&](qsizetype n) {
        return FitsBetween(target.TextEnd(text.left(n), x) - x, x, right);
    };
    // Only prefixes up to about twice what fits are measured: first doubling, then halving, so a
    // piece costs about what fits on one line, however long the text.
    qsizetype low = 1;
    // low starts at 1 unchecked, so one character comes back even when none fits.
    qsizetype high = text.size();
    // For 100 characters of which 20 fit: 8 and 16 fit (low = 16), 32 does not (high = 31), and
    // the halving tries 24, 20, 22, 21 to end at 20, never measuring past 32 characters.
    for (qsizetype probe = 8; probe < text.size(); probe *= 2) {
        if (!fits(probe)) {
            high = probe - 1;
            break;
        }
        low = probe;
    }
    // All probes fitting leaves high at the whole length, measured once; if it fails, the search
    // stays below it.
    if (high == text.size() && fits(high)) return high;
    if (high == text.size()) --high;
    while (low < high) {
        const qsizetype mid = (low + high + 1) / 2;
        if (fits(mid))
            low = mid;
        else
            high = mid - 1;
    }
    // A cut just after a high surrogate would split a pair, so its low surrogate joins the piece,
    // which may then be the whole text.
    if (low < text.size() && text[low - 1].isHighSurrogate()) ++low;
    if (low == text.size()) return low;
    // A break after leading blanks alone would leave a line that shows nothing. A tab that fits no
    // more starts the next line, as a blank would end this one.
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    qsizetype firstPrinted = 0;
    while (firstPrinted < low && blank(text[firstPrinted]))
        ++firstPrinted;
    // Searches back from the cut for a break with at least one printed character before it;
    // text[i] exists since low is below text.size() here. With "abc def" and 5 fitting, i = 4
    // follows the blank and "abc " is returned.
    for (qsizetype i = low; i > firstPrinted + 1; --i)
        if (blank(text[i - 1]) || text[i - 1] == QLatin1Char('/') || text[i - 1] == QLatin1Char('\\') ||
            text[i] == QLatin1Char('\t'))
            return i;
    // No break point: the word is cut at what fits.
    return low;
}

QStringList LinesInside(PrintTarget& target, QStringView text, double x, double right, double margin) {
    const auto onlyTabs = [](QStringView piece) {
        for (const QChar c : piece)
            if (c != QLatin1Char('\t')) return false;
        return true;
    };
    QStringList out;
    qsizetype from = 0;
    for (;;) {
        // A line ends at a CR, an LF or a CR LF.
        qsizetype end = from;
        while (end < text.size() && text[end] != QLatin1Char('\r') && text[end] != QLatin1Char('\n'))
            ++end;
        const QStringView line = text.mid(from, end - from);
        QString current; // the last line of this one, which the loop ends on
        // Only the very first line starts at x; lines after a line break or a wrap start at
        // margin.
        double lineX = out.isEmpty() ? x : margin;
        qsizetype at = 0;
        for (;;) {
            const QStringView rest = line.mid(at);
            const qsizetype n = rest.isEmpty() ? 0 : FittingLength(target, rest, lineX, right);
            // A tab measures to the page's next stop, which may lie past a narrow room: tabs that
            // show nothing before a break show nothing at all.
            if (n > 0 && onlyTabs(rest.left(n))) {
                // lineX stays put, so what follows the dropped tabs is measured from the same
                // place.
                at += n;
                continue;
            }
            current = rest.left(n).toString();
            at += n;
            // Blanks and tabs where the line breaks stand for the break.
            qsizetype next = at;
            while (next < line.size() && (line[next] == QLatin1Char(' ') || line[next] == QLatin1Char('\t')))
                ++next;
            // Blanks running to the end of the line are dropped, and current becomes the last line
            // of this source line.
            if (next == line.size()) break;
            out << current;
            lineX = margin;
            at = next;
        }
        // Every source line adds at least one entry, so text ending in a line break also yields an
        // empty last line.
        out << current;
        if (end == text.size()) break;
        from = end + 1;
        if (text[end] == QLatin1Char('\r') && from < text.size() && text[from] == QLatin1Char('\n')) ++from;
    }
    return out;
}

bool PrintInside(PrintTarget& target, const QString& text, double x, double right, double margin) {
    const QStringList lines = LinesInside(target, text, x, right, margin);
    for (qsizetype l = 0; l < lines.size(); ++l) {
        // Each line after the first ends the one before it, so the last line stays open, as with
        // Print.
        if (l > 0 && !target.PrintLine()) return false;
        target.setCurrentX(l == 0 ? x : margin);
        if (!target.Print(lines[l])) return false;
    }
    return true;
}

// --- PrintTarget ---

PrintTarget::PrintTarget() = default;
PrintTarget::~PrintTarget() = default;

// Built through PrintedFont so that measuring and drawing construct the font the same way.
QFont PrintTarget::currentFont() const {
    PrintedText piece;
    piece.fontName = m_fontName;
    piece.fontSize = m_fontSize;
    piece.bold = m_bold;
    piece.italic = m_italic;
    piece.underline = m_underline;
    return PrintedFont(piece);
}

double PrintTarget::TextWidth(const QString& text) {
    return TextEnd(text, 0);
}

double PrintTarget::TextEnd(QStringView text, double x) {
    // printPiece's own advance calls layoutText directly and is not counted here.
    m_measured += text.size();
    return layoutText(text, x, currentFont(), measureDevice(), nullptr);
}

double PrintTarget::TextHeight() {
    QPaintDevice* device = measureDevice();
    return metricsFor(currentFont(), device).lineSpacing() * kTwipsPerInch / dpiY(device);
}

bool PrintTarget::Print(const QString& text) {
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) continue;
        // Each piece before a break ends its line even when empty, so "\n\n" makes two blank
        // lines.
        if (!printPiece(text.mid(start, i - start), true)) return false;
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ++i;
        start = i + 1;
    }
    // Text ending in a break has nothing left here; its last line is already ended.
    if (start < text.size()) return printPiece(text.mid(start), false);
    return !m_failed;
}

bool PrintTarget::PrintLine(const QString& text) {
    const qsizetype last = text.size();
    // The text up to its last line break prints as Print does; the rest ends the line.
    qsizetype cut = last;
    // cut lands just past the last CR or LF, or at 0: for "a\nb" it is 2.
    while (cut > 0 && text[cut - 1] != QLatin1Char('\r') && text[cut - 1] != QLatin1Char('\n'))
        --cut;
    if (cut > 0 && !Print(text.left(cut))) return false;
    // The rest ends the line; when the text ends in a break it is empty, so "a\n" gives "a" and
    // then a blank line.
    return printPiece(text.mid(cut), true);
}

bool PrintTarget::printPiece(const QString& text, bool endLine) {
    // Nothing to place and no line to end: no painter is asked for, so no document starts.
    if (text.isEmpty() && !endLine) return !m_failed;
    // Asked first, since a printer starting its document here clears failed() and printed().
    QPainter* painter = painterForText();
    // A failed surface still takes text while it has a painter; with none the piece is refused and
    // not kept.
    if (m_failed && !painter) return false;

    const double lineHeight = TextHeight();
    const double page = pageHeight();
    // Breaking only below the top of the page keeps a line taller than the page from starting new
    // pages endlessly.
    if (page > 0 && m_y > 0 && m_y + lineHeight > page) {
        newPage();
        ++m_page;
        m_y = 0;
    }

    PrintedText piece;
    piece.text = text;
    piece.x = m_x;
    piece.y = m_y;
    piece.page = m_page;
    piece.fontName = m_fontName;
    piece.fontSize = m_fontSize;
    piece.bold = m_bold;
    piece.italic = m_italic;
    piece.underline = m_underline;
    piece.color = m_color;
    piece.endsLine = endLine;
    m_printed.append(piece);

    if (painter && !text.isEmpty()) DrawPrintedText(*painter, {piece});

    if (endLine) {
        m_x = 0;
        m_y += lineHeight;
    } else {
        // Staying on the line moves x to where the text ends, tabs included.
        m_x = layoutText(text, m_x, currentFont(), measureDevice(), nullptr);
    }
    textAdded();
    return true;
}

void PrintTarget::fail(const QString& errorText) {
    m_failed = true;
    m_errorText = errorText;
}

void PrintTarget::clearFailure() {
    m_failed = false;
    m_errorText.clear();
}

void PrintTarget::clearPrinted() {
    m_printed.clear();
}

void PrintTarget::resetPosition() {
    m_x = 0;
    m_y = 0;
    m_page = 1;
}

// --- PrinterTarget ---

PrinterTarget::PrinterTarget() = default;

PrinterTarget::~PrinterTarget() {
    // Ending an active painter finishes the document, so one still open is sent on destruction.
    if (m_painter && m_painter->isActive()) m_painter->end();
}

QPrinter& PrinterTarget::printer() {
    if (!m_printer) {
        // Made only when none exists, so a changed output file takes effect with the next
        // QPrinter.
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        if (m_outputFile.isEmpty() && QPrinterInfo::defaultPrinter().isNull()) {
            const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
            if (!printers.isEmpty()) m_printer->setPrinterName(printers.first().printerName());
        }
        // A named output file always means PDF, as does having no printer name at all.
        if (!m_outputFile.isEmpty() || m_printer->printerName().isEmpty()) {
            m_printer->setOutputFormat(QPrinter::PdfFormat);
            m_printer->setOutputFileName(m_outputFile.isEmpty() ? pdfFileForNewDocument() : m_outputFile);
        }
    }
    return *m_printer;
}

QString PrinterTarget::pdfFileForNewDocument() const {
    const QString stem =
        QStringLiteral("print-") + platform::clock().now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString file = platform::programFile(stem + QStringLiteral(".pdf"));
    // print-<stamp>.pdf is tried first, then -2, -3 and on while a file of that name exists.
    for (int n = 2; QFileInfo::exists(file); ++n)
        file = platform::programFile(stem + QStringLiteral("-%1.pdf").arg(n));
    return file;
}

void PrinterTarget::setOutputFile(const QString& path) {
    m_outputFile = path;
    // An open document keeps its printer; the new file applies after EndDoc drops it.
    if (!m_painter) m_printer.reset();
}

double PrinterTarget::ScaleWidth() {
    QPrinter& p = printer();
    return p.width() * kTwipsPerInch / dpiX(&p);
}

double PrinterTarget::PageWidth() {
    // Page layouts are in points, and 1440 / 72 gives 20 twips per point.
    return printer().pageLayout().fullRectPoints().width() * (kTwipsPerInch / 72.0);
}

double PrinterTarget::LeftMargin() {
    return printer().pageLayout().paintRectPoints().left() * (kTwipsPerInch / 72.0);
}

int PrinterTarget::resolution() {
    return static_cast<int>(dpiX(&printer()));
}

double PrinterTarget::pageHeight() {
    QPrinter& p = printer();
    return p.height() * kTwipsPerInch / dpiY(&p);
}

QPaintDevice* PrinterTarget::measureDevice() {
    return &printer();
}

QPainter* PrinterTarget::painterForText() {
    if (m_painter) return m_painter.get();
    // After a failed start, later pieces are refused at once, without retrying or logging again,
    // until EndDoc or discard clears m_documentFailed.
    if (failed() && m_documentFailed) return nullptr;
    clearFailure();
    clearPrinted();
    // Named again once this document has started, so a document that cannot start names no file.
    m_lastPdf.clear();
    QPrinter& p = printer();
    auto painter = std::make_unique<QPainter>();
    if (!painter->begin(&p)) {
        m_documentFailed = true;
        const QString where = p.outputFormat() == QPrinter::PdfFormat
                                  ? QStringLiteral("the file ") + p.outputFileName()
                                  : QStringLiteral("the printer ") + p.printerName();
        fail(QStringLiteral("Cannot start printing to ") + where);
        LogMessage(errorText());
        return nullptr;
    }
    m_lastPdf = p.outputFormat() == QPrinter::PdfFormat ? p.outputFileName() : QString();
    m_painter = std::move(painter);
    return m_painter.get();
}

void PrinterTarget::newPage() {
    if (m_printer) m_printer->newPage();
}

void PrinterTarget::EndDoc() {
    if (m_painter) {
        m_painter->end();
        m_painter.reset();
    }
    // The next document builds a new printer, with a fresh PDF name and the current output file;
    // failed() and printed() are kept until that document starts.
    m_printer.reset();
    m_documentFailed = false;
    resetPosition();
}

void PrinterTarget::discard() {
    if (m_painter) {
        // Aborting before end keeps the document from being sent.
        if (m_printer) m_printer->abort();
        if (m_painter->isActive()) m_painter->end();
        m_painter.reset();
    }
    m_printer.reset();
    m_documentFailed = false;
    clearFailure();
    clearPrinted();
    resetPosition();
}

PrinterTarget& Printer() {
    // Lives until the process ends; a document still open when the program quits is sent then.
    static PrinterTarget* printer = [] {
        auto* target = new PrinterTarget;
        // The quit hook exists only if an application object existed at the first call.
        if (QCoreApplication* app = QCoreApplication::instance())
            QObject::connect(app, &QCoreApplication::aboutToQuit, app, [target] { target->EndDoc(); });
        return target;
    }();
    return *printer;
}

} // namespace tovik
