#pragma once

#include "ui/ADlgFrm.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

// "用户反馈表": the user's word to the maker, with the company's contact data. The form
// closes after sending whether or not the feedback arrived.
class TFeedbackFrm : public TADlgFrm {
    Q_OBJECT
public:
    explicit TFeedbackFrm(QWidget* parent = nullptr);

    // The text that is sent, each line ending in CR LF.
    QString FeedbackText() const;
    static void Execute(QWidget* parent);

    QCheckBox* ShowAtExitBox() const { return CheckBox1; }
    QLineEdit* EmailEdit() const { return edtEmail1; }
    QPlainTextEdit* NoteMemo() const { return Memo1; }

    void accept() override;

private:
    QLineEdit* AddEdit(const QString& label, const QString& name, const QString& value);

    QCheckBox* CheckBox1;
    QLineEdit* edtUser1;
    QLineEdit* edtAddress1;
    QLineEdit* edtZip1;
    QLineEdit* edtLinkman1;
    QLineEdit* edtTel1;
    QLineEdit* edtEmail1;
    QPlainTextEdit* Memo1;
};
