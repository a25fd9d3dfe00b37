// Room for a text that must show whole in a label of a fixed design size.
#pragma once

#include <QSize>
#include <QString>

class QLabel;
class QWidget;

namespace tovik {

// How much wider and taller the label must be to show text whole in its font, wrapped at its blanks:
// wider only for a word too wide for the label, and by at most maxWider; taller for the lines the
// wrap makes at that width. Nothing when the text fits as the label is.
QSize ExtraRoomForText(const QLabel* label, const QString& text, int maxWider = 0);
// How much wider the window can grow on its screen; 0 when it is on none.
int WidthLeftOnScreen(const QWidget* window);

} // namespace tovik
