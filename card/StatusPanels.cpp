#include "StatusPanels.h"

#include <QEvent>
#include <QLabel>
#include <QStatusBar>

namespace tovik {

namespace {

// The properties of a panel that shows as much of its text as its width holds.
constexpr char kWholeText[] = "wholeText";
constexpr char kDesignTip[] = "designTip";

bool showsWithin(const QLabel* panel) {
    return panel->property(kDesignTip).isValid();
}

// The whole text when it fits, else its start and "..." with the whole text in the tool tip.
void showWithin(QLabel* panel) {
    const QString whole = panel->property(kWholeText).toString();
    const int room = panel->contentsRect().width() - 2 * panel->margin() - std::max(0, panel->indent());
    const QString shown = panel->fontMetrics().elidedText(whole, Qt::ElideRight, std::max(0, room));
    panel->setText(shown);
    const QString tip = panel->property(kDesignTip).toString();
    panel->setToolTip(shown == whole ? tip : tip + QLatin1Char('\n') + whole);
}

// Shows a panel's text anew whenever its width changes.
class PanelWidthWatcher : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize)
            if (auto* panel = qobject_cast<QLabel*>(watched)) showWithin(panel);
        return false;
    }
};

} // namespace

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

void StretchStatusPanel(QStatusBar* bar, int number) {
    QLabel* panel = bar ? bar->findChild<QLabel*>(bar->objectName() + QLatin1Char('_') + QString::number(number))
                        : nullptr;
    if (!panel || showsWithin(panel)) return;
    // Only this panel takes the room the others leave; its text never widens it past the bar.
    const QList<QLabel*> panels = bar->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
    for (QLabel* other : panels) {
        bar->removeWidget(other);
        bar->addWidget(other, other == panel ? 1 : 0);
        other->show();
    }
    panel->setSizePolicy(QSizePolicy::Ignored, panel->sizePolicy().verticalPolicy());
    panel->setProperty(kWholeText, panel->text());
    panel->setProperty(kDesignTip, panel->toolTip());
    panel->installEventFilter(new PanelWidthWatcher(panel));
    showWithin(panel);
}

QString StatusPanelText(QWidget* window, int number) {
    QLabel* panel = StatusPanel(window, number);
    if (!panel) return QString();
    return showsWithin(panel) ? panel->property(kWholeText).toString() : panel->text();
}

bool SetStatusPanelText(QWidget* window, int number, const QString& text) {
    QLabel* panel = StatusPanel(window, number);
    if (!panel) return false;
    if (showsWithin(panel)) {
        panel->setProperty(kWholeText, text);
        showWithin(panel);
    } else {
        panel->setText(text);
    }
    return true;
}

} // namespace tovik
