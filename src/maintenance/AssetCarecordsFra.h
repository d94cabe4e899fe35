/*
 * Declares the care-records page of one machine. It holds the record set and its conditions by
 * value, and keeps the buttons that the constructor creates.
 */
#pragma once

#include "CarecordSet.h"
#include "CareitemWhere.h"
#include "equipment/AssetRecordsFra.h"

class QPushButton;

// "保养记录": the care records of the machine shown in the detail panel.
class TAssetCarecordsFra : public TAssetRecordsFra {
    Q_OBJECT
public:
    explicit TAssetCarecordsFra(QWidget* parent = nullptr);

    // The page's records, reopened by every Load.
    TCarecordSet& Records() { return m_records; }
    QPushButton* AddButton() const { return m_add; }
    QPushButton* OpenButton() const { return m_open; }
    QPushButton* RefreshButton() const { return m_refresh; }
    QPushButton* MenuButton() const { return m_menu; }

    // Public; does nothing while the query is closed.
    void RefreshClick();

protected:
    void Load(int assetId) override;

private:
    void AddClick();
    void OpenClick();

    TCarecordSet m_records;
    TCarecordWhere m_where;
    // All four are assigned in the constructor.
    QPushButton* m_add;
    QPushButton* m_open;
    QPushButton* m_refresh;
    QPushButton* m_menu;
};
