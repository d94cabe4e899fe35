/*
 * Declares the accidents page of one machine. It holds its accident set and conditions by value
 * and keeps the four buttons that the constructor creates.
 */
#pragma once

#include "AccidentSet.h"
#include "AccidentWhere.h"
#include "equipment/AssetRecordsFra.h"

class QPushButton;

// "事故": the accidents of the machine shown in the detail panel.
class TAssetAccidentsFra : public TAssetRecordsFra {
    Q_OBJECT
public:
    explicit TAssetAccidentsFra(QWidget* parent = nullptr);

    // The page's set, reopened by every Load.
    TAccidentSet& Accidents() { return m_accidents; }
    QPushButton* AddButton() const { return m_add; }
    QPushButton* EditButton() const { return m_edit; }
    QPushButton* DeleteButton() const { return m_delete; }
    QPushButton* MoreButton() const { return m_more; }

protected:
    // Overrides the base's hook; it refills the page for assetId.
    void Load(int assetId) override;

private:
    void AddClick();
    void EditClick();

    TAccidentSet m_accidents;
    TAccidentWhere m_where;
    // Not initialised here; the constructor assigns all four.
    QPushButton* m_add;
    QPushButton* m_edit;
    QPushButton* m_delete;
    QPushButton* m_more;
};
