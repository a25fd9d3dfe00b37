/*
 * Measures word-wrapped text against a label's contents rectangle to tell how much a fixed-size
 * label, and its window, may grow.
 */
#include "FitText.h"

#include <QFontMetrics>
#include <QLabel>
#include <QScreen>

#include <algorithm>

namespace tovik {

QSize ExtraRoomForText(const QLabel* label, const QString& text, int maxWider) {
    if (!label) return {};
    const QRect room = label->contentsRect();
    const QFontMetrics fm(label->font());
    const auto needed = [&](int width) {
        // The height limit of 1<<20 pixels leaves only the width to constrain the wrap.
        return fm.boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap, text).size();
    };
    // A 100-pixel room, a 130-pixel word and maxWider 20 give wider 20, and the height is then
    // measured at 120 pixels.
    const int wider = std::clamp(needed(room.width()).width() - room.width(), 0, std::max(0, maxWider));
    const int taller = std::max(0, needed(room.width() + wider).height() - room.height());
    return {wider, taller};
}

int WidthLeftOnScreen(const QWidget* window) {
    const QScreen* shown = window ? window->screen() : nullptr;
    return shown ? std::max(0, shown->availableGeometry().width() - window->width()) : 0;
}

} // namespace tovik
