#include "MenuShortcuts.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPointer>
#include <QWidget>

namespace tovik {

namespace {

// Watches the whole application, because the override question goes to the focused control first
// and then up through its parents: every control of the window on the way must leave it unanswered.
class MenuShortcutFilter : public QObject {
public:
    explicit MenuShortcutFilter(QWidget* window) : QObject(window), m_window(window) {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ShortcutOverride) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || !m_window || widget->window() != m_window) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (!isMenuShortcut(key)) return false;
        // Unanswered, the stroke goes to the shortcut instead of the control.
        event->ignore();
        return true;
    }

private:
    bool isMenuShortcut(const QKeyEvent* key) const {
        const QKeySequence stroke(
            QKeyCombination(key->modifiers() & ~Qt::KeypadModifier, Qt::Key(key->key())));
        for (const QAction* a : m_window->findChildren<QAction*>())
            if (a->isVisible() && a->isEnabled() && a->shortcuts().contains(stroke)) return true;
        return false;
    }

    QPointer<QWidget> m_window;
};

} // namespace

void LetMenuShortcutsWin(QWidget* window) {
    if (window) new MenuShortcutFilter(window);
}

} // namespace tovik
