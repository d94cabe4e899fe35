/*
 * Gives the entry dialogs their shared keyboard handling, screen placement and button row.
 * EntryInputs gathers the shown, enabled, writable widgets under a body and orders them by row and
 * then by column. PrepareEntryKeys uses that order for the Tab chain and the first focus, and it
 * installs one TEntryKeys filter per dialog, which works out the same order again on every Enter.
 * CentreOn fits the dialog within the available screen area and centres it over a widget. TADlgFrm
 * calls both from showEvent, so every show redoes the tab order and the placement.
 */
#include "ADlgFrm.h"

#include "jtCtrls.h"
#include "jtEdit.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// PrepareEntryKeys finds the filter made on an earlier show by this object name, so repeated shows
// reuse one filter instead of adding another.
const QString kEntryKeysName = QStringLiteral("EntryKeys");

// Read-only edits, spin boxes and memos, and item views without edit triggers, do not count; combo
// and check boxes always count; any other kind, such as buttons and labels, never does.
bool Writable(const QWidget* w) {
    if (auto* edit = qobject_cast<const QLineEdit*>(w)) return !edit->isReadOnly();
    if (auto* spin = qobject_cast<const QAbstractSpinBox*>(w)) return !spin->isReadOnly();
    if (auto* memo = qobject_cast<const QPlainTextEdit*>(w)) return !memo->isReadOnly();
    if (auto* memo = qobject_cast<const QTextEdit*>(w)) return !memo->isReadOnly();
    if (auto* view = qobject_cast<const QAbstractItemView*>(w))
        return view->editTriggers() != QAbstractItemView::NoEditTriggers;
    // Of a group of radio buttons only the chosen one is a stop, as for Tab.
    if (auto* radio = qobject_cast<const QRadioButton*>(w))
        return radio->isChecked() || !radio->autoExclusive();
    return qobject_cast<const QComboBox*>(w) || qobject_cast<const QCheckBox*>(w);
}

// Whether the widget is an input Enter walks (shown or not).
bool IsInput(const QWidget* w) {
    // A widget whose focus goes to a proxy, or that Tab cannot reach, is not an input even if it
    // is writable.
    return Writable(w) && !w->focusProxy() && (w->focusPolicy() & Qt::TabFocus);
}

// A widget inside an input (the edit of a spin box, the viewport of a grid) is part of it.
bool InsideInput(const QWidget* w, const QWidget* root) {
    // The walk stops below root, so root being an input does not hide its children. Example: the
    // line edit inside a QSpinBox has the spin box as its parent, which is an input, so Enter
    // stops once, at the spin box.
    for (const QWidget* p = w->parentWidget(); p && p != root; p = p->parentWidget())
        if (IsInput(p)) return true;
    return false;
}

// A TjtEdit keeps its Enter exactly when TabOnEnter() is false; memos and item views always keep
// theirs, for new lines and for editing cells.
bool KeepsOwnEnter(const QWidget* w) {
    if (auto* edit = qobject_cast<const TjtEdit*>(w)) return !edit->TabOnEnter();
    return qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
           qobject_cast<const QAbstractItemView*>(w);
}

// Gives every widget in the window's coordinates, so widgets in different nested containers
// compare on one scale.
QRect PlaceIn(const QWidget* w, const QWidget* window) {
    return QRect(w->mapTo(window, QPoint(0, 0)), w->size());
}

// Two widgets share a row when the middle of one lies within the other's height.
bool SameRow(const QRect& a, const QRect& b) {
    // Both edges are inclusive, because QRect::bottom() is top + height - 1.
    const auto within = [](int y, const QRect& r) { return r.top() <= y && y <= r.bottom(); };
    // Both directions are needed when heights differ: for an edit at y 90..109 and a memo at
    // 10..109, the memo's middle, 59, lies outside the edit, but the edit's middle, 99, lies
    // inside the memo, so they share a row.
    return within(b.center().y(), a) || within(a.center().y(), b);
}

