/*
 * A window that serves as a print target and shows the paper: its 1×1 QImage page gets the
 * printer's resolution, and it keeps the printer's usable width and left margin, so text is
 * measured as on paper while paintEvent draws it shifted right by the margin. A click inside it
 * sets the global cancel flag and closes it. Once closed, it is deleted at once when not in use,
 * otherwise on the later released() call.
 */
#include "frmPrintPreview.h"

#include "modConfig.h"
#include "modDates.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <cmath>

namespace tovik {

frmPrintPreview::frmPrintPreview(QWidget* parent)
    : QWidget(parent, Qt::Window), m_page(1, 1, QImage::Format_RGB32) {
    setObjectName(QStringLiteral("frmPrintPreview"));
    setWindowTitle(QStringLiteral("Print Preview - click on form to return to application"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    PrinterTarget& paper = Printer();
    // Resolution in dots per inch divided by 0.0254 metres per inch: a 600 dpi printer gives 23622
    // dots per metre, so fonts measured on the page get printer metrics.
    const int dotsPerMeter = static_cast<int>(std::lround(paper.resolution() / 0.0254));
    m_page.setDotsPerMeterX(dotsPerMeter);
    m_page.setDotsPerMeterY(dotsPerMeter);
    m_pageWidth = paper.ScaleWidth();
    m_leftMargin = paper.LeftMargin();
    Form_Load();
}

frmPrintPreview::~frmPrintPreview() = default;

void frmPrintPreview::Form_Load() {
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    // With no screen at all, a height of 768 and a top of 0 are assumed.
    const int screenHeight = screen ? screen->geometry().height() : 768;
    const int screenTop = screen ? screen->geometry().top() : 0;
    resize(width(), screenHeight);
    move(x(), screenTop + 100 / kTwipsPerPixel);
}

double frmPrintPreview::ScaleWidth() {
    return m_pageWidth;
}

void frmPrintPreview::setWidthTwips(double width) {
    resize(std::max(1, static_cast<int>(width / kTwipsPerPixel)), height());
}

QPaintDevice* frmPrintPreview::measureDevice() {
    return &m_page;
}

void frmPrintPreview::textAdded() {
    update();
}

void frmPrintPreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
    // The margin is in twips, 1440 to the inch: 720 twips at 96 dpi moves the drawing 48 pixels
    // right.
    painter.translate(m_leftMargin * dpi / 1440.0, 0);
    DrawPrintedText(painter, printed(), 0, &m_page);
}

void frmPrintPreview::mousePressEvent(QMouseEvent* event) {
    m_pressed = rect().contains(event->position().toPoint());
    event->accept();
}

void frmPrintPreview::mouseReleaseEvent(QMouseEvent* event) {
    // A click counts only when both the press and the release fall inside the window.
    const bool click = m_pressed && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (click) Form_Click();
}

void frmPrintPreview::Form_Click() {
    gCancelFlag = true;
    m_unloaded = true;
    close();
    // A report still printing here stops at its next look at the cancel flag; the window goes only
    // after it has let go.
    if (!inUse()) deleteLater();
}

void frmPrintPreview::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    // Closed from its title bar the window goes too, as each preview is a window of its own.
    m_unloaded = true;
    if (!inUse()) deleteLater();
}

void frmPrintPreview::released() {
    // Called once printing lets go; the window deletes itself only if it was closed before, and
    // otherwise stays open.
    if (m_unloaded) deleteLater();
}

} // namespace tovik
