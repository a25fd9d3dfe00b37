// A transparent bar the user drags to move a splitter. Mouse positions are reported in twips
// relative to the bar.
#pragma once

#include <QWidget>

namespace tovik {

class SplitterBar : public QWidget {
    Q_OBJECT
public:
    SplitterBar(Qt::Orientation orientation, QWidget* parent = nullptr);

signals:
    void mouseDown();
    void mouseMove(float xTwips, float yTwips);
    void mouseUp();
    void doubleClick();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

} // namespace tovik
