#pragma once

#include "ui/aFrm.h"

class QListWidget;
class QPushButton;
class TRep;

// "打印": the templates of one report group; previews one, and lets an operator who may design
// add, delete, rename and design them.
class TReporterFrm : public TaFrm {
    Q_OBJECT
public:
    explicit TReporterFrm(QWidget* parent = nullptr);

    int GroupId() const { return m_groupId; }
    // Refills the list with the group's templates, the first selected.
    void SetGroupId(int groupId);
    TRep* Reper() const { return m_rep; }
    void SetReper(TRep* rep) { m_rep = rep; }
    void SetCanDesign(bool canDesign);

    QListWidget* List() const { return m_list; }
    QPushButton* Button(const QString& caption) const;
    // The selected template's Id, 0 for none.
    int SelectedId() const;

    void PreviewClick();
    void NewClick();
    void DeleteClick();
    void RenameClick();
    void DesignClick();

    // Where the window goes for a pointer at cursor: near it when the window fits there,
    // otherwise in the middle of the screen; always at least 10 pixels inside.
    static QRect Placement(const QPoint& cursor, const QSize& window, const QSize& screen);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QPushButton* AddButton(const QString& caption, void (TReporterFrm::*click)(), bool design);
    bool HasSelection() const;
    void Fill();
    void Select(int id);
    bool AskTitle(const QString& caption, const QString& prompt, QString& title);

    QListWidget* m_list;
    QList<QPushButton*> m_designButtons;
    TRep* m_rep = nullptr;
    int m_groupId = 0;
};
