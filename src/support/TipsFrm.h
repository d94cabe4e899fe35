#pragma once

#include "ui/aFrm.h"

#include <QStringList>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

// "每日一贴": one tip at a time, chosen at random from those the caller added.
class TTipsFrm : public TaFrm {
    Q_OBJECT
public:
    explicit TTipsFrm(QWidget* parent = nullptr);

    // The main window's tips, in order.
    static const QStringList& DailyTips();
    // A window with the main window's tips, shown modally.
    static void Execute(QWidget* parent);

    void AddTip(const QString& tip) { m_tips.append(tip); }
    // Picks a tip at random and shows it below two empty lines.
    void ShowRandomTip();
    // The tip on show, without the empty lines above it.
    QString CurrentTip() const;

    QPlainTextEdit* Memo() const { return Memo1; }
    QPushButton* PreviousButton() const { return btnPrev1; }
    QPushButton* NextButton() const { return btnNext1; }
    QCheckBox* ShowAtStartBox() const { return CheckBox1; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QStringList m_tips;
    QPlainTextEdit* Memo1;
    QPushButton* btnPrev1;
    QPushButton* btnNext1;
    QCheckBox* CheckBox1;
};
