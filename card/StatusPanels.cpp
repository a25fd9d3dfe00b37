#include "StatusPanels.h"

#include <QLabel>
#include <QStatusBar>

namespace tovik {

void AddStatusPanels(QStatusBar* bar, int count) {
    if (!bar) return;
    for (int n = 1; n <= count; ++n) {
        auto* panel = new QLabel(bar);
        panel->setObjectName(bar->objectName() + QLatin1Char('_') + QString::number(n));
        panel->setTextFormat(Qt::PlainText);
        panel->setFrameShape(QFrame::StyledPanel);
        panel->setFrameShadow(QFrame::Sunken);
        bar->addWidget(panel, n == count ? 1 : 0);
    }
}

QLabel* StatusPanel(QWidget* window, int number) {
    if (!window) return nullptr;
    auto* bar = window->findChild<QStatusBar*>(QStringLiteral("statusBar"));
    if (!bar) return nullptr;
    return bar->findChild<QLabel*>(QStringLiteral("statusBar_") + QString::number(number));
}

QString StatusPanelText(QWidget* window, int number) {
    QLabel* panel = StatusPanel(window, number);
    return panel ? panel->text() : QString();
}

bool SetStatusPanelText(QWidget* window, int number, const QString& text) {
    QLabel* panel = StatusPanel(window, number);
    if (!panel) return false;
    panel->setText(text);
    return true;
}

} // namespace tovik
