#include "frmPrintPreview.h"

#include "modConfig.h"
#include "modDates.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace tovik {

frmPrintPreview::frmPrintPreview(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("frmPrintPreview"));
    setWindowTitle(QStringLiteral("Print Preview - click on form to return to application"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    Form_Load();
}

frmPrintPreview::~frmPrintPreview() = default;

void frmPrintPreview::Form_Load() {
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const int screenHeight = screen ? screen->geometry().height() : 768;
    const int screenTop = screen ? screen->geometry().top() : 0;
    resize(width(), screenHeight);
    move(x(), screenTop + 100 / kTwipsPerPixel);
}

double frmPrintPreview::ScaleWidth() {
    const int dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
    return width() * 1440.0 / dpi;
}

void frmPrintPreview::setWidthTwips(double width) {
    resize(std::max(1, static_cast<int>(width / kTwipsPerPixel)), height());
}

QPaintDevice* frmPrintPreview::measureDevice() {
    return this;
}

void frmPrintPreview::textAdded() {
    update();
}

void frmPrintPreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    DrawPrintedText(painter, printed());
}

void frmPrintPreview::mousePressEvent(QMouseEvent* event) {
    m_pressed = rect().contains(event->position().toPoint());
    event->accept();
}

void frmPrintPreview::mouseReleaseEvent(QMouseEvent* event) {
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
    if (m_unloaded) deleteLater();
}

} // namespace tovik
