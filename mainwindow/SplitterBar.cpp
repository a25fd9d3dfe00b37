/*
 * Turns mouse presses, moves, releases and double-clicks into signals, accepting each event so it
 * is not passed on to the parent, and paints no background of its own.
 */
#include "SplitterBar.h"

#include "modConfig.h"

#include <QMouseEvent>

namespace tovik {

SplitterBar::SplitterBar(Qt::Orientation orientation, QWidget* parent) : QWidget(parent) {
    // A vertical bar moves sideways, a horizontal one up and down.
    setCursor(orientation == Qt::Vertical ? Qt::SizeHorCursor : Qt::SizeVerCursor);
    setAttribute(Qt::WA_NoSystemBackground);
}

void SplitterBar::mousePressEvent(QMouseEvent* event) {
    event->accept();
    emit mouseDown();
}

void SplitterBar::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    const QPointF p = event->position();
    // Positions are relative to the bar and scaled from pixels to twips by kTwipsPerPixel.
    emit mouseMove(static_cast<float>(p.x() * kTwipsPerPixel), static_cast<float>(p.y() * kTwipsPerPixel));
}

void SplitterBar::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    emit mouseUp();
}

void SplitterBar::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
    emit doubleClick();
}

} // namespace tovik
