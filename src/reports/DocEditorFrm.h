#pragma once

#include "ui/ADlgFrm.h"

class QLineEdit;
class TDoc;

// "文档属性": the title and description of a document; OK stores them, inserting a new
// document with the content it was loaded with.
class TDocEditorFrm : public TADlgFrm {
    Q_OBJECT
public:
    TDocEditorFrm(TDoc& doc, QWidget* parent = nullptr);

    QLineEdit* TitleEdit() const { return edtTitle1; }
    QLineEdit* NoteEdit() const { return edtNote1; }

    void accept() override;

private:
    TDoc& m_doc;
    QLineEdit* edtTitle1;
    QLineEdit* edtNote1;
};