// Sorts by top, then repeatedly takes the topmost remaining widget, pulls out every widget sharing
// its row and sorts that row by left edge. Rows are matched against the row's first widget only,
// not chained through later members.
void SortByPlace(QList<QWidget*>& inputs, const QWidget* window) {
    // The sort is stable, so widgets with equal tops keep their findChildren order.
    std::stable_sort(inputs.begin(), inputs.end(), [window](QWidget* a, QWidget* b) {
        return PlaceIn(a, window).top() < PlaceIn(b, window).top();
    });
    QList<QWidget*> ordered;
    while (!inputs.isEmpty()) {
        QList<QWidget*> row = {inputs.takeFirst()};
        const QRect first = PlaceIn(row.first(), window);
        for (auto it = inputs.begin(); it != inputs.end();) {
            if (SameRow(first, PlaceIn(*it, window))) {
                row.append(*it);
                it = inputs.erase(it);
            } else {
                ++it;
            }
        }
        std::stable_sort(row.begin(), row.end(), [window](QWidget* a, QWidget* b) {
            return PlaceIn(a, window).left() < PlaceIn(b, window).left();
        });
        ordered += row;
    }
    // The caller's list is replaced with the ordered one.
    inputs = ordered;
}

// Walks the inputs on Enter and presses ok; installed on every focusable widget of the dialog.
class TEntryKeys : public QObject {
public:
    // Parented to the dialog, so it is deleted with it; body and ok are not owned.
    TEntryKeys(QDialog* dialog, QWidget* body, QPushButton* ok)
        : QObject(dialog), m_body(body), m_ok(ok) {
        setObjectName(kEntryKeysName);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Returning false passes every other event on untouched.
        if (event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
        // The keypad modifier is dropped, so keypad Enter acts like Return and Shift or Ctrl are
        // still recognised with it.
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        // Ctrl+Enter presses ok from any watched widget, memos and grids included, and the key is
        // always consumed.
        if (modifiers == Qt::ControlModifier) return PressOk();
        auto* widget = qobject_cast<QWidget*>(watched);
        // Enter on a non-input, such as a button, or on a widget that keeps its Enter, goes on to
        // that widget.
        if (!IsEnterKey(key) || !widget || !IsInput(widget) || KeepsOwnEnter(widget)) return false;
        Move(widget, !(modifiers & Qt::ShiftModifier));
        return true;
    }

private:
    // Returns true even when ok is null, hidden or disabled, so Enter is consumed anyway; an info
    // dialog passes no ok, and there Ctrl+Enter does nothing.
    bool PressOk() {
        if (m_ok && m_ok->isVisible() && m_ok->isEnabled()) m_ok->click();
        return true;
    }

    void Move(QWidget* from, bool forward) {
        // Worked out again on every key, so inputs shown, hidden, enabled or disabled since the
        // dialog opened are taken into account.
        const QList<QWidget*> inputs = EntryInputs(m_body);
        const qsizetype at = inputs.indexOf(from);
        // A widget that is no longer among the inputs gets no move, though the key is still
        // consumed.
        if (at < 0) return;
        const qsizetype to = forward ? at + 1 : at - 1;
        // Example: with three inputs, Enter in index 2 gives 3, which is not below the size, so ok
        // is pressed; Shift+Enter in index 0 gives -1 and nothing moves.
        if (to >= inputs.size()) PressOk();
        else if (to >= 0) inputs[to]->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    }

    QWidget* m_body;
    QPushButton* m_ok;
};

// The focusable widgets of the dialog that take keys themselves.
QList<QWidget*> KeyTakers(QDialog* dialog) {
    // Buttons and hidden widgets are included, so widgets shown later already carry the filter;
    // widgets in child windows are left out by the window() test.
    QList<QWidget*> takers;
    for (QWidget* w : dialog->findChildren<QWidget*>())
        if (w->window() == dialog && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() &&
            !InsideInput(w, dialog))
            takers.append(w);
    return takers;
}

} // namespace

// Unlike KeyTakers, only visible and enabled widgets count; the window() test keeps out widgets in
// separate windows parented under body.
QList<QWidget*> EntryInputs(const QWidget* body) {
    QList<QWidget*> inputs;
    for (QWidget* w : body->findChildren<QWidget*>())
        if (w->window() == body->window() && w->isVisible() && w->isEnabled() && IsInput(w) &&
            !InsideInput(w, body))
            inputs.append(w);
    // Sorted in the window's coordinates, so the order matches what the user sees on screen.
    SortByPlace(inputs, body->window());
    return inputs;
}

