// The print preview: a window that a report is printed on instead of the printer. A new window is made
// for each preview; a click anywhere on it cancels the printing under way and closes it. It shows the
// paper: text is laid out on the printer's usable width and measured at its resolution, so every line
// breaks where it does on paper, and drawn at screen size from the page's left edge.
#pragma once

#include "PrintTarget.h"

#include <QImage>
#include <QWidget>

namespace tovik {

class frmPrintPreview : public QWidget, public PrintTarget {
    Q_OBJECT
public:
    // The window is as tall as the screen with its top 100 twips below the top of the screen; the
    // caller sets its width and left edge and shows it. It deletes itself once closed and no longer
    // printed on, so callers that keep it should hold it in a QPointer.
    explicit frmPrintPreview(QWidget* parent = nullptr);
    ~frmPrintPreview() override;

    // Usable width of the paper, in twips, as the printer had it when the window was made.
    double ScaleWidth() override;
    // Sets the width of the window in twips.
    void setWidthTwips(double width);

protected:
    QPaintDevice* measureDevice() override;
    QPainter* painterForText() override { return nullptr; }
    void textAdded() override;
    void released() override;

    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Form_Load();
    void Form_Click();

    QImage m_page; // measures text at the printer's resolution
    double m_pageWidth = 0;
    double m_leftMargin = 0;
    bool m_pressed = false;
    bool m_unloaded = false;
};

} // namespace tovik
