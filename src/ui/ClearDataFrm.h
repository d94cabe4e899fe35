#pragma once

#include "ADlgFrm.h"

class QRadioButton;

// The clearing of business data, or of everything but the settings; the program restarts
// after it.
class TClearDataFrm : public TADlgFrm {
    Q_OBJECT
public:
    explicit TClearDataFrm(QWidget* parent = nullptr);

    QRadioButton* BusinessButton() const { return rbBusiness1; }
    QRadioButton* EverythingButton() const { return rbAll1; }

public Q_SLOTS:
    // Clears the chosen scope after confirmation, then restarts; without a scope or without
    // confirmation the dialog stays open. A failed clearing is rolled back and passed on.
    void accept() override;

private:
    QRadioButton* rbBusiness1;
    QRadioButton* rbAll1;
};