void PrepareEntryKeys(QDialog* dialog, QWidget* body, QPushButton* ok,
                      std::initializer_list<QPushButton*> buttons) {
    // The filter is a direct child of the dialog, so searching only direct children is enough.
    QObject* keys = dialog->findChild<QObject*>(kEntryKeysName, Qt::FindDirectChildrenOnly);
    if (!keys) keys = new TEntryKeys(dialog, body, ok);
    // Filters go on the dialog's key takers outside body too, so Ctrl+Enter also works from the
    // buttons.
    for (QWidget* w : KeyTakers(dialog)) w->installEventFilter(keys);
    const QList<QWidget*> inputs = EntryInputs(body);
    QWidget* previous = nullptr;
    // Chains the inputs and then the buttons, each after the one before, so Tab follows the same
    // order as Enter.
    for (QWidget* w : inputs) {
        if (previous) QWidget::setTabOrder(previous, w);
        previous = w;
    }
    for (QPushButton* button : buttons) {
        if (previous) QWidget::setTabOrder(previous, button);
        previous = button;
    }
    // Focus a subclass gave to one of its inputs stays; a button never starts with it.
    QWidget* focused = dialog->focusWidget();
    const bool kept = focused && body->isAncestorOf(focused) && IsInput(focused);
    // With no inputs, the focus stays where Qt put it.
    if (!kept && !inputs.isEmpty()) inputs.first()->setFocus(Qt::TabFocusReason);
}

void CentreOn(QWidget* dialog, const QWidget* over) {
    // A hidden dialog has no frame yet, so its size hint gives the size.
    QSize size = dialog->isVisible() ? dialog->frameGeometry().size() : dialog->sizeHint();
    QRect area;
    // A window gives its frame; a child widget gives its own rectangle in global coordinates.
    if (over && over->isVisible())
        area = over->isWindow() ? over->frameGeometry()
                                : QRect(over->mapToGlobal(QPoint(0, 0)), over->size());
    // The screen comes from the middle of the area, then from the owner's or the dialog's screen,
    // then the primary one.
    const QScreen* screen = area.isValid() ? QGuiApplication::screenAt(area.center()) : nullptr;
    if (!screen) screen = over ? over->screen() : dialog->screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    const QRect room = screen ? screen->availableGeometry() : QRect();
    // With no visible owner, the dialog is centred on the available area of the screen.
    if (!area.isValid()) area = room;
    if (!area.isValid()) return;
    // A dialog larger than the room shrinks, keeping at least its minimum size. Example: room
    // 1920x1040, outer size 800x1200, frame 16x39 gives a resize to 784x1001, so the outer size
    // becomes 800x1040.
    if (room.isValid() && (size.width() > room.width() || size.height() > room.height())) {
        const QSize frame = size - dialog->size();
        dialog->resize((size.boundedTo(room.size()) - frame).expandedTo(dialog->minimumSize()));
        size = dialog->size() + frame;
    }
    // After centring, the clamps keep the whole frame inside the room. Example: room 0..1919,
    // width 800, left 1500 gives min(1500, 1120) = 1120.
    QRect placed(area.center() - QPoint(size.width() / 2, size.height() / 2), size);
    if (room.isValid()) {
        placed.moveLeft(std::max(room.left(), std::min(placed.left(), room.right() + 1 - size.width())));
        placed.moveTop(std::max(room.top(), std::min(placed.top(), room.bottom() + 1 - size.height())));
    }
    dialog->move(placed.topLeft());
}

// The leading stretch pushes the buttons to the right; with autoDefault off, no focused button
// becomes the default, which leaves Enter to TEntryKeys.
QHBoxLayout* ButtonRow(std::initializer_list<QPushButton*> buttons) {
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    for (QPushButton* b : buttons) {
        b->setAutoDefault(false);
        row->addWidget(b);
    }
    return row;
}

// The body gets stretch 1, so extra height goes to it and the line and buttons stay at the bottom.
TADlgFrm::TADlgFrm(QWidget* parent)
    : TaFrm(parent), m_body(new QWidget(this)), m_ok(new QPushButton(QStringLiteral("确定(&O)"), this)),
      m_cancel(new QPushButton(QStringLiteral("取消"), this)),
      m_help(new QPushButton(QStringLiteral("帮助"), this)) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_body, 1);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);
    layout->addLayout(ButtonRow({m_ok, m_cancel, m_help}));
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_help, &QPushButton::clicked, this, [this] { ShowHelp(); });
}

// Runs on every show, so the Tab order and focus follow the inputs as they are at that moment; the
// dialog is placed over its parent.
void TADlgFrm::showEvent(QShowEvent* event) {
    TaFrm::showEvent(event);
    PrepareEntryKeys(this, m_body, m_ok, {m_ok, m_cancel, m_help});
    CentreOn(this, parentWidget());
}
