/*
 * Keeps embedded list windows in step with a single global navigation list: a window adds its
 * entry, selects it when activated or focused, renames it when its title changes and removes it
 * when destroyed.
 */
#include "BasicFrm.h"

#include <QEvent>
#include <QKeyEvent>

namespace {
// Null until Install runs; every use checks for null, so windows also work without a navigation.
TNavigation* g_navigation = nullptr;
}

void TNavigation::Install(TNavigation* navigation) {
    g_navigation = navigation;
}

TNavigation* TNavigation::Current() {
    return g_navigation;
}

TBasicFrm::TBasicFrm(QWidget* parent) : TaFrm(parent) {
    // Closing deletes the window, and the destructor then drops its navigation entry.
    setAttribute(Qt::WA_DeleteOnClose);
    // Plain widget flags, so the window embeds instead of opening as a top-level window.
    setWindowFlags(Qt::Widget);
}

TBasicFrm::~TBasicFrm() {
    if (TNavigation* nav = TNavigation::Current()) {
        // The index is -1 for a window never added, and then nothing is removed.
        const int index = nav->IndexOfWindow(this);
        if (index >= 0) nav->RemoveAt(index);
    }
}

void TBasicFrm::AddToNavigation() {
    if (TNavigation* nav = TNavigation::Current()) nav->AddWindow(this);
}

void TBasicFrm::SetNavigationCaption(const QString& caption) {
    TNavigation* nav = TNavigation::Current();
    const int index = NavigationIndex();
    // Nothing happens without a navigation or before the window has an entry.
    if (nav && index >= 0) nav->SetCaption(index, caption);
}

int TBasicFrm::NavigationIndex() const {
    const TNavigation* nav = TNavigation::Current();
    return nav ? nav->IndexOfWindow(this) : -1;
}

bool TBasicFrm::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::FocusIn)
        if (TNavigation* nav = TNavigation::Current()) nav->SelectFor(this);
    // A window's own entry names what it shows now (a bill window steps to another bill).
    if (event->type() == QEvent::WindowTitleChange) SetNavigationCaption(windowTitle());
    return TaFrm::event(event);
}

// A list window is not a dialog: Esc does not close it.
void TBasicFrm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    TaFrm::keyPressEvent(event);
}
