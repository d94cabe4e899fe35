#pragma once

#include "aFrm.h"

#include <initializer_list>

class QPushButton;
class QVBoxLayout;

// A modal dialog: its controls go into Body(); a line above "确定(&O)", "取消" (Esc) and
// "帮助" at the bottom right. Subclasses validate in accept() and stay open on failure.
class TADlgFrm : public TaFrm {
    Q_OBJECT
public:
    explicit TADlgFrm(QWidget* parent = nullptr);

    QWidget* Body() const { return m_body; }
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* CancelButton() const { return m_cancel; }
    QPushButton* HelpButton() const { return m_help; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* m_body;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    QPushButton* m_help;
};

// Centres a dialog on a widget's place on the screen (its owner, or the main window), kept
// wholly on that screen.
void CentreOn(QWidget* dialog, const QWidget* over);

// The keys of an entry dialog, set up each time it shows: the buttons follow the inputs under
// body in the Tab order, the first input takes the focus, Enter moves to the next input and
// Shift+Enter to the previous one, Enter in the last input and Ctrl+Enter anywhere press ok.
// Memos, editable grids and inputs told to keep their Enter (TjtEdit::SetTabOnEnter) keep it.
void PrepareEntryKeys(QDialog* dialog, QWidget* body, QPushButton* ok,
                      std::initializer_list<QPushButton*> buttons);
// The shown, enabled, writable inputs under body, top to bottom and left to right.
QList<QWidget*> EntryInputs(const QWidget* body);

// The buttons at the bottom right of a dialog; none of them reacts to Enter.
class QHBoxLayout;
QHBoxLayout* ButtonRow(std::initializer_list<QPushButton*> buttons);
